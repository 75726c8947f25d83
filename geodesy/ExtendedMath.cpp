#include "ExtendedMath.h"

#include "ExtendedPair.h"
#include "MathTables.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace {

using TWord = std::uint64_t;
using TWide = unsigned __int128;

constexpr int WordBits = 64;

// The first 256 bits of 2/Pi after the binary point. An argument below 2^63
// times these has its product's integer part mod 32 and 190 fraction bits
// right (in units of Pi/16): the bits left out weigh less than 2^-190.
constexpr std::array<TWord, 4> TwoOverPiBits = {
    0xA2F9836E4E441529u,
    0xFC2757D1F534DDC0u,
    0xDB6295993C439041u,
    0xFE5163ABDEBBC561u,
};

// Below Pi/32 an argument needs no reduction.
constexpr Extended UnreducedLimit = 0x1.9p-4L;
constexpr Extended LargestArgument = 0x1p63L;

// An exact power of two for exponents of normal extended numbers.
Extended PowerOfTwo(int exponent) {
    constexpr int Bias = 16383;
    const TWord significand = TWord{1} << 63;
    const auto signAndExponent = static_cast<std::uint16_t>(exponent + Bias);
    Extended result = 0;
    std::memcpy(&result, &significand, sizeof significand);
    std::memcpy(reinterpret_cast<char*>(&result) + sizeof significand, &signAndExponent,
                sizeof signAndExponent);
    return result;
}

// 64 bits of a big-endian word array from bit `offset` on (0 = the top bit of
// words[0]), zeros past its end.
template <std::size_t N> TWord BitsAt(const std::array<TWord, N>& words, int offset) {
    const int index = offset / WordBits;
    const int shift = offset % WordBits;
    const TWord high = index < static_cast<int>(N) ? words[index] : 0;
    const TWord low = index + 1 < static_cast<int>(N) ? words[index + 1] : 0;
    return shift == 0 ? high : (high << shift) | (low >> (WordBits - shift));
}

// x = (32 n + Sixteenth) Pi/16 + Reduced for some integer n, |Reduced| <= Pi/32
// (a few ulp more at the ends).
struct TReduction {
    unsigned Sixteenth; // 0..31
    TExtendedPair Reduced;
};

// For Pi/32 <= x < 2^63: x = m 2^e with a 64-bit m and e <= -1, so x 16/Pi
// = m W 2^(e + 3 - 256) with W the 256 bits above, a 320-bit product of
// which the top 67 + e bits are the integer part. Only its last five bits
// and the fraction matter.
TReduction ReduceLarge(Extended x) {
    const TExtendedParts parts = DecomposeExtended(x);
    // A leading zero word, so that the five integer bits below are always
    // inside the array.
    std::array<TWord, 6> product{};
    TWide carry = 0;
    for (int i = static_cast<int>(TwoOverPiBits.size()) - 1; i >= 0; --i) {
        const TWide partial = static_cast<TWide>(parts.Significand) * TwoOverPiBits[i] + carry;
        product[i + 2] = static_cast<TWord>(partial);
        carry = partial >> WordBits;
    }
    product[1] = static_cast<TWord>(carry);
    const int integerBits = 67 + parts.Exponent;
    const int point = WordBits + integerBits; // bit offset of the binary point
    unsigned sixteenth = static_cast<unsigned>(BitsAt(product, point - 5) >> 59);
    std::array<TWord, 4> fraction{};
    for (std::size_t j = 0; j < fraction.size(); ++j)
        fraction[j] = BitsAt(product, point + static_cast<int>(j) * WordBits);
    // To the nearest multiple: a fraction of one half or more counts from the
    // next one, negatively.
    bool negative = false;
    if ((fraction[0] >> 63) != 0) {
        ++sixteenth;
        negative = true;
        TWord borrow = 1;
        for (int j = static_cast<int>(fraction.size()) - 1; j >= 0; --j) {
            const TWord inverted = ~fraction[j];
            fraction[j] = inverted + borrow;
            borrow = borrow != 0 && fraction[j] == 0 ? 1 : 0;
        }
    }
    int leadingZeros = 0;
    while (leadingZeros < 192 && BitsAt(fraction, leadingZeros) >> 32 == 0)
        leadingZeros += 32;
    const TWord topWord = BitsAt(fraction, leadingZeros);
    if (topWord != 0)
        leadingZeros += __builtin_clzll(topWord);
    const Extended head =
        static_cast<Extended>(BitsAt(fraction, leadingZeros)) * PowerOfTwo(-64 - leadingZeros);
    const Extended tail = static_cast<Extended>(BitsAt(fraction, leadingZeros + 64)) *
                          PowerOfTwo(-128 - leadingZeros);
    // (head + tail) Pi/16 with the first product exact.
    const TExtendedPair main = TwoProduct(head, PiOver16.Hi);
    const Extended rest = main.Lo + head * PiOver16.Lo + tail * PiOver16.Hi;
    TExtendedPair reduced = FastTwoSum(main.Hi, rest);
    if (negative)
        reduced = {-reduced.Hi, -reduced.Lo};
    return {sixteenth & 31u, reduced};
}

