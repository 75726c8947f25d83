#pragma once
// The extended-format primitives of the corner computation. The one-corner
// reference computation and the four-corner one share them, so that both
// form every value from the same operations in the same order.

#include "Corners.h"
#include "Errors.h"
#include "Extended.h"
#include "ExtendedMath.h"

#include <cmath>

// Each literal rounds to the extended value nearest to the true constant;
// for the two conversion factors that is also the extended quotient of Pi.
constexpr Extended Pi = 3.14159265358979323846264338327950288L;
constexpr Extended TwoPi = 2 * Pi;
constexpr Extended HalfPi = Pi / 2;
constexpr Extended DegreesToRadians = 0.01745329251994329576923690768488613L; ///< Pi / 180
constexpr Extended RadiansToDegrees = 57.29577951308232087679815481410517L;   ///< 180 / Pi
static_assert(DegreesToRadians == Pi / 180 && RadiansToDegrees == 180 / Pi);

constexpr Extended HalvingDivisor = 2;

// Beyond 2^63 radians the argument's reduction has no meaningful digits
// left; such angles are defined to give 0.
constexpr Extended TrigArgumentLimit = 0x1p63L;

// The project's own functions, not the C library's: their last bits decide
// texts, and they must be the same on every platform.
inline Extended Sin(Extended x) {
    return std::fabs(x) >= TrigArgumentLimit ? 0 : SinExtended(x);
}
inline Extended Cos(Extended x) {
    return std::fabs(x) >= TrigArgumentLimit ? 0 : CosExtended(x);
}
// Both, from one reduction: the same bits as Sin and Cos.
inline TSinCos SinCos(Extended x) {
    if (std::fabs(x) >= TrigArgumentLimit)
        return {0, 0};
    return SinCosExtended(x);
}

inline Extended ArcTan2(Extended y, Extended x) {
    return Atan2Extended(y, x);
}

inline Extended Sqrt(Extended x) {
    if (x < 0)
        throw EInvalidOp();
    return std::sqrt(x);
}

// Through atan2 rather than asin: an argument rounded just past +-1 within
// millimetres of a pole must fail in the square root, not give NaN.
inline Extended ArcSin(Extended x) {
    return ArcTan2(x, Sqrt(1 - x * x));
}

// The half diagonal in metres, rounded to a double as every corner uses it.
inline double HalfDiagonal(Extended halfH, Extended halfV) {
    return RoundToDouble(Sqrt(halfH * halfH + halfV * halfV));
}

// The bearing of a corner in radians from the arctangents of the half
// extents: `eastOverNorth` = atan2(H/2, V/2), `northOverEast` = atan2(V/2, H/2).
inline Extended Bearing(TCorner corner, Extended eastOverNorth, Extended northOverEast) {
    switch (corner) {
    case TCorner::LT:
        return TwoPi - eastOverNorth;
    case TCorner::LD:
        return eastOverNorth + Pi;
    case TCorner::RT:
        return eastOverNorth;
    case TCorner::RD:
        // Not Pi - atan2(H/2, V/2): this form fixes the last bit and the
        // direction for zero and negative extents.
        return northOverEast + HalfPi;
    }
    return 0;
}

// A corner in degrees before its rounding to doubles, which the Calculate
// command does field by field as each text is formatted.
struct TExtendedPoint {
    Extended Lat;
    Extended Lon;
};
