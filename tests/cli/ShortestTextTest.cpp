#include "ShortestText.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::string Library(double value) {
    char text[64];
    const auto [end, error] = std::to_chars(text, text + sizeof text, value);
    return std::string(text, end);
}

std::string Ours(double value) {
    std::string text;
    AppendShortest(text, value);
    return text;
}

TEST(AppendShortest, WritesTheLibrarysTextForNumbersPeopleMeet) {
    const struct {
        double Value;
        const char* Text;
    } cases[] = {
        {55.75, "55.75"},
        {37.61200990084726, "37.61200990084726"},
        {-179.99999999999997, "-179.99999999999997"},
        {0.1, "0.1"},
        {0.3, "0.3"},
        {0.001, "0.001"}, // as long as "1e-03": fixed wins the tie
        {1e-4, "1e-04"},
        {1e-5, "1e-05"},
        {0.00012, "0.00012"},
        {100, "100"},
        {1000000, "1e+06"},
        {1234567, "1234567"},
        {0, "0"},
        {-0.0, "-0"},
        {9007199254740991.0, "9007199254740991"},
        {9007199254740992.0, "9007199254740992"},
        {5e-324, "5e-324"},
        {std::numeric_limits<double>::infinity(), "inf"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(Ours(c.Value), c.Text);
        EXPECT_EQ(Ours(c.Value), Library(c.Value));
    }
}

// Powers of two have a nearer neighbour below than above, and a number half
// way between two decimals must round to the even one: both are where a
// shortcut goes wrong first.
TEST(AppendShortest, AgreesWithTheLibraryAtPowersOfTwoAndTen) {
    for (int exponent = -80; exponent <= 80; ++exponent) {
        for (const double base : {std::ldexp(1.0, exponent), std::pow(10.0, exponent / 4)}) {
            for (const double value :
                 {base, std::nextafter(base, 0.0), std::nextafter(base, 1e300), -base}) {
                SCOPED_TRACE(Library(value));
                ASSERT_EQ(Ours(value), Library(value));
            }
        }
    }
}

TEST(AppendShortest, AgreesWithTheLibraryOnRandomNumbers) {
    std::mt19937_64 random(20261217);
    std::uniform_real_distribution<double> degrees(-540, 540);
    std::uniform_int_distribution<int> exponents(-30, 60);
    std::uniform_int_distribution<std::int64_t> integers(-100000000, 100000000);
    for (int i = 0; i < 300000; ++i) {
        const double values[] = {
            degrees(random),
            std::bit_cast<double>(random()),
            std::ldexp(degrees(random), exponents(random)),
            static_cast<double>(integers(random)) / std::pow(10.0, i % 12),
        };
        for (const double value : values) {
            if (Ours(value) != Library(value)) {
                SCOPED_TRACE(Library(value));
                ASSERT_EQ(Ours(value), Library(value));
            }
        }
    }
}

// Every digit count with the point at every place the fast path lays out,
// from scientific below 10^-4 through fixed fractions to whole numbers with
// zeros at the end, and the neighbours of each: the digits are stored as
// whole words and the fraction moved as one block, so each length and
// each split of whole part and fraction is a case of its own.
TEST(AppendShortest, AgreesWithTheLibraryForEveryLengthAndPointPlace) {
    constexpr std::string_view Digits = "98765432109876543";
    for (std::size_t count = 1; count <= Digits.size(); ++count) {
        for (int exponent = -7; exponent <= 17; ++exponent) {
            const std::string text =
                std::string(Digits.substr(0, count)) + "e" + std::to_string(exponent - 1);
            const double base = std::strtod(text.c_str(), nullptr);
            for (const double value :
                 {base, std::nextafter(base, 0.0), std::nextafter(base, 1e300), -base}) {
                SCOPED_TRACE(Library(value));
                ASSERT_EQ(Ours(value), Library(value));
            }
        }
    }
}

// Around each power of ten the digit count and the layout change, inside
// the fast path and on both sides of its ends.
TEST(AppendShortest, AgreesWithTheLibraryAroundEachPowerOfTen) {
    for (int exponent = -8; exponent <= 18; ++exponent) {
        const double power = std::pow(10.0, exponent);
        double below = power, above = power;
        for (int step = 0; step < 3; ++step) {
            for (const double value : {below, above, -below, -above}) {
                SCOPED_TRACE(Library(value));
                ASSERT_EQ(Ours(value), Library(value));
            }
            below = std::nextafter(below, 0.0);
            above = std::nextafter(above, 1e300);
        }
    }
}

// The digits dropped are chosen from the scaled interval at once, one to
// three and more only where three go; the interval's width and the split
// between seventeen and eighteen scaled digits differ with every binary
// exponent, so each exponent of the fast path and the two on either side
// of it get random mantissas and their neighbours.
TEST(AppendShortest, AgreesWithTheLibraryAtEveryBinaryExponent) {
    constexpr int MantissaBits = 52;
    constexpr int PerExponent = 3000;
    std::mt19937_64 random(52);
    for (int exponent = -16; exponent <= 54; ++exponent) {
        for (int i = 0; i < PerExponent; ++i) {
            const std::uint64_t mantissa = random() >> (64 - MantissaBits);
            const double base = std::ldexp(
                1.0 + std::ldexp(static_cast<double>(mantissa), -MantissaBits), exponent);
            for (const double value :
                 {base, std::nextafter(base, 0.0), std::nextafter(base, 1e300), -base}) {
                if (Ours(value) != Library(value)) {
                    SCOPED_TRACE(Library(value));
                    ASSERT_EQ(Ours(value), Library(value));
                }
            }
        }
    }
}

// Next to a decimal of few digits the interval's ends fall on or close to
// multiples of high powers of ten, where the count of dropped digits
// changes and zeros at the end must be stripped: every digit count up to
// seven at every decimal exponent of the fast path, with the three
// neighbours on each side.
TEST(AppendShortest, AgreesWithTheLibraryNextToShortDecimals) {
    constexpr int Neighbours = 3;
    std::mt19937_64 random(7);
    for (int digits = 1; digits <= 7; ++digits) {
        std::uniform_int_distribution<long long> significands(
            static_cast<long long>(std::pow(10.0, digits - 1)),
            static_cast<long long>(std::pow(10.0, digits)) - 1);
        for (int exponent = -6; exponent <= 17; ++exponent) {
            for (int i = 0; i < 40; ++i) {
                const std::string text = std::to_string(significands(random)) + "e" +
                                         std::to_string(exponent - digits + 1);
                double below = std::strtod(text.c_str(), nullptr), above = below;
                for (int step = 0; step <= Neighbours; ++step) {
                    for (const double value : {below, above, -above}) {
                        SCOPED_TRACE(text);
                        ASSERT_EQ(Ours(value), Library(value));
                    }
                    below = std::nextafter(below, 0.0);
                    above = std::nextafter(above, 1e300);
                }
            }
        }
    }
}

// Where the gap between neighbours is a short binary fraction, a number can
// lie exactly half way between the two shortest decimals that read back as
// it, and the even one must win; from 2^51 on the halfway points between
// neighbours are themselves short decimals, which an odd mantissa must
// not reach. Every multiple of the gap across a few whole numbers near
// each power of two from 2^44 on covers both.
TEST(AppendShortest, BreaksTiesToTheEvenDigit) {
    const struct {
        double Value;
        const char* Text;
    } ties[] = {
        {562949953421312.25, "562949953421312.2"},
        {562949953421312.75, "562949953421312.8"},
        {562949953421313.25, "562949953421313.2"},
    };
    for (const auto& tie : ties) {
        SCOPED_TRACE(tie.Text);
        EXPECT_EQ(Ours(tie.Value), tie.Text);
    }
    for (int exponent = 44; exponent <= 53; ++exponent) {
        const double power = std::ldexp(1.0, exponent);
        const double gap = std::ldexp(1.0, exponent - 52);
        for (double whole = -3; whole <= 3; ++whole) {
            for (double step = 0; step < 1; step += gap) {
                const double value = power + whole + step;
                if (Ours(value) != Library(value)) {
                    SCOPED_TRACE(Library(value));
                    ASSERT_EQ(Ours(value), Library(value));
                }
            }
        }
    }
}

// The writer may store past the end of its text, but never past the room
// it asks for nor before where it starts, and never a text longer than
// the longest.
TEST(AppendShortest, WritesOnlyInsideItsRoom) {
    constexpr char Guard = '#';
    constexpr std::size_t Margin = 16;
    std::mt19937_64 random(17);
    std::uniform_real_distribution<double> degrees(-180, 180);
    std::vector<double> values = {-2.2250738585072014e-308,
                                  -0.00012345678901234567,
                                  -1.2345678901234567e-05,
                                  -123456789012345.67,
                                  -9007199254740991.0,
                                  -1e15,
                                  -0.1,
                                  5e-324};
    for (int i = 0; i < 10000; ++i)
        values.push_back(degrees(random) / std::pow(10.0, i % 8));
    for (const double value : values) {
        std::array<char, Margin + MaxShortestChars + Margin> buffer;
        buffer.fill(Guard);
        char* const out = buffer.data() + Margin;
        char* const end = WriteShortest(out, value);
        SCOPED_TRACE(Library(value));
        ASSERT_EQ(std::string(out, end), Library(value));
        ASSERT_LE(static_cast<std::size_t>(end - out), LongestShortestText);
        for (std::size_t i = 0; i < Margin; ++i) {
            ASSERT_EQ(buffer[i], Guard);
            ASSERT_EQ(buffer[Margin + MaxShortestChars + i], Guard);
        }
    }
}

} // namespace