// Below 64 (every angle of an ordinary corner) three parts of Pi/16 do the
// same faster: the first two have at most 55 significant bits, so their
// products with a count k below 2^9 are exact, x - k Sixteenth1 is exact
// (the two are within a factor 2), the next difference is kept as a pair,
// and the third part's product and the rest of Pi/16 weigh below 2^-165.
// That is 2^-96 of the smallest remainder next to a multiple of Pi/2.
constexpr Extended ModerateLimit = 64;
constexpr Extended SixteenOverPi = 5.09295817894065074460428042792L;
constexpr Extended Sixteenth1 = 0xC90FDAA22168C200p-66L;
constexpr Extended Sixteenth2 = 0xD313198A2E037000p-124L;
constexpr Extended Sixteenth3 = 0xE68948127044533Ep-181L;

TReduction ReduceModerate(Extended x) {
    const TNearestInteger k = NearestInteger(x * SixteenOverPi);
    const Extended head = x - k.Value * Sixteenth1;
    const TExtendedPair second = TwoSum(head, -(k.Value * Sixteenth2));
    const TExtendedPair third = TwoSum(second.Hi, -(k.Value * Sixteenth3));
    return {static_cast<unsigned>(k.Integer & 31), FastTwoSum(third.Hi, third.Lo + second.Lo)};
}

TReduction Reduce(Extended x) {
    if (x < UnreducedLimit)
        return {0, {x, 0}};
    if (x < ModerateLimit)
        return ReduceModerate(x);
    return ReduceLarge(x);
}

// sin r - r and cos r - 1 for |r| <= Pi/32 (Taylor series; the first term
// left out is below 2^-84 relative).
struct TSmallAngle {
    Extended SinTail; // sin r - r, of r = Reduced.Hi + Reduced.Lo
    Extended CosTail; // cos r - 1
};

TSmallAngle SmallAngle(const TExtendedPair& r) {
    const Extended z = r.Hi * r.Hi;
    const Extended sinSeries =
        -1 / 6.0L +
        z * (1 / 120.0L + z * (-1 / 5040.0L + z * (1 / 362880.0L + z * (-1 / 39916800.0L +
                                                                        z * (1 / 6227020800.0L)))));
    const Extended cosSeries =
        -1 / 2.0L +
        z * (1 / 24.0L + z * (-1 / 720.0L +
                              z * (1 / 40320.0L + z * (-1 / 3628800.0L + z * (1 / 479001600.0L)))));
    // The tail of the argument moves sin by Lo cos r = Lo (1 - z/2 ...) and
    // cos by -Lo sin r; the terms dropped weigh 2^-71 of the result or less.
    return {r.Lo + r.Hi * z * sinSeries, z * cosSeries - r.Lo * r.Hi};
}

// sin and cos of a = j Pi/16 + r, 0 <= j <= 7, each rounded once at the end.
TSinCos OctantSinCos(unsigned j, const TExtendedPair& r) {
    const TSmallAngle small = SmallAngle(r);
    if (j == 0)
        return {r.Hi + small.SinTail, 1 + small.CosTail};
    const TExtendedPair& s = SinOfSixteenths[j];
    const TExtendedPair& c = SinOfSixteenths[8 - j];
    // sin a = s cos r + c sin r = s + c r + (s CosTail + c SinTail), and
    // cos a = c - s r + (c CosTail - s SinTail): the two leading terms are
    // summed exactly, the rest is below 5 % of the result.
    const TExtendedPair cr = TwoProduct(c.Hi, r.Hi);
    const TExtendedPair sinHead = TwoSum(s.Hi, cr.Hi);
    const Extended sinRest =
        sinHead.Lo + cr.Lo + s.Lo + c.Lo * r.Hi + c.Hi * small.SinTail + s.Hi * small.CosTail;
    const TExtendedPair sr = TwoProduct(s.Hi, r.Hi);
    const TExtendedPair cosHead = TwoSum(c.Hi, -sr.Hi);
    const Extended cosRest =
        cosHead.Lo - sr.Lo + c.Lo - s.Lo * r.Hi + c.Hi * small.CosTail - s.Hi * small.SinTail;
    return {sinHead.Hi + sinRest, cosHead.Hi + cosRest};
}

} // namespace

