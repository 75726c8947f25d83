#include "ShortestText.h"

#include "ByteWords.h"

#include <array>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>

// The digits are found with exact integer arithmetic: the double and the two
// halfway points to its neighbours are scaled by a power of ten into 128-bit
// integers, and the shortest decimal between the halfway points is the
// multiple of the highest power of ten the interval holds. That is exact
// only while the scaled values fit, so the path takes magnitudes from 10^-4
// up to 2^53 and leaves the rest to the library, powers of two with them:
// their interval is lopsided, which would cost every other number a
// correction, and they are few.

namespace {

using TWide = unsigned __int128;

constexpr int MantissaBits = 52;
constexpr int ExponentBias = 1075; // of the integer mantissa: value = m * 2^(e - 1075)
constexpr std::uint64_t MantissaMask = (std::uint64_t{1} << MantissaBits) - 1;
constexpr std::uint64_t HiddenBit = std::uint64_t{1} << MantissaBits;
constexpr int ExponentMask = 0x7FF;
// Below 10^-4 the scale would pass 10^21, past what 128 bits hold with the
// mantissa; from 2^53 on the numbers are integers that need their own path.
constexpr int SmallestBinaryExponent = -14; // 2^-14 > 10^-4.3 is covered
constexpr int LargestBinaryExponent = 52;
// floor(log10(2) * 2^18): floor(b * log10 2) == (b * 78913) >> 18 for |b| < 1650.
constexpr int Log10Of2Scaled = 78913;
constexpr int Log10Of2Shift = 18;
// Scaled to at least 10^16, the interval between the halfway points is wider
// than 1, so it always holds a whole number.
constexpr int ScaledDigits = 17;
// Scientific exponents are written with at least two digits ("1e-05").
constexpr int MinExponentDigits = 2;

constexpr std::array<std::uint64_t, 20> MakePowersOfTen() {
    std::array<std::uint64_t, 20> powers{};
    std::uint64_t power = 1;
    for (std::uint64_t& p : powers) {
        p = power;
        power *= 10;
    }
    return powers;
}
constexpr std::array<std::uint64_t, 20> PowersOfTen = MakePowersOfTen();

// The scaled interval is under 111 units wide, so it holds at most one
// multiple of 1000: up to three dropped digits are found at once, and only
// where three go are more looked for. It is also more than 11 units wide,
// so it always holds a multiple of 10 and at least one digit goes.
constexpr int MostDroppedAtOnce = 3;
// Scaled values stay below 2^(binary + 1) * 10^scale, which the table keeps
// under 10^18, and the halfway points with them.
constexpr std::uint64_t ScaledLimit = 1000000000000000000;
// Scaled values from here on have eighteen digits, below it seventeen.
constexpr std::uint64_t EighteenDigits = ScaledLimit / 10;
constexpr int LeastScaledDigits = 17;

// For each binary exponent of the path, the power of ten that scales its
// numbers to 17 or 18 digits, times 2^64 over the 2^(52 - binary + 1) that
// divides twice the mantissa: that is half the gap between neighbours,
// scaled, and the scaled value, its halfway points and their quotients then
// come out in the high word of one product and their remainders in the low
// word, with no shifts. 10^scale holds 2^scale, which covers the exponents
// below -11, where the factor of two is a divisor.
struct TScaling {
    TWide HalfGap;
    std::ptrdiff_t Scale;
};

constexpr int ScalingCount = LargestBinaryExponent - SmallestBinaryExponent + 1;
constexpr int WordBits = 64;

constexpr std::array<TScaling, ScalingCount> MakeScalings() {
    std::array<TScaling, ScalingCount> scalings{};
    for (int i = 0; i < ScalingCount; ++i) {
        const int binary = SmallestBinaryExponent + i;
        const int scale = ScaledDigits - (((binary + 1) * Log10Of2Scaled) >> Log10Of2Shift);
        TWide power = 1;
        for (int k = 0; k < scale; ++k)
            power *= 10;
        const int up = WordBits - (MantissaBits - binary + 1);
        const TWide scaled = up >= 0 ? power << up : power >> -up;
        if (up < 0 && scaled << -up != power)
            throw "a scaling is not whole"; // stops the constant evaluation
        // A halfway point scales to an odd number times 5^scale times
        // 2^(scale + binary - 53): a multiple of 10 at 2^1, which only the
        // largest exponent reaches, and there the value itself is a
        // multiple of 100.
        if (scale + binary - (MantissaBits + 1) >= 2)
            throw "a halfway point scales to a multiple of 100";
        scalings[static_cast<std::size_t>(i)] = {scaled, scale};
    }
    return scalings;
}
constexpr std::array<TScaling, ScalingCount> Scalings = MakeScalings();

constexpr int WordChars = 8;

// Eight digits, zeros in front, as the eight characters of one word, first
// character in the low byte: the number is split into two halves of four
// digits, each half into two pairs, each pair into its two digits, every
// split done on all lanes of one 64-bit word by multiplying with a
// reciprocal. n / 100 == (n * 10486) >> 20 for n < 10^4, and n / 10
// == (n * 103) >> 10 for n < 100; the lanes are wide enough that no
// product reaches the next. Each split puts the remainder a lane up, as
// (n << lane) + q * (1 - divisor << lane), which takes one product where
// a remainder and a merge take several.
[[gnu::always_inline]] inline std::uint64_t EightDigits(std::uint32_t n) {
    constexpr std::uint32_t TenThousand = 10000;
    constexpr std::uint64_t TenThousandShift = 32;
    constexpr std::uint64_t Hundredth = 10486, HundredthShift = 20, HundredShift = 16;
    constexpr std::uint64_t Tenth = 103, TenthShift = 10, TenShift = 8;
    constexpr std::uint64_t HundredsMask = 0x0000007F0000007F;
    constexpr std::uint64_t TensMask = 0x000F000F000F000F;
    constexpr std::uint64_t AsciiZeros = 0x3030303030303030;
    const std::uint64_t high = n / TenThousand;
    const std::uint64_t halves = (std::uint64_t{n} << TenThousandShift) +
                                 high * (1 - (std::uint64_t{TenThousand} << TenThousandShift));
    const std::uint64_t hundreds = ((halves * Hundredth) >> HundredthShift) & HundredsMask;
    const std::uint64_t pairs = (halves << HundredShift) + hundreds * (1 - (100 << HundredShift));
    const std::uint64_t tens = ((pairs * Tenth) >> TenthShift) & TensMask;
    return (pairs << TenShift) + tens * (1 - (10 << TenShift)) + AsciiZeros;
}

// The `count` (1 to 17) digits of n, written as whole words: the leading
// group shifted so that its zeros in front fall away, the others stored
// to end where the text ends. Stores up to WordChars characters from `out`
// even where the text is shorter.
[[gnu::always_inline]] inline char* WriteDigits(char* out, std::uint64_t n, int count) {
    constexpr std::uint64_t HundredMillion = 100000000;
    constexpr int BitsPerChar = 8;
    if (count <= WordChars) {
        StoreWord(out, EightDigits(static_cast<std::uint32_t>(n)) >>
                           (BitsPerChar * (WordChars - count)));
        return out + count;
    }
    // Sixteen or seventeen digits are as likely as each other in numbers
    // like coordinates, so both are written without a branch: the first of
    // seventeen alone, where sixteen or fewer put a zero the middle group
    // then covers.
    const std::uint64_t high = n / HundredMillion;
    const int middleCount = count <= 2 * WordChars ? count - WordChars : WordChars;
    *out = static_cast<char>('0' + high / HundredMillion);
    StoreWord(out + (count - WordChars - middleCount),
              EightDigits(static_cast<std::uint32_t>(high % HundredMillion)) >>
                  (BitsPerChar * (WordChars - middleCount)));
    StoreWord(out + count - WordChars, EightDigits(static_cast<std::uint32_t>(n % HundredMillion)));
    return out + count;
}

// Strips the zeros at the end of n > 0 and returns how many there were.
// Whether 10^k divides n is read off n times the inverse of 5^k modulo
// 2^64: exactly the multiples of 5^k come out as their quotient, at most
// (2^64 - 1) / 5^k, and rotating right by k moves any of the quotient's
// low bits that 2^k does not divide to the top. So the rotated product
// is at most (2^64 - 1) / 10^k just where 10^k divides n, and is then
// n / 10^k. Steps of 16, 8, 4, 2 and 1 strip any count below 32.
int StripZeros(std::uint64_t& n) {
    constexpr auto InverseOfFive = [](int k) {
        std::uint64_t odd = 1;
        for (int i = 0; i < k; ++i)
            odd *= 5;
        // Newton's step doubles the correct low bits; odd * odd == 1 mod 8.
        std::uint64_t inverse = odd;
        for (int i = 0; i < 5; ++i)
            inverse *= 2 - odd * inverse;
        return inverse;
    };
    int zeros = 0;
    const auto step = [&](int k, std::uint64_t inverse, std::uint64_t limit) {
        const std::uint64_t quotient = std::rotr(n * inverse, k);
        const bool divides = quotient <= limit;
        n = divides ? quotient : n;
        zeros += divides ? k : 0;
    };
    constexpr std::uint64_t All = ~std::uint64_t{0};
    constexpr int Steps[] = {16, 8, 4, 2, 1};
    step(Steps[0], InverseOfFive(Steps[0]), All / PowersOfTen[Steps[0]]);
    step(Steps[1], InverseOfFive(Steps[1]), All / PowersOfTen[Steps[1]]);
    step(Steps[2], InverseOfFive(Steps[2]), All / PowersOfTen[Steps[2]]);
    step(Steps[3], InverseOfFive(Steps[3]), All / PowersOfTen[Steps[3]]);
    step(Steps[4], InverseOfFive(Steps[4]), All / PowersOfTen[Steps[4]]);
    return zeros;
}

struct TDecimal {
    std::uint64_t Digits;    // without trailing zeros
    std::ptrdiff_t Exponent; // of the last digit
    std::ptrdiff_t Count;    // of the digits
};

// Division of a scaled value n < ScaledLimit by 10^k, k from 1 up to
// MostDroppedAtOnce, as one product: with Multiplier = (2^(64 + Shift) + e)
// / 10^k, the high word of n * Multiplier, shifted by Shift, exceeds
// n / 10^k by n * e / (10^k * 2^(64 + Shift)), which stays under 1 / 10^k
// and so never reaches the next whole number while n * e < 2^(64 + Shift).
struct TDivision {
    std::uint64_t Multiplier;
    std::uint32_t Divisor;
    std::uint16_t Half; // of the divisor, which is even
    std::uint16_t Shift;
};

constexpr std::array<TDivision, MostDroppedAtOnce + 1> MakeDivisions() {
    std::array<TDivision, MostDroppedAtOnce + 1> divisions{};
    for (int k = 1; k <= MostDroppedAtOnce; ++k) {
        const std::uint64_t divisor = PowersOfTen[static_cast<std::size_t>(k)];
        for (int shift = 0;; ++shift) {
            const TWide unit = TWide{1} << (WordBits + shift);
            const TWide multiplier = (unit + divisor - 1) / divisor;
            if (multiplier >> WordBits != 0)
                throw "no multiplier divides exactly"; // stops the constant evaluation
            if ((multiplier * divisor - unit) * ScaledLimit < unit) {
                divisions[static_cast<std::size_t>(k)] = {
                    static_cast<std::uint64_t>(multiplier), static_cast<std::uint32_t>(divisor),
                    static_cast<std::uint16_t>(divisor / 2), static_cast<std::uint16_t>(shift)};
                break;
            }
        }
    }
    return divisions;
}
constexpr std::array<TDivision, MostDroppedAtOnce + 1> Divisions = MakeDivisions();

// The shortest decimal that reads back as m * 2^(binary - 52), m not a power
// of two, the one nearest to it where several are as short, a tie to the
// even one; `scaling` is the table's row for `binary`.
[[gnu::always_inline]] inline TDecimal ShortestDecimal(std::uint64_t m, const TScaling& scaling) {
    const auto quotient = [](TWide n) { return static_cast<std::uint64_t>(n >> WordBits); };
    const auto remainder = [](TWide n) { return static_cast<std::uint64_t>(n); };
    const TWide value = TWide{2 * m} * scaling.HalfGap;
    // A halfway point reads back as the even one of its two neighbours, so
    // an odd mantissa's interval loses its ends. That never matters here:
    // no end is a multiple of 100, and an end that is a multiple of 10
    // comes with a value that is a multiple of 100, so that at least two
    // digits go and ends are never the answer. The interval is taken
    // closed, the same on both sides: the multiple of a power of ten
    // nearest the value is then in it whenever any is.
    const TWide reach = scaling.HalfGap;
    const std::uint64_t whole = quotient(value), fraction = remainder(value);
    const std::uint64_t reachWhole = quotient(reach), reachFraction = remainder(reach);
    // The interval runs from ceil(value - reach) to `last`; only its width
    // is needed, from whether the fractions carry or borrow.
    const bool carry = fraction + reachFraction < fraction;
    const std::uint64_t last = whole + reachWhole + carry;
    const std::uint64_t width = 2 * reachWhole + carry - (fraction > reachFraction);
    // The interval holds a multiple of 10^k exactly when the greatest one
    // not above `last` is within its width. A multiple of 1000 is one of
    // 100 too, and one of 10 is always held, so each of 100 and 1000 that
    // has no multiple held is one digit fewer to let go.
    constexpr TDivision ByMost = Divisions[MostDroppedAtOnce];
    const std::uint64_t most = quotient(TWide{last} * ByMost.Multiplier) >> ByMost.Shift;
    const auto below = static_cast<std::uint32_t>(last - most * ByMost.Divisor);
    const std::ptrdiff_t dropped =
        std::ptrdiff_t{MostDroppedAtOnce} - (width < below % 100) - (width < below);
    // The value rounded to that many digits fewer, nearest and ties to even,
    // is the multiple the interval holds where it holds one only, and the
    // nearest where it holds several. It rounds up where the value's part
    // below the kept digits, counted in units of 2^-64, passes half the
    // divisor, or reaches it from an odd digit (a tie): where it reaches half
    // the divisor and one unit more, less that unit for an odd digit.
    const TDivision& division = Divisions[static_cast<std::size_t>(dropped)];
    const std::uint64_t kept = quotient(TWide{whole} * division.Multiplier) >> division.Shift;
    const std::uint64_t rest = whole - kept * division.Divisor;
    const bool up = ((TWide{rest} << WordBits) | fraction) >=
                    ((TWide{division.Half} << WordBits) | (1 - kept % 2));
    // The kept digits have as many fewer than the scaled interval's numbers,
    // which have eighteen digits from EighteenDigits on; where the interval
    // reaches across it, it holds 10^17 and the digits are "1".
    TDecimal decimal{kept + up, dropped - scaling.Scale,
                     LeastScaledDigits + (last >= EighteenDigits) - dropped};
    // A multiple of 1000 is the only one held: it may be one of higher
    // powers still. Fewer dropped digits leave no zero at the end, as the
    // interval then holds no multiple of the next power.
    if (dropped == MostDroppedAtOnce) {
        const int zeros = StripZeros(decimal.Digits);
        decimal.Exponent += zeros;
        decimal.Count -= zeros;
    }
    return decimal;
}

// A number with digits both before and after the point, as most numbers
// are: the digits are laid out as seventeen characters, zeros in front, and
// the whole part and the fraction are each moved as one block to their
// places around the point, so that no digit count needs a branch: `count`
// is 2 to 17, `whole` 1 to count - 1, and neither block reaches past the
// laid-out characters' room or the writer's. The blocks carry whatever
// follows the digits past the end of the text.
[[gnu::always_inline]] inline char* WriteWithPoint(char* out, std::uint64_t digits,
                                                   std::ptrdiff_t count, std::ptrdiff_t whole) {
    constexpr std::uint64_t HundredMillion = 100000000;
    constexpr std::ptrdiff_t MostDigits = 2 * WordChars + 1;
    constexpr std::size_t BlockChars = 2 * WordChars;
    char laid[4 * WordChars];
    const std::uint64_t high = digits / HundredMillion;
    // Under 10^9, so a narrower product divides it.
    const auto high32 = static_cast<std::uint32_t>(high);
    const std::uint32_t top = high32 / std::uint32_t{HundredMillion};
    laid[0] = static_cast<char>('0' + top);
    StoreWord(laid + 1, EightDigits(high32 - top * std::uint32_t{HundredMillion}));
    StoreWord(laid + 1 + WordChars,
              EightDigits(static_cast<std::uint32_t>(digits - high * HundredMillion)));
    const char* const first = laid + (MostDigits - count);
    std::memcpy(out, first, BlockChars);
    std::memcpy(out + whole + 1, first + whole, BlockChars);
    out[whole] = '.';
    return out + count + 1;
}

// As std::to_chars lays the digits out: fixed where that is no longer than
// scientific, else scientific. The numbers of this path lie between 10^-5
// and 10^16, so an exponent always takes two digits, a fixed number's
// whole part at most 16 and its zeros after the point or at the end at
// most 5.
[[gnu::noinline]] char* WriteOtherLayout(char* out, std::uint64_t digits, int exponent, int count) {
    const int exponent10 = count - 1 + exponent;
    const int scientificLength = count + (count > 1 ? 1 : 0) + 2 + MinExponentDigits;
    const int fixedLength = exponent >= 0 ? count + exponent : count + 1 - exponent10;
    if (fixedLength <= scientificLength) {
        if (exponent >= 0) {
            out = WriteDigits(out, digits, count);
            std::memcpy(out, "00000000", WordChars);
            return out + exponent;
        }
        std::memcpy(out, "0.000000", WordChars);
        return WriteDigits(out + 1 - exponent10, digits, count);
    }
    WriteDigits(out + 1, digits, count);
    // The first digit moves one place back, before the point.
    out[0] = out[1];
    if (count > 1) {
        out[1] = '.';
        out += count + 1;
    } else {
        ++out;
    }
    const int magnitude = exponent10 < 0 ? -exponent10 : exponent10;
    out[0] = 'e';
    out[1] = exponent10 < 0 ? '-' : '+';
    out[2] = static_cast<char>('0' + magnitude / 10);
    out[3] = static_cast<char>('0' + magnitude % 10);
    return out + 2 + MinExponentDigits;
}

[[gnu::noinline]] char* WriteByLibrary(char* out, double value) {
    return std::to_chars(out, out + MaxShortestChars, value).ptr;
}

} // namespace

char* WriteShortest(char* out, double value) {
    const auto bits = std::bit_cast<std::uint64_t>(value);
    // The table's row: binary exponents below the path wrap round to the
    // top, so one comparison bounds both ends.
    const std::uint64_t row = ((bits >> MantissaBits) & ExponentMask) -
                              (ExponentBias - MantissaBits + SmallestBinaryExponent);
    const std::uint64_t fraction = bits & MantissaMask;
    if (row >= ScalingCount || fraction == 0)
        return WriteByLibrary(out, value);
    // The sign is as likely either way: written always, kept or not.
    *out = '-';
    out += bits >> 63;
    const TDecimal decimal = ShortestDecimal(HiddenBit | fraction, Scalings[row]);
    const std::ptrdiff_t whole = decimal.Count + decimal.Exponent;
    if (decimal.Exponent < 0 && whole > 0)
        return WriteWithPoint(out, decimal.Digits, decimal.Count, whole);
    return WriteOtherLayout(out, decimal.Digits, static_cast<int>(decimal.Exponent),
                            static_cast<int>(decimal.Count));
}

void AppendShortest(std::string& output, double value) {
    char text[MaxShortestChars];
    output.append(text, WriteShortest(text, value));
}
