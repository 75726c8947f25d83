#include "DMSWriter.h"

#include "AngleText.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

using UInt128 = unsigned __int128;

// Far below 10^15, where the degrees turn to scientific notation; the whole
// seconds then fit 64 bits and the exponent k below is at least 23.
constexpr double IntegerDegreesLimit = 1e9;
// Any bound this large spans several hundredths of a second: no text is certain.
constexpr double LargestBound = 1e-3;

// The text of the seconds follows their exact value t except within this
// distance of a point where the hundredths round the other way: there the
// rounding of t to a double (at most 3.6e-15 below 64) and the 18-digit step
// (at most 5e-17 for seconds below 100) decide.
constexpr double SecondsMargin = 1e-12;

constexpr int HundredthsPerSecond = 100;
constexpr int DoubleFractionBits = 52;
constexpr int DoubleExponentBias = 1075; // bias plus the fraction bits
// With k beyond this the angle is below 2^-47 degrees (3e-11 s): only the
// zero text can be certain, and telling it needs no exact digits.
constexpr int LargestShift = 100;

constexpr double SecondsPerHundredth = 0.01;
constexpr double HalfHundredth = 0.005; // seconds: below it they write "0.00"
constexpr int DoubleExponentOffset = 1023;

// n / 2^k for n < 2^k, to a relative 2^-52 (the results are only compared
// with margins of 10^-12 s): the top 64 bits of n times a power of two built
// from its bits, which spares the library's 128-bit conversion and ldexp.
double Fraction(UInt128 n, int k) {
    constexpr int KeptBits = 64;
    const int dropped = k > KeptBits ? k - KeptBits : 0;
    const double scale = std::bit_cast<double>(
        static_cast<std::uint64_t>(DoubleExponentOffset - (k - dropped)) << DoubleFractionBits);
    return static_cast<double>(static_cast<std::uint64_t>(n >> dropped)) * scale;
}

char* WriteUnsigned(char* out, std::uint64_t n) {
    char reversed[20];
    int count = 0;
    do {
        reversed[count++] = static_cast<char>('0' + n % 10);
        n /= 10;
    } while (n != 0);
    while (count > 0)
        *out++ = reversed[--count];
    return out;
}

// A zero part shows no sign; every other part of a negative angle carries one.
char* WritePart(char* out, bool negative, std::uint64_t n) {
    if (negative && n != 0)
        *out++ = '-';
    return WriteUnsigned(out, n);
}

// The parts FormatDMS writes for every double within `bound` of x, or false
// when they are not one and the same for all of them.
struct TCertainParts {
    std::uint64_t Degrees = 0;
    std::uint64_t Minutes = 0;
    std::uint64_t Hundredths = 0;
};

// Inlined into both callers: the window's texts run through it eight times a line.
[[gnu::always_inline]] inline bool TryCertainParts(double x, double bound, TCertainParts& parts) {
    const double magnitude = std::fabs(x);
    if (!(magnitude < IntegerDegreesLimit) || !(bound >= 0 && bound < LargestBound))
        return false;
    const double boundSeconds = bound * SecondsPerDegree;

    // |x| = a * 2^-k exactly; below 10^9 < 2^30, k is at least 23.
    std::uint64_t bits = 0;
    std::memcpy(&bits, &magnitude, sizeof bits);
    const int biased = static_cast<int>(bits >> DoubleFractionBits);
    std::uint64_t a = bits & ((std::uint64_t{1} << DoubleFractionBits) - 1);
    if (biased != 0)
        a |= std::uint64_t{1} << DoubleFractionBits;
    const int k = DoubleExponentBias - (biased != 0 ? biased : 1);

    std::uint64_t degrees = 0;
    std::uint64_t minutes = 0;
    std::uint64_t hundredths = 0;
    double seconds = 0;    // within the minute, to double precision
    double toRounding = 0; // seconds from t to the nearest point where the hundredths change
    if (k > LargestShift) {
        seconds = magnitude * SecondsPerDegree;
        toRounding = HalfHundredth - seconds;
    } else {
        // The angle in seconds is a*3600 / 2^k: its whole part gives degrees,
        // minutes and whole seconds exactly as the truncating split does.
        const UInt128 scaled = static_cast<UInt128>(a) * SecondsPerDegree;
        const UInt128 mask = (static_cast<UInt128>(1) << k) - 1;
        const auto wholeSeconds = static_cast<std::uint64_t>(scaled >> k);
        const UInt128 fraction = scaled & mask;
        degrees = wholeSeconds / SecondsPerDegree;
        minutes = wholeSeconds / SecondsPerMinute % MinutesPerDegree;
        const std::uint64_t secondsWhole = wholeSeconds % SecondsPerMinute;
        const UInt128 hundredthsScaled = fraction * HundredthsPerSecond;
        hundredths =
            secondsWhole * HundredthsPerSecond + static_cast<std::uint64_t>(hundredthsScaled >> k);
        const UInt128 rest = hundredthsScaled & mask;
        const UInt128 half = static_cast<UInt128>(1) << (k - 1);
        // Half away from zero: exactly half a hundredth rounds up, as it does
        // in the seconds' text; such a t has no margin and is refused below.
        const bool up = rest >= half;
        if (up)
            ++hundredths;
        toRounding = Fraction(up ? rest - half : half - rest, k) * SecondsPerHundredth;
        seconds = static_cast<double>(secondsWhole) + Fraction(fraction, k);
    }

    if (!(toRounding > boundSeconds + SecondsMargin))
        return false;
    const bool zeroText = degrees == 0 && minutes == 0 && hundredths == 0;
    // Unless the whole interval writes the zero text, which has no signs, it
    // must stay inside the minute (and so on one side of zero).
    if (!zeroText && bound != 0 &&
        !(seconds > boundSeconds + SecondsMargin &&
          seconds + boundSeconds + SecondsMargin < SecondsPerMinute))
        return false;

    parts = {degrees, minutes, hundredths};
    return true;
}

} // namespace

