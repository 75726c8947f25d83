#include "ShortestText.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>

// The digits are found with exact integer arithmetic: the double and the two
// halfway points to its neighbours are scaled by a power of ten into 128-bit
// integers, and the shortest decimal between the halfway points is read off
// by dropping digits while the interval still holds a whole number. That is
// exact only while the scaled values fit, so the path takes magnitudes from
// 10^-4 up to 2^53 and leaves the rest to the library.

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

constexpr int MaxScale = 21;

constexpr std::array<TWide, MaxScale + 1> MakeWidePowersOfTen() {
    std::array<TWide, MaxScale + 1> powers{};
    TWide power = 1;
    for (TWide& p : powers) {
        p = power;
        power *= 10;
    }
    return powers;
}
constexpr std::array<TWide, MaxScale + 1> WidePowersOfTen = MakeWidePowersOfTen();

// 1233 / 2^12 is just above log10 2, so the estimate is the count or one less.
constexpr int Log10Of2Over4096 = 1233;
constexpr int Log10Of2Over4096Shift = 12;

int DigitCount(std::uint64_t n) {
    const int bits = std::bit_width(n | 1);
    const int estimate = (bits * Log10Of2Over4096) >> Log10Of2Over4096Shift;
    return estimate +
           (estimate < 20 && n >= PowersOfTen[static_cast<std::size_t>(estimate)] ? 1 : 0);
}

// Eight digits, zeros in front, all at once: the number is split into two
// halves of four digits, each half into two pairs, each pair into its two
// digits, every split done on all lanes of one 64-bit word by multiplying
// with a reciprocal. n / 100 == (n * 10486) >> 20 for n < 10^4, and n / 10
// == (n * 103) >> 10 for n < 100; the lanes are wide enough that no
// product reaches the next.
void WriteEight(char* out, std::uint32_t n) {
    constexpr std::uint32_t TenThousand = 10000;
    constexpr std::uint64_t Hundredth = 10486, HundredthShift = 20;
    constexpr std::uint64_t Tenth = 103, TenthShift = 10;
    constexpr std::uint64_t HundredsMask = 0x0000007F0000007F;
    constexpr std::uint64_t TensMask = 0x000F000F000F000F;
    constexpr std::uint64_t AsciiZeros = 0x3030303030303030;
    static_assert(std::endian::native == std::endian::little, "digits are stored low byte first");
    const std::uint64_t halves = (n / TenThousand) | (std::uint64_t{n % TenThousand} << 32);
    const std::uint64_t hundreds = ((halves * Hundredth) >> HundredthShift) & HundredsMask;
    const std::uint64_t pairs = hundreds | ((halves - 100 * hundreds) << 16);
    const std::uint64_t tens = ((pairs * Tenth) >> TenthShift) & TensMask;
    const std::uint64_t digits = (tens | ((pairs - 10 * tens) << 8)) + AsciiZeros;
    std::memcpy(out, &digits, sizeof digits);
}

// The last `count` digits of n < 10^20, zeros in front where it has fewer;
// only the groups of eight that hold them are formed.
char* WriteDigits(char* out, std::uint64_t n, int count) {
    constexpr std::uint64_t HundredMillion = 100000000;
    constexpr int Group = 8;
    constexpr int Width = 3 * Group;
    char digits[Width];
    WriteEight(digits + 2 * Group, static_cast<std::uint32_t>(n % HundredMillion));
    if (count > Group) {
        const std::uint64_t rest = n / HundredMillion;
        WriteEight(digits + Group, static_cast<std::uint32_t>(rest % HundredMillion));
        if (count > 2 * Group)
            WriteEight(digits, static_cast<std::uint32_t>(rest / HundredMillion));
    }
    std::memcpy(out, digits + Width - count, static_cast<std::size_t>(count));
    return out + count;
}

struct TDecimal {
    std::uint64_t Digits; // without trailing zeros
    int Exponent;         // of the last digit
};

