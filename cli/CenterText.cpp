#include "CenterText.h"

#include "AngleText.h"
#include "NumberText.h"
#include "TGeoMath.h"

namespace {

constexpr std::string_view Utf8DegreeMark = "\xC2\xB0";
constexpr char TokenSeparator = '|';
constexpr int DecimalFieldPrecision = 15;
constexpr int DecimalFieldDecimals = 8;

void ReplaceFirst(std::string& text, std::string_view mark) {
    const auto at = text.find(mark);
    if (at != std::string::npos)
        text.replace(at, mark.size(), 1, TokenSeparator);
}

} // namespace

bool IsDMSCenterText(std::string_view field) {
    return field.find_first_of("'\"") != std::string_view::npos ||
           field.find(Utf8DegreeMark) != std::string_view::npos;
}

std::string DMSCenterToDecimal(std::string_view field, char letter, char decimalSeparator) {
    // Each mark is replaced once, the first of its kind, as the window does:
    // a second mark of the same kind stays in its part and fails there.
    std::string text(field);
    ReplaceFirst(text, std::string_view(&MinuteMark, 1));
    ReplaceFirst(text, std::string_view(&SecondMark, 1));
    ReplaceFirst(text, Utf8DegreeMark);
    std::string degrees = ExtractToken(text, TokenSeparator, 1);
    const std::string minutes = ExtractToken(text, TokenSeparator, 2);
    const std::string seconds = ExtractToken(text, TokenSeparator, 3);
    if (const auto at = degrees.find(letter); at != std::string::npos)
        degrees.erase(at, 1);

    const Extended d = ParseNumber(degrees, decimalSeparator);
    const Extended m = ParseNumber(minutes, decimalSeparator);
    const Extended s = ParseNumber(seconds, decimalSeparator);
    const Extended x = (d + m / MinutesPerDegree) + s / SecondsPerDegree;
    return FormatFixed(x, DecimalFieldPrecision, DecimalFieldDecimals, decimalSeparator);
}