namespace {

// A test in plain double arithmetic that implies TryCertainParts' for the
// angles of corners, within a turn, and rejects too much only within a
// nanosecond of a change of text: a corner whose text is never written
// needs no exact digits. There the angle in seconds is below 2^21, so its
// double lies within 2^-32 s (2.3e-10) of the exact product and the
// hundredths' double within another 1.5e-10 s; the subtractions are exact,
// and a quotient by 60 that truncates to the wrong minute leaves the
// seconds outside the minute, which fails. Passing it with this margin
// keeps the exact distances past the bound and SecondsMargin.
bool IsPlainlyCertain(double x, double bound) {
    constexpr double LargestPlain = 360; // degrees
    constexpr double PlainMargin = 1e-9; // seconds, over both roundings
    constexpr double Half = 0.5;
    constexpr double MinutesPerSecond = 1.0 / SecondsPerMinute;
    const double magnitude = std::fabs(x);
    if (!(magnitude <= LargestPlain && bound >= 0 && bound < LargestBound))
        return false;
    const double slack = bound * SecondsPerDegree + SecondsMargin + PlainMargin;
    const double seconds = magnitude * SecondsPerDegree;
    const double hundredths = seconds * HundredthsPerSecond;
    const auto wholeHundredths = static_cast<std::int64_t>(hundredths);
    const double toRounding =
        std::fabs(hundredths - static_cast<double>(wholeHundredths) - Half) * SecondsPerHundredth;
    const auto wholeMinutes = static_cast<std::int64_t>(seconds * MinutesPerSecond);
    const double inMinute = seconds - static_cast<double>(wholeMinutes * SecondsPerMinute);
    return toRounding > slack && inMinute > slack && inMinute + slack < SecondsPerMinute;
}

} // namespace

bool IsDMSCertain(double x, double bound) {
    if (IsPlainlyCertain(x, bound))
        return true;
    TCertainParts parts;
    return TryCertainParts(x, bound, parts);
}

bool TryWriteDMS(double x, double bound, char decimalSeparator, TDMSText& text) {
    TCertainParts parts;
    if (!TryCertainParts(x, bound, parts))
        return false;
    const std::uint64_t degrees = parts.Degrees;
    const std::uint64_t minutes = parts.Minutes;
    const std::uint64_t hundredths = parts.Hundredths;
    const bool negative = x < 0;
    char* const start = text.Chars + text.Length;
    char* out = WritePart(start, negative, degrees);
    *out++ = DegreeMark;
    out = WritePart(out, negative, minutes);
    *out++ = MinuteMark;
    // The sign belongs to the rounded seconds as a whole: "-0.50".
    if (negative && hundredths != 0)
        *out++ = '-';
    out = WriteUnsigned(out, hundredths / HundredthsPerSecond);
    *out++ = decimalSeparator;
    *out++ = static_cast<char>('0' + hundredths / 10 % 10);
    *out++ = static_cast<char>('0' + hundredths % 10);
    *out++ = SecondMark;
    text.Length = static_cast<std::size_t>(out - text.Chars);
    return true;
}