// The shortest decimal that reads back as m * 2^-shift, the one nearest to
// it where several are as short, a tie to the even one.
TDecimal ShortestDecimal(std::uint64_t m, int shift, bool lowerGapHalved) {
    const int s = shift + 2;
    // floor(log10(value)) or one more.
    const int binary = MantissaBits - shift;
    const int log10Estimate = ((binary + 1) * Log10Of2Scaled) >> Log10Of2Shift;
    const int scale = ScaledDigits - log10Estimate;
    const TWide power = WidePowersOfTen[static_cast<std::size_t>(scale)];
    // Four times the value and its halfway points, so that all are whole.
    const TWide value = TWide{4 * m} * power;
    const TWide low = value - (lowerGapHalved ? power : 2 * power);
    const TWide high = value + 2 * power;
    const TWide mask = (TWide{1} << s) - 1;
    // A halfway point reads back as the even one of its two neighbours.
    const bool inclusive = m % 2 == 0;
    std::uint64_t first = static_cast<std::uint64_t>(low >> s);
    if ((low & mask) != 0 || !inclusive)
        ++first;
    std::uint64_t last = static_cast<std::uint64_t>(high >> s);
    if ((high & mask) == 0 && !inclusive)
        --last;
    // The value itself loses the same digits, the last one kept apart and
    // the ones below it folded into `sticky`, to round it where several
    // shortest texts read back alike.
    std::uint64_t nearest = static_cast<std::uint64_t>(value >> s);
    const TWide rest = value & mask;
    bool sticky = rest != 0;
    std::uint64_t lastDropped = 0;
    int dropped = 0;
    for (;;) {
        const std::uint64_t nextFirst = (first + 9) / 10;
        const std::uint64_t nextLast = last / 10;
        if (nextFirst > nextLast)
            break;
        first = nextFirst;
        last = nextLast;
        sticky = sticky || lastDropped != 0;
        lastDropped = nearest % 10;
        nearest /= 10;
        ++dropped;
    }
    if (first == last)
        return {first, dropped - scale};
    // What was dropped against half a unit of the last kept digit.
    int versusHalf;
    if (dropped == 0) {
        const TWide half = TWide{1} << (s - 1);
        versusHalf = rest < half ? -1 : rest > half ? 1 : 0;
    } else {
        constexpr std::uint64_t HalfDigit = 5;
        versusHalf = lastDropped < HalfDigit ? -1 : lastDropped > HalfDigit || sticky ? 1 : 0;
    }
    if (versusHalf > 0 || (versusHalf == 0 && nearest % 2 == 1))
        ++nearest;
    return {nearest < first ? first : nearest > last ? last : nearest, dropped - scale};
}

// As std::to_chars lays the digits out: fixed where that is no longer than
// scientific, else scientific.
char* WriteDecimal(char* out, TDecimal decimal) {
    const int count = DigitCount(decimal.Digits);
    const int exponent10 = count - 1 + decimal.Exponent;
    const int exponentDigits =
        std::max(MinExponentDigits,
                 DigitCount(static_cast<std::uint64_t>(exponent10 < 0 ? -exponent10 : exponent10)));
    const int scientificLength = count + (count > 1 ? 1 : 0) + 2 + exponentDigits;
    int fixedLength;
    if (decimal.Exponent >= 0)
        fixedLength = count + decimal.Exponent;
    else if (exponent10 >= 0)
        fixedLength = count + 1;
    else
        fixedLength = count + 1 - exponent10;
    if (fixedLength <= scientificLength) {
        if (decimal.Exponent >= 0) {
            out = WriteDigits(out, decimal.Digits, count);
            for (int i = 0; i < decimal.Exponent; ++i)
                *out++ = '0';
        } else if (exponent10 >= 0) {
            const int whole = exponent10 + 1;
            char* start = out;
            out = WriteDigits(out + 1, decimal.Digits, count);
            // Moves the whole part one place left to open the point.
            for (int i = 0; i < whole; ++i)
                start[i] = start[i + 1];
            start[whole] = '.';
        } else {
            *out++ = '0';
            *out++ = '.';
            for (int i = 0; i < -exponent10 - 1; ++i)
                *out++ = '0';
            out = WriteDigits(out, decimal.Digits, count);
        }
        return out;
    }
    char digits[MaxShortestChars];
    WriteDigits(digits, decimal.Digits, count);
    *out++ = digits[0];
    if (count > 1) {
        *out++ = '.';
        for (int i = 1; i < count; ++i)
            *out++ = digits[i];
    }
    *out++ = 'e';
    *out++ = exponent10 < 0 ? '-' : '+';
    return WriteDigits(out, static_cast<std::uint64_t>(exponent10 < 0 ? -exponent10 : exponent10),
                       exponentDigits);
}

} // namespace

char* WriteShortest(char* out, double value) {
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const int biased = static_cast<int>(bits >> MantissaBits) & ExponentMask;
    const int binary = biased - ExponentBias + MantissaBits; // floor(log2 |value|)
    if (biased == 0 || binary < SmallestBinaryExponent || binary > LargestBinaryExponent) {
        const auto [end, error] = std::to_chars(out, out + MaxShortestChars, value);
        return end;
    }
    if (bits >> 63)
        *out++ = '-';
    const std::uint64_t fraction = bits & MantissaMask;
    const int shift = MantissaBits - binary;
    // A power of two is twice as far from the number below it as from the
    // one above, unless it is the smallest normal number.
    const bool lowerGapHalved = fraction == 0 && biased > 1;
    return WriteDecimal(out, ShortestDecimal(HiddenBit | fraction, shift, lowerGapHalved));
}

void AppendShortest(std::string& output, double value) {
    char text[MaxShortestChars];
    output.append(text, WriteShortest(text, value));
}
