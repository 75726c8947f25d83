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
