// Every power of ten the reader can meet, pinned bit for bit: the extended
// value of "1e<k>" must not depend on the C library that the program is
// built with, nor drift when the way the powers are made changes.

#include "NumberText.h"

#include "Errors.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

namespace {

constexpr int SmallestExponent = -4950;
constexpr int LargestExponent = 4950;
// An extended value's bytes: the 64-bit significand, then the sign and exponent.
constexpr std::size_t SignificandBytes = 8;

std::string BitsOf(Extended value) {
    std::uint64_t significand = 0;
    std::uint16_t exponent = 0;
    unsigned char bytes[sizeof(Extended)] = {};
    std::memcpy(bytes, &value, sizeof value);
    std::memcpy(&significand, bytes, SignificandBytes);
    std::memcpy(&exponent, bytes + SignificandBytes, sizeof exponent);
    char text[32];
    std::snprintf(text, sizeof text, "%04X %016llX", static_cast<unsigned>(exponent),
                  static_cast<unsigned long long>(significand));
    return text;
}

std::string ParsedBits(const std::string& text) {
    try {
        return BitsOf(ParseNumber(text, '.'));
    } catch (const EConvertError&) {
        return "error";
    }
}

TEST(ParseNumber, EveryPowerOfTenKeepsItsPinnedBits) {
    std::ifstream table(SELRECT_POWERS_OF_TEN);
    ASSERT_TRUE(table) << "cannot read " << SELRECT_POWERS_OF_TEN;
    int expectedExponent = SmallestExponent;
    int mismatches = 0;
    for (std::string line; std::getline(table, line);) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        int exponent = 0;
        fields >> exponent;
        std::string bits;
        std::getline(fields >> std::ws, bits);
        ASSERT_EQ(exponent, expectedExponent) << "the table skips or repeats a line";
        ++expectedExponent;
        const std::string text = "1e" + std::to_string(exponent);
        const std::string parsed = ParsedBits(text);
        if (parsed != bits && ++mismatches <= 20)
            ADD_FAILURE() << text << " gives " << parsed << ", pinned " << bits;
    }
    EXPECT_EQ(expectedExponent, LargestExponent + 1) << "the table ends early";
    EXPECT_EQ(mismatches, 0);
}

} // namespace
