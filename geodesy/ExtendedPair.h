#pragma once
// Unevaluated sums of two extended values (about 128 bits of significand) and
// the exact sum and product they are built from. Each relies on + - * being
// correctly rounded to nearest in the extended format and on no overflow or
// underflow in between; nothing may be contracted or reassociated.

#include "Extended.h"

#include <cstdint>
#include <cstring>

struct TExtendedPair {
    Extended Hi;
    Extended Lo; // |Lo| <= half an ulp of Hi once normalized
};

// a + b exactly, for any a and b.
inline TExtendedPair TwoSum(Extended a, Extended b) {
    const Extended sum = a + b;
    const Extended bPart = sum - a;
    const Extended aPart = sum - bPart;
    return {sum, (a - aPart) + (b - bPart)};
}

// a + b exactly where |a| >= |b| (or a = 0).
inline TExtendedPair FastTwoSum(Extended a, Extended b) {
    const Extended sum = a + b;
    return {sum, b - (sum - a)};
}

// Splits a 64-bit significand into two halves of at most 32 bits each, whose
// products with other halves are exact.
inline TExtendedPair Split(Extended a) {
    constexpr Extended Splitter = 0x1p32L + 1;
    const Extended scaled = Splitter * a;
    const Extended hi = scaled - (scaled - a);
    return {hi, a - hi};
}

// a * b exactly, for |a|, |b| and |a b| within 2^+-16000.
inline TExtendedPair TwoProduct(Extended a, Extended b) {
    const Extended product = a * b;
    const TExtendedPair as = Split(a);
    const TExtendedPair bs = Split(b);
    const Extended error =
        ((as.Hi * bs.Hi - product) + as.Hi * bs.Lo + as.Lo * bs.Hi) + as.Lo * bs.Lo;
    return {product, error};
}

// x rounded to the nearest integer (ties to even), |x| < 2^62, as a value and
// as an integer. Adding 1.5 * 2^63 leaves the integer in the low bits of the
// significand; a conversion instruction would switch the x87 rounding mode
// twice, which costs more than the whole series it feeds.
struct TNearestInteger {
    Extended Value;
    std::int64_t Integer;
};
inline TNearestInteger NearestInteger(Extended x) {
    constexpr Extended Shift = 0x1.8p63L;
    constexpr std::uint64_t ShiftSignificand = 0xC000000000000000u;
    const Extended shifted = x + Shift;
    std::uint64_t significand = 0;
    std::memcpy(&significand, &shifted, sizeof significand);
    return {shifted - Shift, static_cast<std::int64_t>(significand - ShiftSignificand)};
}
