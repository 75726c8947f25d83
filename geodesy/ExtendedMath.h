#pragma once
// Sine, cosine and the full-quadrant arctangent in the extended format, built
// from + - * / and the exact integer arithmetic of the argument reduction
// alone: the same bits on every platform, whatever its C library does.
//
// Error bounds, in units in the last place of the extended result (ulp of a
// 64-bit significand), over the whole domain:
//   SinExtended, CosExtended: below 0.6 ulp for |x| < 2^63. The argument is
//     reduced exactly by 256 bits of 2/Pi in integer arithmetic, to 2^-190 of
//     Pi/16, and no extended value below 2^63 comes closer than 2^-68.7 to a
//     multiple of Pi/2 (continued fractions of Pi/2 bound it), so the
//     remainder keeps 120 correct bits next to multiples of Pi/2 as well.
//     What is left is the last rounding (0.5 ulp) and terms of at most 5 % of
//     the result, each within a few extended roundings.
//   Atan2Extended: below 0.6 ulp for all finite y, x: the quotient, the
//     table's step and the quadrant's constant are carried as pairs of
//     extended values; one rounding at the end.
// Measured against MPFR on millions of arguments: at most 0.52 ulp (see
// tests/geodesy/math for the worst cases).

#include "Extended.h"

// |x| < 2^63; beyond, and for infinities and NaN, the result is NaN (the
// corner computation decides what such angles give before calling these).
Extended SinExtended(Extended x);
Extended CosExtended(Extended x);

// Both at once from one argument reduction.
struct TSinCos {
    Extended Sin;
    Extended Cos;
};
TSinCos SinCosExtended(Extended x);

// atan2(y, x) in -Pi..Pi with the IEEE 754 results for zeros and infinities:
// atan2(+-0, +0) = +-0, atan2(+-0, -0) = +-Pi (nearest extended value),
// atan2(y, +-inf) and atan2(+-inf, x) by quadrant; NaN in, NaN out.
Extended Atan2Extended(Extended y, Extended x);
