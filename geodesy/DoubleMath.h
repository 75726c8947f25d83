#pragma once
// Sine, cosine, arcsine and the full-quadrant arctangent of doubles for the
// double-precision corner computation: the same bits on every platform.
// Each is within 3 ulp of the exact value (the derivation is in the .cpp;
// measured against MPFR, below 2.3 ulp: see tests/geodesy/math).

struct TSinCosDouble {
    double Sin;
    double Cos;
};

// Any double below 2^63 in magnitude; NaN beyond.
TSinCosDouble SinCosDouble(double x);

// |x| <= SinCosNearZeroLimit: the very bits of SinCosDouble(x) for the cost
// of its series alone, as such angles pass its reduction unchanged.
constexpr double SinCosNearZeroLimit = 1.0 / 16;
TSinCosDouble SinCosNearZeroDouble(double x);

// |s| <= 1; NaN beyond.
double ArcSinDouble(double s);

// With the IEEE 754 results for zeros and infinities, as Atan2Extended.
double Atan2Double(double y, double x);