TSinCos SinCosExtended(Extended x) {
    const Extended magnitude = x < 0 ? -x : x;
    if (!(magnitude < LargestArgument)) {
        const Extended nan = std::numeric_limits<Extended>::quiet_NaN();
        return {nan, nan};
    }
    const TReduction reduction = Reduce(magnitude);
    const TSinCos a = OctantSinCos(reduction.Sixteenth & 7u, reduction.Reduced);
    TSinCos result{};
    switch (reduction.Sixteenth >> 3) {
    case 0:
        result = {a.Sin, a.Cos};
        break;
    case 1:
        result = {a.Cos, -a.Sin};
        break;
    case 2:
        result = {-a.Sin, -a.Cos};
        break;
    default:
        result = {-a.Cos, a.Sin};
        break;
    }
    if (x < 0 || (x == 0 && std::signbit(x)))
        result.Sin = -result.Sin;
    return result;
}

Extended SinExtended(Extended x) {
    return SinCosExtended(x).Sin;
}

Extended CosExtended(Extended x) {
    return SinCosExtended(x).Cos;
}

namespace {

constexpr Extended TinyQuotient = 0x1p-70L; // atan t = t (1 - t^2/3 ...): t is the result
constexpr Extended HugeOperand = 0x1p15000L;
constexpr Extended TinyOperand = 0x1p-15000L;
constexpr Extended OperandScale = 0x1p-1000L;

// a / b as a pair, 0 < a <= b finite.
TExtendedPair Quotient(Extended a, Extended b) {
    const Extended q = a / b;
    if (q < TinyQuotient)
        return {q, 0};
    // Keep the exact product below clear of overflow and underflow; a is
    // within 2^70 of b, so scaling by a power of two is exact for both.
    if (b > HugeOperand) {
        a *= OperandScale;
        b *= OperandScale;
    } else if (b < TinyOperand) {
        a /= OperandScale;
        b /= OperandScale;
    }
    const TExtendedPair qb = TwoProduct(q, b);
    return {q, ((a - qb.Hi) - qb.Lo) / b};
}

// atan t for 0 <= t <= 1: atan t = atan c + atan u with c = i/64 nearest to t
// and u = (t - c) / (1 + t c), |u| <= 1/128; the series of atan u stops at
// u^11 (the next term is below 2^-91).
TExtendedPair ArcTanUnit(const TExtendedPair& t) {
    const TNearestInteger step = NearestInteger(t.Hi * ArcTanSteps);
    const Extended c = step.Value / ArcTanSteps;
    // t.Hi - c is exact: t.Hi lies within c/2 .. 2c for i >= 1.
    const Extended numerator = t.Hi - c;
    const TExtendedPair tc = TwoProduct(t.Hi, c);
    const TExtendedPair denominator = FastTwoSum(1, tc.Hi);
    const Extended denominatorLo = denominator.Lo + tc.Lo + t.Lo * c;
    const Extended uHi = numerator / denominator.Hi;
    const TExtendedPair back = TwoProduct(uHi, denominator.Hi);
    const Extended uLo =
        (((numerator - back.Hi) - back.Lo) + t.Lo - uHi * denominatorLo) / denominator.Hi;
    const Extended z = uHi * uHi;
    const Extended series =
        -1 / 3.0L + z * (1 / 5.0L + z * (-1 / 7.0L + z * (1 / 9.0L + z * (-1 / 11.0L))));
    const TExtendedPair& base = ArcTanOfSixtyFourths[static_cast<std::size_t>(step.Integer)];
    const TExtendedPair head = TwoSum(base.Hi, uHi);
    return FastTwoSum(head.Hi, head.Lo + base.Lo + uLo + uHi * z * series);
}

// hi + lo - b, renormalized.
TExtendedPair Difference(const TExtendedPair& a, const TExtendedPair& b) {
    const TExtendedPair head = TwoSum(a.Hi, -b.Hi);
    return FastTwoSum(head.Hi, head.Lo + a.Lo - b.Lo);
}

bool IsInfinite(Extended x) {
    return x == std::numeric_limits<Extended>::infinity();
}

} // namespace

Extended Atan2Extended(Extended y, Extended x) {
    if (y != y || x != x)
        return x + y;
    const Extended ay = std::signbit(y) ? -y : y;
    const Extended ax = std::signbit(x) ? -x : x;
    TExtendedPair angle{0, 0}; // of (ay, ax), 0..Pi/2
    if (ay == 0) {
        angle = {0, 0};
    } else if (IsInfinite(ay) || IsInfinite(ax)) {
        if (!IsInfinite(ax))
            angle = HalfPiPair;
        else if (IsInfinite(ay))
            angle = {HalfPiPair.Hi / 2, HalfPiPair.Lo / 2};
    } else if (ax == 0) {
        angle = HalfPiPair;
    } else if (ay <= ax) {
        angle = ArcTanUnit(Quotient(ay, ax));
    } else {
        angle = Difference(HalfPiPair, ArcTanUnit(Quotient(ax, ay)));
    }
    if (std::signbit(x))
        angle = Difference(PiPair, angle);
    const Extended result = angle.Hi + angle.Lo;
    return std::signbit(y) ? -result : result;
}
