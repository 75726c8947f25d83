#include "CenterText.h"

#include "AngleText.h"
#include "InputError.h"
#include "NumberText.h"
#include "TGeoMath.h"

namespace {

constexpr std::string_view Utf8DegreeMark = "\xC2\xB0";
constexpr char TokenSeparator = '|';
constexpr int DecimalFieldPrecision = 15;
constexpr int DecimalFieldDecimals = 8;
// Degrees, minutes and seconds: what follows the third mark is no part of the angle.
constexpr std::size_t AngleParts = 3;

void ReplaceFirst(std::string& text, std::string_view mark) {
    const auto at = text.find(mark);
    if (at != std::string::npos)
        text.replace(at, mark.size(), 1, TokenSeparator);
}

bool IsHemisphereLetter(char c) {
    return c == 'N' || c == 'S' || c == 'E' || c == 'W';
}

// What stands after the third separator; empty when there are fewer.
std::string_view AfterAngle(std::string_view text) {
    std::size_t at = 0;
    for (std::size_t part = 0; part < AngleParts; ++part) {
        at = text.find(TokenSeparator, at);
        if (at == std::string_view::npos)
            return {};
        ++at;
    }
    return text.substr(at);
}

} // namespace

bool IsDMSCenterText(std::string_view field) {
    return field.find_first_of("'\"") != std::string_view::npos ||
           field.find(Utf8DegreeMark) != std::string_view::npos;
}

std::string DMSCenterToDecimal(std::string_view field, const TCenterAxis& axis,
                               char decimalSeparator) {
    // A first letter other than the positive one is taken off here; the
    // positive one stays for the window's own rule below, so every text the
    // window reads reads the same.
    std::string_view body = field;
    char hemisphere = 0;
    if (!body.empty() && IsHemisphereLetter(body.front()) && body.front() != axis.Positive) {
        hemisphere = body.front();
        body.remove_prefix(1);
    }

    // Each mark is replaced once, the first of its kind, as the window does:
    // a second mark of the same kind stays in its part and fails there.
    std::string text(body);
    ReplaceFirst(text, std::string_view(&MinuteMark, 1));
    ReplaceFirst(text, std::string_view(&SecondMark, 1));
    ReplaceFirst(text, Utf8DegreeMark);
    // The window drops whatever follows the third mark; a reader of the tool
    // means something by it, so it is a letter that counts or an error.
    if (const std::string_view tail = AfterAngle(text); !tail.empty()) {
        if (tail.size() != 1 || !IsHemisphereLetter(tail.front()))
            throw TextAfterLastMark(field);
        if (hemisphere != 0 || field.front() == axis.Positive)
            throw TwoHemispheres(field);
        hemisphere = tail.front();
        text.pop_back();
    }
    if (hemisphere != 0 && hemisphere != axis.Positive && hemisphere != axis.Negative)
        throw WrongHemisphere(field, hemisphere, axis.Name);

    std::string degrees = ExtractToken(text, TokenSeparator, 1);
    const std::string minutes = ExtractToken(text, TokenSeparator, 2);
    const std::string seconds = ExtractToken(text, TokenSeparator, 3);
    if (const auto at = degrees.find(axis.Positive); at != std::string::npos)
        degrees.erase(at, 1);

    const Extended d = ParseNumber(degrees, decimalSeparator);
    const Extended m = ParseNumber(minutes, decimalSeparator);
    const Extended s = ParseNumber(seconds, decimalSeparator);
    const Extended x = (d + m / MinutesPerDegree) + s / SecondsPerDegree;
    const Extended signedX = hemisphere == axis.Negative ? -x : x;
    return FormatFixed(signedX, DecimalFieldPrecision, DecimalFieldDecimals, decimalSeparator);
}
