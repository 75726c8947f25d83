#include "DoubleMath.h"

#include "ExtendedMath.h"
#include "MathTables.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

// Double arithmetic with tables: these run up to ten times per Calculate
// command on its fast path, where they must cost no more than the C
// library's. Error budget of each, in ulp of the double result (U = 2^-53;
// an ulp is U to 2 U relative):
//   SinCosDouble: remainder r within U |r| (three-part Pi/16), series to
//     2^-60; the product c r of the octant's sum rounds (U/2 of at most half
//     the result), as does the last sum: below 2 ulp.
//   Atan2Double: the quotient's rounding moves atan by U/2 relative, the
//     reduced argument carries 2 U of 1/128; the quadrant's constant is added
//     with its rounding error kept, and the last sum rounds: below 2 ulp.
//   ArcSinDouble: the cosine sqrt((1 - s)(1 + s)) carries 2 U, which moves
//     atan2(s, c) by at most 2 U |s c| <= U: below 3 ulp.
// Measured against MPFR: tests/geodesy/math/MathSweepTest.cpp.

namespace {

using TDoublePair = std::array<double, 2>;

// Arguments up to here are reduced by three parts of Pi/16; larger ones go
// through the exact reduction of the extended functions.
constexpr double LargestQuickArgument = 64;
constexpr double SixteenOverPi = 5.092958178940650744604;
// Pi/16 in three parts; the first two have 44 significant bits, so that
// their products with a count of sixteenths below 2^9 are exact.
constexpr double Sixteenth1 = 0x1921FB54442C00p-55;
constexpr double Sixteenth2 = 0x118469898CC400p-99;
constexpr double Sixteenth3 = 0x11701B839A2520p-143;

constexpr TDoublePair HalfPiDouble = {0x1.921fb54442d18p+0, 0x1.1a62633145c07p-54};
constexpr TDoublePair PiDouble = {0x1.921fb54442d18p+1, 0x1.1a62633145c07p-53};

constexpr TDoublePair ToDoublePair(const TExtendedPair& p) {
    const auto hi = static_cast<double>(p.Hi);
    return {hi, static_cast<double>((p.Hi - hi) + p.Lo)};
}

template <std::size_t N>
constexpr std::array<TDoublePair, N> ToDoublePairs(const std::array<TExtendedPair, N>& table) {
    std::array<TDoublePair, N> result{};
    for (std::size_t i = 0; i < N; ++i)
        result[i] = ToDoublePair(table[i]);
    return result;
}

constexpr auto SinOfSixteenthsDouble = ToDoublePairs(SinOfSixteenths);
constexpr auto ArcTanOfSixtyFourthsDouble = ToDoublePairs(ArcTanOfSixtyFourths);

// x rounded to the nearest integer, |x| < 2^51, as a value and as an integer.
struct TNearestDouble {
    double Value;
    std::int64_t Integer;
};
TNearestDouble NearestDouble(double x) {
    constexpr double Shift = 0x1.8p52;
    const double shifted = x + Shift;
    std::int64_t bits = 0;
    std::memcpy(&bits, &shifted, sizeof bits);
    constexpr std::int64_t ShiftBits = 0x4338000000000000;
    return {shifted - Shift, bits - ShiftBits};
}

// For |r| <= Pi/32 (and a little more): the first terms left out are below
// 2^-60 relative.
double SinTail(double r, double z) { // sin r - r
    return r * z * (-1 / 6.0 + z * (1 / 120.0 + z * (-1 / 5040.0 + z * (1 / 362880.0))));
}
double CosTail(double z) { // cos r - 1
    return z * (-1 / 2.0 +
                z * (1 / 24.0 + z * (-1 / 720.0 + z * (1 / 40320.0 + z * (-1 / 3628800.0)))));
}

// a - b as an unevaluated sum, the heads' difference exact (two-sum).
TDoublePair Difference(const TDoublePair& a, const TDoublePair& b) {
    const double head = a[0] - b[0];
    const double bPart = head - a[0];
    const double error = (a[0] - (head - bPart)) + (-b[0] - bPart);
    return {head, error + a[1] - b[1]};
}

// atan2(y, x) for finite y >= 0, x > 0 or y > 0, as an unevaluated sum.
TDoublePair ArcTanPositive(double y, double x) {
    const bool swap = y > x;
    const double t = swap ? x / y : y / x;
    const TNearestDouble step = NearestDouble(t * ArcTanSteps);
    const double c = step.Value / ArcTanSteps;
    // t - c is exact (t is within c/2 .. 2c for c > 0); |u| <= 1/128, so the
    // series to u^7 leaves out less than 2^-59 of u, far inside an ulp.
    const double u = (t - c) / (1 + t * c);
    const double z = u * u;
    const double tail = u * z * (-1 / 3.0 + z * (1 / 5.0 + z * (-1 / 7.0)));
    const TDoublePair& base = ArcTanOfSixtyFourthsDouble[static_cast<std::size_t>(step.Integer)];
    // base + u with its rounding error kept: |u| <= 1/128 <= base unless
    // base is 0.
    const double head = base[0] + u;
    const double angleLo = (u - (head - base[0])) + base[1] + tail;
    if (!swap)
        return {head, angleLo};
    return Difference(HalfPiDouble, {head, angleLo});
}

} // namespace

