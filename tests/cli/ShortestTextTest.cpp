#include "ShortestText.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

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

} // namespace
