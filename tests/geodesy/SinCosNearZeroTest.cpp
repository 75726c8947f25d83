// SinCosNearZeroDouble stands in for SinCosDouble wherever an angle is
// short: a single bit apart would move the points of an outline, whose
// bytes every platform must write alike.

#include "DoubleMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace {

constexpr int RandomArguments = 200000;
// 2^-1074 is the smallest positive double, a denormal.
constexpr int SmallestPowerOfTwo = -1074;

// Compares representations, since == would let 0.0 pass for -0.0.
std::uint64_t Bits(double x) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &x, sizeof bits);
    return bits;
}

// The argument is printed in hexadecimal so that a failing one can be reproduced exactly.
void ExpectSameBits(double x) {
    const TSinCosDouble expected = SinCosDouble(x);
    const TSinCosDouble actual = SinCosNearZeroDouble(x);
    EXPECT_EQ(Bits(actual.Sin), Bits(expected.Sin)) << std::hexfloat << x;
    EXPECT_EQ(Bits(actual.Cos), Bits(expected.Cos)) << std::hexfloat << x;
}

// The limit itself belongs to the range, with both signs, and so do its nearest neighbours toward
// zero.
TEST(SinCosNearZeroDouble, GivesSinCosDoublesBitsAtTheEdgesOfItsRange) {
    const double limit = SinCosNearZeroLimit;
    const double below = std::nextafter(limit, 0.0);
    const double denormal = std::numeric_limits<double>::denorm_min();
    const std::vector<double> cases = {0.0,      -0.0,      denormal, -denormal, 1e-300, 0x1p-27,
                                       -0x1p-26, 0x1.8p-10, limit,    -limit,    below,  -below};
    for (const double x : cases)
        ExpectSameBits(x);
}

// Near the bottom of the scale ldexp rounds the mantissa to the few bits a denormal has, so
// different mantissas can give the same argument there.
TEST(SinCosNearZeroDouble, GivesSinCosDoublesBitsAtEveryScale) {
    for (int exponent = SmallestPowerOfTwo; exponent <= -4; ++exponent) {
        for (const double mantissa : {1.0, 1.2345678901234567, 1.5, 1.9999999999999998}) {
            const double x = std::ldexp(mantissa, exponent);
            // The top exponents may pass the limit, where the short version makes no promise; x is
            // positive here, so one comparison also covers -x.
            if (x <= SinCosNearZeroLimit) {
                ExpectSameBits(x);
                ExpectSameBits(-x);
            }
        }
    }
}

// Compares directly and stops at the first difference, so that a widespread mismatch does not
// print up to 200000 failures.
TEST(SinCosNearZeroDouble, GivesSinCosDoublesBitsAcrossItsRange) {
    std::mt19937_64 generator(20261217);
    std::uniform_real_distribution<double> angle(-SinCosNearZeroLimit, SinCosNearZeroLimit);
    for (int i = 0; i < RandomArguments; ++i) {
        const double x = angle(generator);
        const TSinCosDouble expected = SinCosDouble(x);
        const TSinCosDouble actual = SinCosNearZeroDouble(x);
        if (Bits(actual.Sin) != Bits(expected.Sin) || Bits(actual.Cos) != Bits(expected.Cos)) {
            ADD_FAILURE() << "differs at " << std::hexfloat << x;
            return;
        }
    }
}

} // namespace