TSinCosDouble SinCosDouble(double x) {
    if (!(std::fabs(x) <= LargestQuickArgument)) {
        const TSinCos s = SinCosExtended(x);
        return {static_cast<double>(s.Sin), static_cast<double>(s.Cos)};
    }
    if (x == 0)
        return {x, 1}; // the sign of zero, which the series below would lose
    const TNearestDouble k = NearestDouble(x * SixteenOverPi);
    // x - k Sixteenth1 is exact (within a factor 2 of each other when k is not
    // 0), and so are the products with the first two parts.
    const double r = ((x - k.Value * Sixteenth1) - k.Value * Sixteenth2) - k.Value * Sixteenth3;
    const double z = r * r;
    const double sinTail = SinTail(r, z);
    const double cosTail = CosTail(z);
    const auto j = static_cast<std::size_t>(k.Integer & 7);
    double sinA = 0;
    double cosA = 0;
    if (j == 0) {
        sinA = r + sinTail;
        cosA = 1 + cosTail;
    } else {
        // sin a = s cos r + c sin r and cos a = c cos r - s sin r, a = j Pi/16 + r.
        const TDoublePair& s = SinOfSixteenthsDouble[j];
        const TDoublePair& c = SinOfSixteenthsDouble[8 - j];
        sinA = s[0] + (c[0] * r + (s[1] + c[1] * r + c[0] * sinTail + s[0] * cosTail));
        cosA = c[0] - (s[0] * r - (c[1] - s[1] * r + c[0] * cosTail - s[0] * sinTail));
    }
    switch ((k.Integer >> 3) & 3) {
    case 0:
        return {sinA, cosA};
    case 1:
        return {cosA, -sinA};
    case 2:
        return {-sinA, -cosA};
    default:
        return {-cosA, sinA};
    }
}

TSinCosDouble SinCosNearZeroDouble(double x) {
    // SinCosDouble's own path for a count of sixteenths of 0 (below Pi/32),
    // where the remainder is x itself and the octant's sum is the series.
    if (x == 0)
        return {x, 1};
    const double z = x * x;
    return {x + SinTail(x, z), 1 + CosTail(z)};
}

double ArcSinDouble(double s) {
    const double magnitude = std::fabs(s);
    if (!(magnitude <= 1))
        return std::numeric_limits<double>::quiet_NaN();
    if (magnitude == 0)
        return s;
    const double c = std::sqrt((1 - magnitude) * (1 + magnitude));
    const TDoublePair angle = ArcTanPositive(magnitude, c);
    const double result = angle[0] + angle[1];
    return s < 0 ? -result : result;
}

double Atan2Double(double y, double x) {
    if (!std::isfinite(y) || !std::isfinite(x) || y == 0 || x == 0)
        return static_cast<double>(Atan2Extended(y, x));
    TDoublePair angle = ArcTanPositive(std::fabs(y), std::fabs(x));
    if (x < 0)
        angle = Difference(PiDouble, angle);
    const double result = angle[0] + angle[1];
    return y < 0 ? -result : result;
}
