// FormatDMS on any double: the text's shape, its failure outside the
// truncatable range, and the way back through ParseDMSText.
#include "AngleText.h"
#include "FuzzSupport.h"
#include "FuzzTargets.h"

#include <cmath>
#include <limits>

namespace {

// Draws a separator and a double and sorts the angle by size. Non-finite values and those from
// 2^63 up in magnitude must fail with EInvalidOp. The others have their numeric parts checked by
// CheckParts and their text by CheckShape. Below 1e15 the text is also parsed back, bare and
// behind two hemisphere prefixes, and must land close to the angle.
constexpr double TruncationLimit = 0x1p63;
// From here on the degrees are written in scientific notation, whose "E"
// the reader skips like a hemisphere letter.
constexpr double ScientificDegrees = 1e15;
// Seconds are written with two decimals.
constexpr Extended SecondsRounding = 0.005L / SecondsPerDegree;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// [-]digits, possibly with separator and "E" exponent for the degrees.
bool IsNumberPart(std::string_view part, char separator, bool allowScientific) {
    std::size_t i = 0;
    if (i < part.size() && part[i] == '-')
        ++i;
    // Rejects an empty part as well as a lone minus sign.
    if (i == part.size())
        return false;
    for (; i < part.size(); ++i) {
        const char c = part[i];
        // Only the characters are checked here, not their order. A minus is let through again for
        // the degrees because an exponent can carry one.
        if (!IsDigit(c) && !(allowScientific && (c == separator || c == 'E' || c == '-')))
            return false;
    }
    return true;
}

void CheckShape(const std::string& text, char separator) {
    const auto degreeAt = text.find(DegreeMark);
    const auto minuteAt = text.find(MinuteMark);
    // The last character is looked at only after both marks were found, so an empty text does not
    // reach back().
    if (degreeAt == std::string::npos || minuteAt == std::string::npos || minuteAt < degreeAt ||
        text.back() != SecondMark)
        FailProperty("not a DMS text", text);
    const std::string_view all(text);
    const auto degrees = all.substr(0, degreeAt);
    const auto minutes = all.substr(degreeAt + 1, minuteAt - degreeAt - 1);
    // The 2 takes off the minute mark and the closing second mark. With d, m and s as marks,
    // 50d30m36.00s has 12 characters and its minute mark at 5, which leaves 12 - 5 - 2 = 5 for
    // 36.00.
    const auto seconds = all.substr(minuteAt + 1, text.size() - minuteAt - 2);
    if (!IsNumberPart(degrees, separator, true) || !IsNumberPart(minutes, separator, false))
        FailProperty("degrees or minutes malformed", text);
    // Two decimals, at least one integer digit.
    const auto point = seconds.find(separator);
    // A distance of 3 from separator to end means exactly two decimals, and makes the two reads
    // after the separator valid.
    if (point == std::string_view::npos || seconds.size() - point != 3 ||
        !IsNumberPart(seconds.substr(0, point), separator, false) || !IsDigit(seconds[point + 1]) ||
        !IsDigit(seconds[point + 2]))
        FailProperty("seconds malformed", text);
    // Bounds the length only, to a sign and two digits. The value is bounded in CheckParts.
    if (minutes.size() > 3 || (minutes[0] == '-' && minutes.size() == 1))
        FailProperty("minutes out of range", text);
}

void CheckParts(double x) {
    const TDMSParts parts = SplitDegrees(x);
    // Seconds of exactly 60 pass, while minutes stop at 59.
    if (std::fabs(parts.M) > 59 || std::fabs(parts.S) > 60 || parts.D != std::trunc(parts.D) ||
        parts.M != std::trunc(parts.M))
        FailProperty("parts out of range", "");
    for (const double part : {parts.D, parts.M, parts.S}) {
        // For -0.5 the parts must be 0, -30 and 0: the minutes carry the sign, and the zeros must
        // be positive.
        if (part == 0 ? std::signbit(part) : (part < 0) != (x < 0))
            FailProperty("a part without the angle's sign, or -0", "");
    }
}

} // namespace

int FuzzFormatDMS(const std::uint8_t* data, std::size_t size) {
    TFuzzInput input(data, size);
    const char separator = input.TakeSeparator();
    const double x = input.TakeRaw<double>();

    std::string text;
    const auto failure = Attempt([&] { text = FormatDMS(x, separator); });
    // The limit is symmetric, so -2^63 is expected to fail too.
    if (!std::isfinite(x) || std::fabs(x) >= TruncationLimit) {
        if (!failure || failure->Kind != TFailureKind::InvalidOp ||
            failure->Message != EInvalidOp::Message)
            FailProperty("an angle outside the truncatable range did not fail with EInvalidOp",
                         text);
        return 0;
    }
    if (failure)
        FailProperty("FormatDMS failed on a truncatable angle", failure->Message);
    CheckParts(x);
    CheckShape(text, separator);
    if (std::fabs(x) >= ScientificDegrees)
        return 0;

    for (const std::string& written : {text, "N" + text, std::string("E ") + text}) {
        double back = 0;
        if (const auto parseFailure = Attempt([&] { back = ParseDMSText(written, separator); }))
            FailProperty("ParseDMSText rejects what FormatDMS wrote",
                         written + " | " + parseFailure->Message);
        // The seconds' hundredths, then one rounding of the sum to a double.
        const Extended ulp =
            std::nextafter(std::fabs(x), std::numeric_limits<double>::infinity()) - std::fabs(x);
        // Half a hundredth of a second is 0.005 / 3600, about 1.39e-6 degrees, and decides for
        // small angles. Just below 1e15 one ulp is 0.125 and outweighs it.
        const Extended tolerance = SecondsRounding * (1 + 1e-12L) + ulp;
        // Written as a negated comparison so that a NaN read back fails as well.
        if (!(std::fabs(static_cast<Extended>(back) - x) <= tolerance))
            FailProperty("the DMS text reads back too far from the angle", written);
    }
    return 0;
}
