#pragma once
// The exact values of the elementary functions (MPFR at 256 bits) and the
// distance of a result from them in units in the last place, and the
// arguments the functions are checked on: every scale, next to multiples of
// Pi/2 and at the ends of their range.

#include "Extended.h"

#include <cstdint>
#include <random>
#include <string>

enum class TMathFunction { Sin, Cos, Atan2, ArcSin };

// |result - f(y, x)| in ulp of a significand of `bits` bits at the exact
// value (x is ignored for one-argument functions); infinite where the exact
// value is 0 and the result is not.
double UlpError(TMathFunction f, Extended result, Extended y, Extended x, int bits);

// The extended value nearest to k Pi/2 (k up to 2^62) moved by `ulps` ulp.
Extended NearMultipleOfHalfPi(std::int64_t k, int ulps);

class TMathArguments {
public:
    explicit TMathArguments(std::uint64_t seed) : m_random(seed) {}

    // Angles for sin and cos: one in four below 10, one in four of any
    // magnitude up to 2^63, one in four within a few ulp of a multiple of
    // Pi/2 (half of them among the first hundred), the rest near the ends:
    // tiny, subnormal and just below 2^63.
    Extended Angle();
    // A double angle of the same kinds, below 64 or of any magnitude.
    double DoubleAngle();
    // A pair for atan2 of every ratio and sign, with zeros, near-diagonals
    // and the extremes of the exponent range.
    void Atan2Pair(Extended& y, Extended& x);
    void Atan2DoublePair(double& y, double& x);
    // An arcsine argument in -1..1, one in four within 2^-50 of +-1.
    double ArcSinArgument();

private:
    Extended Scaled(int lowExponent, int highExponent);
    std::mt19937_64 m_random;
};

// A worst case found: the function, its arguments and the error.
struct TWorstCase {
    double Error = 0;
    Extended Y = 0;
    Extended X = 0;
};

std::string HexText(Extended x);
