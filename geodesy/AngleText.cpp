#include "AngleText.h"

#include "DMSWriter.h"
#include "Errors.h"
#include "NumberText.h"

#include <cmath>
#include <cstdint>

namespace {

constexpr Extended TruncationLimit = 0x1p63L;

constexpr int GeneralPrecision = 15;
constexpr int SecondsPrecision = 10;
constexpr int SecondsDecimals = 2;

// Truncation goes through a signed 64-bit integer, whose range (and the
// failure of NaN and infinities) it inherits; -2^63 fails as well.
double TruncateToWhole(Extended x) {
    if (!(x > -TruncationLimit && x < TruncationLimit))
        throw EInvalidOp();
    // Below 2^63 the exponent is negative; magnitudes below 1 shift out
    // entirely. An integer zero becomes +0, so no part ever reads "-0".
    const TExtendedParts parts = DecomposeExtended(x);
    const int shift = -parts.Exponent;
    const auto magnitude =
        shift < 64 ? static_cast<std::int64_t>(parts.Significand >> shift) : std::int64_t{0};
    return static_cast<double>(parts.Negative ? -magnitude : magnitude);
}

bool IsHemisphereLetter(char c) {
    return c >= 'A' && c <= 'Z';
}

} // namespace

TDMSParts SplitDegrees(Extended x) {
    const double d = TruncateToWhole(x);
    // With D and M held as doubles, x - D and the products by 60 are exact in
    // the extended format for any double x; plain doubles would round 0.7's
    // minutes up to 42.
    const Extended minutes = (x - d) * MinutesPerDegree;
    const double m = TruncateToWhole(minutes);
    double s = RoundToDouble((minutes - m) * SecondsPerMinute);
    if (s == 0)
        s = 0; // -0 would otherwise survive from a negative x with exact minutes
    return {d, m, s};
}

std::string FormatDMS(double x, char decimalSeparator) {
    TDMSText text;
    if (TryWriteDMS(x, 0, decimalSeparator, text))
        return text.String();
    return FormatDMSReference(x, decimalSeparator);
}

std::string FormatDMSReference(double x, char decimalSeparator) {
    const TDMSParts parts = SplitDegrees(x);
    std::string text = FormatGeneral(parts.D, GeneralPrecision, decimalSeparator);
    text += DegreeMark;
    text += FormatGeneral(parts.M, GeneralPrecision, decimalSeparator);
    text += MinuteMark;
    text += FormatFixed(parts.S, SecondsPrecision, SecondsDecimals, decimalSeparator);
    text += SecondMark;
    return text;
}

double ParseDMSText(std::string_view text, char decimalSeparator) {
    std::string accumulator;
    std::string degrees;
    std::string minutes;
    std::string seconds;
    for (const char c : text) {
        if (c == ' ' || IsHemisphereLetter(c))
            continue;
        if (c == DegreeMark)
            degrees = std::move(accumulator);
        else if (c == MinuteMark)
            minutes = std::move(accumulator);
        else if (c == SecondMark)
            seconds = std::move(accumulator);
        else {
            accumulator += c;
            continue;
        }
        accumulator.clear();
    }
    // In this order, so the message quotes the first part that fails.
    const Extended d = ParseNumber(degrees, decimalSeparator);
    const Extended m = ParseNumber(minutes, decimalSeparator);
    const Extended s = ParseNumber(seconds, decimalSeparator);
    const Extended sum = (d + m / MinutesPerDegree) + s / SecondsPerDegree;
    // Parts near the extended maximum can overflow the sum itself.
    if (std::isinf(sum))
        throw EOverflow();
    return RoundToDouble(sum);
}
