#include "ShortestText.h"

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

// For each binary exponent of the path, the power of ten that scales its
// numbers to 17 or 18 digits, times 2^64 over the 2^(52 - binary + 2) that
// divides four times the mantissa: the scaled value, its halfway points and
// their quotients then come out in the high word of one product and their
// remainders in the low word, with no shifts. 10^scale holds 2^scale, which
// covers the exponents below -10, where the factor of two is a divisor.
struct TScaling {
    TWide Power;
    int Scale;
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
        const int up = WordBits - (MantissaBits - binary + 2);
        const TWide scaled = up >= 0 ? power << up : power >> -up;
        if (up < 0 && scaled << -up != power)
            throw "a scaling is not whole"; // stops the constant evaluation
        scalings[static_cast<std::size_t>(i)] = {scaled, scale};
    }
    return scalings;
}
constexpr std::array<TScaling, ScalingCount> Scalings = MakeScalings();

// 1233 / 2^12 is just above log10 2, so the estimate is the count or one less.
constexpr int Log10Of2Over4096 = 1233;
constexpr int Log10Of2Over4096Shift = 12;

int DigitCount(std::uint64_t n) {
    const int bits = std::bit_width(n | 1);
    const int estimate = (bits * Log10Of2Over4096) >> Log10Of2Over4096Shift;
    return estimate +
           (estimate < 20 && n >= PowersOfTen[static_cast<std::size_t>(estimate)] ? 1 : 0);
}

constexpr int WordChars = 8;

void StoreWord(char* out, std::uint64_t word) {
    static_assert(std::endian::native == std::endian::little, "digits are stored low byte first");
    std::memcpy(out, &word, sizeof word);
}

// Eight digits, zeros in front, as the eight characters of one word, first
// character in the low byte: the number is split into two halves of four
// digits, each half into two pairs, each pair into its two digits, every
// split done on all lanes of one 64-bit word by multiplying with a
// reciprocal. n / 100 == (n * 10486) >> 20 for n < 10^4, and n / 10
// == (n * 103) >> 10 for n < 100; the lanes are wide enough that no
// product reaches the next.
[[gnu::always_inline]] inline std::uint64_t EightDigits(std::uint32_t n) {
    constexpr std::uint32_t TenThousand = 10000;
    constexpr std::uint64_t Hundredth = 10486, HundredthShift = 20;
    constexpr std::uint64_t Tenth = 103, TenthShift = 10;
    constexpr std::uint64_t HundredsMask = 0x0000007F0000007F;
    constexpr std::uint64_t TensMask = 0x000F000F000F000F;
    constexpr std::uint64_t AsciiZeros = 0x3030303030303030;
    const std::uint64_t halves = (n / TenThousand) | (std::uint64_t{n % TenThousand} << 32);
    const std::uint64_t hundreds = ((halves * Hundredth) >> HundredthShift) & HundredsMask;
    const std::uint64_t pairs = hundreds | ((halves - 100 * hundreds) << 16);
    const std::uint64_t tens = ((pairs * Tenth) >> TenthShift) & TensMask;
    return (tens | ((pairs - 10 * tens) << 8)) + AsciiZeros;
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
    std::uint64_t Digits; // without trailing zeros
    int Exponent;         // of the last digit
};

// The shortest decimal that reads back as m * 2^(binary - 52), the one nearest to
// it where several are as short, a tie to the even one.
TDecimal ShortestDecimal(std::uint64_t m, int binary, bool lowerGapHalved) {
    const TScaling& scaling = Scalings[static_cast<std::size_t>(binary - SmallestBinaryExponent)];
    const TWide power = scaling.Power;
    const int scale = scaling.Scale;
    // Four times the value and its halfway points, so that all are whole.
    const TWide value = TWide{4 * m} * power;
    const TWide low = value - (lowerGapHalved ? power : 2 * power);
    const TWide high = value + 2 * power;
    const auto quotient = [](TWide n) { return static_cast<std::uint64_t>(n >> WordBits); };
    const auto remainder = [](TWide n) { return static_cast<std::uint64_t>(n); };
    // A halfway point reads back as the even one of its two neighbours.
    const bool inclusive = m % 2 == 0;
    std::uint64_t first = quotient(low);
    if (remainder(low) != 0 || !inclusive)
        ++first;
    std::uint64_t last = quotient(high);
    if (remainder(high) == 0 && !inclusive)
        --last;
    // The value itself loses the same digits, the last one kept apart and
    // the ones below it folded into `sticky`, to round it where several
    // shortest texts read back alike. The interval is under 111 units wide
    // here, so this runs at most three times.
    std::uint64_t nearest = quotient(value);
    const std::uint64_t rest = remainder(value);
    bool sticky = rest != 0;
    std::uint64_t lastDropped = 0;
    int dropped = 0;
    while (first < last) {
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
    // One number left: it loses a digit exactly when that digit is a zero.
    if (first == last) {
        dropped += StripZeros(first);
        return {first, dropped - scale};
    }
    // What was dropped against half a unit of the last kept digit.
    int versusHalf;
    if (dropped == 0) {
        const std::uint64_t half = std::uint64_t{1} << (WordBits - 1);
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
// scientific, else scientific. The numbers of this path lie between 10^-5
// and 10^16, so an exponent always takes two digits, a fixed number's
// whole part at most 16 and its zeros after the point or at the end at
// most 5.
char* WriteDecimal(char* out, TDecimal decimal) {
    const int count = DigitCount(decimal.Digits);
    const int exponent10 = count - 1 + decimal.Exponent;
    const int scientificLength = count + (count > 1 ? 1 : 0) + 2 + MinExponentDigits;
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
            std::memcpy(out, "00000000", WordChars);
            return out + decimal.Exponent;
        }
        if (exponent10 >= 0) {
            // The fraction, at most 16 digits, moves one place on to open
            // the point.
            constexpr std::size_t FractionChars = 2 * WordChars;
            const int whole = exponent10 + 1;
            WriteDigits(out, decimal.Digits, count);
            char fraction[FractionChars];
            std::memcpy(fraction, out + whole, FractionChars);
            std::memcpy(out + whole + 1, fraction, FractionChars);
            out[whole] = '.';
            return out + count + 1;
        }
        std::memcpy(out, "0.000000", WordChars);
        return WriteDigits(out + 1 - exponent10, decimal.Digits, count);
    }
    WriteDigits(out + 1, decimal.Digits, count);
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

} // namespace

char* WriteShortest(char* out, double value) {
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const int biased = static_cast<int>(bits >> MantissaBits) & ExponentMask;
    const int binary = biased - ExponentBias + MantissaBits; // floor(log2 |value|)
    if (biased == 0 || binary < SmallestBinaryExponent || binary > LargestBinaryExponent) {
        const auto [end, error] = std::to_chars(out, out + MaxShortestChars, value);
        return end;
    }
    // The sign is as likely either way: written always, kept or not.
    *out = '-';
    out += bits >> 63;
    const std::uint64_t fraction = bits & MantissaMask;
    // A power of two is twice as far from the number below it as from the
    // one above, unless it is the smallest normal number.
    const bool lowerGapHalved = fraction == 0 && biased > 1;
    return WriteDecimal(out, ShortestDecimal(HiddenBit | fraction, binary, lowerGapHalved));
}

void AppendShortest(std::string& output, double value) {
    char text[MaxShortestChars];
    output.append(text, WriteShortest(text, value));
}
