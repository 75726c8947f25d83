// Keeping the three notations of each center axis in step: D/M/S fields,
// DMS text and decimal degrees. The field texts are the whole state.
//
// An update rewrites the other notations of its axis, whose change handlers
// would rewrite the first one again. Four things end such an echo:
// 1. The focus guards (FieldsChange, DecimalChange, DMSTextChange): an
//    update runs only while no field of another notation of its axis has the
//    focus. The field typed into has it, so every echo of typing stops one
//    level down. Test: FakeWindow.ChangeEventsOfWritesInsideAnUpdateStopAtTheirGuards.
// 2. No event for an unchanged text: the toolkit raises nothing for a write
//    of the text a field holds, so a chain whose texts have settled ends
//    (TFormToolkit::SetText). Tests: ToolkitContract.SetTextOfTheTextHeldRaisesNothing,
//    ToolkitContract.TypingOverASelectionOfTheSameCharacterRaisesNoChange.
// 3. The per-axis decimal-update flag (m_decimalUpdateRunning): a decimal
//    update does not run again inside itself. Only a field left holding a
//    pasted non-whole value starts such a chain, each step pushing the
//    degrees one further. Test: FakeWindow.PastedFractionalMinutesChainEndsAfterFewWrites.
// 4. The nesting cap (MaxUpdateDepth): a backstop that bounds the depth of
//    any chain the three rules above would miss.
//    Test: EchoStop.NestingCapEndsAChainThatNoOtherRuleEnds.

#include "Unit1.h"

#include "AngleText.h"
#include "Errors.h"
#include "NumberText.h"
#include "TGeoMath.h"

#include <charconv>
#include <cmath>

struct TForm1::TAxis {
    int Index; // 0 latitude, 1 longitude
    TControlId Grad, Min, Sec, DMSText, Decimal;
    char Letter;
};

const TForm1::TAxis TForm1::LatAxis = {0,
                                       TControlId::RzNumericEdit_LatGrad,
                                       TControlId::RzNumericEdit_LatMin,
                                       TControlId::RzNumericEdit_LatSec,
                                       TControlId::RzEdit_CPLat_,
                                       TControlId::RzEdit_DecLat,
                                       'N'};
const TForm1::TAxis TForm1::LonAxis = {1,
                                       TControlId::RzNumericEdit_LongGrad,
                                       TControlId::RzNumericEdit_LongMin,
                                       TControlId::RzNumericEdit_LongSec,
                                       TControlId::RzEdit_CPLon_,
                                       TControlId::RzEdit_DecLon,
                                       'E'};

namespace {

constexpr char TokenSeparator = '|';
constexpr char Backspace = '\b';

// Typed input never nests updates this deep; only a runaway chain does.
constexpr int MaxUpdateDepth = 64;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Characters a user may reach for to separate the fraction: all of them become
// the locale's separator, so a minus cannot be typed into a decimal field.
bool BecomesDecimalSeparator(char c) {
    switch (c) {
    case ' ':
    case '"':
    case ',':
    case '-':
    case '.':
    case '/':
    case ':':
    case ';':
    case '<':
    case '=':
    case '>':
    case '?':
    case '[':
    case '\\':
    case ']':
        return true;
    default:
        return false;
    }
}

void ReplaceFirst(std::string& text, char from, char to) {
    const auto at = text.find(from);
    if (at != std::string::npos)
        text[at] = to;
}

// The decimal-degree and seconds texts: 15 significant digits, 8 decimals.
constexpr int DecimalTextPrecision = 15;
constexpr int DecimalTextDecimals = 8;
// Pattern "00.00" of the seconds in the DMS text; the value is below 60 by
// construction, so 18 significant digits always reach the second decimal.
constexpr int SecondsPatternPrecision = 18;
constexpr int SecondsPatternDecimals = 2;

std::string DecimalText(Extended x, char decimalSeparator) {
    return FormatFixed(x, DecimalTextPrecision, DecimalTextDecimals, decimalSeparator);
}

std::string PadToTwoDigits(std::string text) {
    const std::size_t digitsStart = (!text.empty() && text.front() == '-') ? 1 : 0;
    std::size_t digitsEnd = digitsStart;
    while (digitsEnd < text.size() && IsDigit(text[digitsEnd]))
        ++digitsEnd;
    if (digitsEnd - digitsStart < 2)
        text.insert(digitsStart, "0");
    return text;
}

// Pattern "00": every digit of the whole number, rounded half away from zero
// (degrees reach 19 digits, beyond any significant-digit format).
std::string WholePattern(Extended x) {
    const Extended rounded = std::round(x);
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, rounded, std::chars_format::fixed, 0);
    std::string text(buffer, result.ptr);
    if (text == "-0")
        text = "0";
    return PadToTwoDigits(std::move(text));
}

std::string SecondsPattern(Extended s, char decimalSeparator) {
    return PadToTwoDigits(
        FormatFixed(s, SecondsPatternPrecision, SecondsPatternDecimals, decimalSeparator));
}

// The angle of whole degrees, minutes and seconds, in the extended format.
// Parts near the extended maximum overflow the sum, which is then no angle.
Extended DegreesFromParts(Extended d, Extended m, Extended s) {
    const Extended x = (d + m / MinutesPerDegree) + s / SecondsPerDegree;
    if (std::isinf(x))
        throw EOverflow();
    return x;
}

class TDepthScope {
public:
    explicit TDepthScope(int& depth) : m_depth(depth) { ++m_depth; }
    ~TDepthScope() { --m_depth; }
    TDepthScope(const TDepthScope&) = delete;
    TDepthScope& operator=(const TDepthScope&) = delete;

private:
    int& m_depth;
};

class TFlagScope {
public:
    explicit TFlagScope(bool& flag) : m_flag(flag) { m_flag = true; }
    ~TFlagScope() { m_flag = false; }
    TFlagScope(const TFlagScope&) = delete;
    TFlagScope& operator=(const TFlagScope&) = delete;

private:
    bool& m_flag;
};

} // namespace

char TForm1::DegreeKey(char key) const {
    return IsDigit(key) ? key : 0;
}

char TForm1::SecondsKey(char key) const {
    if (key == ',' || key == '.')
        key = m_separators.Decimal;
    return (key == Backspace || IsDigit(key) || key == m_separators.Decimal) ? key : 0;
}

char TForm1::FilterDecimalKey(char key) const {
    if (BecomesDecimalSeparator(key))
        return m_separators.Decimal;
    const auto code = static_cast<unsigned char>(key);
    if ((code >= 1 && code <= 31) || IsDigit(key) || key == m_separators.Decimal)
        return key;
    return 0;
}

char TForm1::RzNumericEdit_LatGradKeyPress(char key) const {
    return DegreeKey(key);
}
char TForm1::RzNumericEdit_LatMinKeyPress(char key) const {
    return DegreeKey(key);
}
char TForm1::RzNumericEdit_LatSecKeyPress(char key) const {
    return SecondsKey(key);
}
char TForm1::RzNumericEdit_LongGradKeyPress(char key) const {
    return DegreeKey(key);
}
char TForm1::RzNumericEdit_LongMinKeyPress(char key) const {
    return DegreeKey(key);
}
char TForm1::RzNumericEdit_LongSecKeyPress(char key) const {
    return SecondsKey(key);
}
char TForm1::RzEdit_DecLatKeyPress(char key) const {
    return FilterDecimalKey(key);
}
char TForm1::RzEdit_DecLonKeyPress(char key) const {
    return FilterDecimalKey(key);
}

void TForm1::RzNumericEdit_LatGradChange() {
    FieldsChange(LatAxis);
}
void TForm1::RzNumericEdit_LatMinChange() {
    FieldsChange(LatAxis);
}
void TForm1::RzNumericEdit_LatSecChange() {
    FieldsChange(LatAxis);
}
void TForm1::RzNumericEdit_LongGradChange() {
    FieldsChange(LonAxis);
}
void TForm1::RzNumericEdit_LongMinChange() {
    FieldsChange(LonAxis);
}
void TForm1::RzNumericEdit_LongSecChange() {
    FieldsChange(LonAxis);
}
void TForm1::RzEdit_CPLat_Change() {
    DMSTextChange(LatAxis);
}
void TForm1::RzEdit_CPLon_Change() {
    DMSTextChange(LonAxis);
}
void TForm1::RzEdit_DecLatChange() {
    DecimalChange(LatAxis);
}
void TForm1::RzEdit_DecLonChange() {
    DecimalChange(LonAxis);
}

void TForm1::UpdateLatFromFields() {
    UpdateFromFields(LatAxis);
}
void TForm1::UpdateLonFromFields() {
    UpdateFromFields(LonAxis);
}
void TForm1::UpdateLatFromDecimal() {
    UpdateFromDecimal(LatAxis);
}
void TForm1::UpdateLonFromDecimal() {
    UpdateFromDecimal(LonAxis);
}

// The echo guards: an update runs only while no field of another notation of
// its axis has the focus; the field being typed into always has it.
void TForm1::FieldsChange(const TAxis& axis) {
    if (m_toolkit.Focused(axis.Decimal) || m_toolkit.Focused(axis.DMSText))
        return;
    UpdateFromFields(axis);
}

void TForm1::DecimalChange(const TAxis& axis) {
    if (m_toolkit.Focused(axis.Grad) || m_toolkit.Focused(axis.Min) ||
        m_toolkit.Focused(axis.Sec) || m_toolkit.Focused(axis.DMSText))
        return;
    UpdateFromDecimal(axis);
}

void TForm1::DMSTextChange(const TAxis& axis) {
    if (m_toolkit.Focused(axis.Grad) || m_toolkit.Focused(axis.Min) ||
        m_toolkit.Focused(axis.Sec) || m_toolkit.Focused(axis.Decimal))
        return;
    ReadDMSText(axis);
}

void TForm1::UpdateFromFields(const TAxis& axis) {
    if (m_updateDepth >= MaxUpdateDepth)
        return;
    TDepthScope depth(m_updateDepth);
    const char sep = m_separators.Decimal;

    const Extended d = Value(axis.Grad);
    const Extended m = Value(axis.Min);
    const Extended s = ParseNumber(m_toolkit.Text(axis.Sec), sep);
    m_toolkit.SetText(axis.Decimal, DecimalText(DegreesFromParts(d, m, s), sep));

    // Joined as the fields stand after the write above: no padding, no rounding.
    m_toolkit.SetText(axis.DMSText, std::string(1, axis.Letter) + m_toolkit.Text(axis.Grad) +
                                        DegreeMark + m_toolkit.Text(axis.Min) + MinuteMark +
                                        m_toolkit.Text(axis.Sec) + SecondMark);
}

void TForm1::UpdateFromDecimal(const TAxis& axis) {
    // A decimal update never reaches itself again by typed input: its writes stop
    // at their guards. Only a field left with a pasted non-whole value, whose
    // reformatting changes the angle, starts a chain in which each decimal
    // update pushes the degrees one step further. Skipping the nested one ends
    // that chain with the notations agreeing on the reformatted angle.
    if (m_decimalUpdateRunning[axis.Index] || m_updateDepth >= MaxUpdateDepth)
        return;
    TFlagScope running(m_decimalUpdateRunning[axis.Index]);
    TDepthScope depth(m_updateDepth);
    const char sep = m_separators.Decimal;

    const TDMSParts parts = SplitDegrees(ParseNumber(m_toolkit.Text(axis.Decimal), sep));
    SetValue(axis.Grad, parts.D);
    SetValue(axis.Min, parts.M);
    m_toolkit.SetText(axis.Sec, DecimalText(parts.S, sep));
    m_toolkit.SetText(axis.DMSText, std::string(1, axis.Letter) + WholePattern(parts.D) +
                                        DegreeMark + WholePattern(parts.M) + MinuteMark +
                                        SecondsPattern(parts.S, sep) + SecondMark);
}

void TForm1::ReadDMSText(const TAxis& axis) {
    if (m_updateDepth >= MaxUpdateDepth)
        return;
    TDepthScope depth(m_updateDepth);
    const char sep = m_separators.Decimal;

    // The three marks act as interchangeable separators, in any order.
    std::string text = m_toolkit.Text(axis.DMSText);
    ReplaceFirst(text, MinuteMark, TokenSeparator);
    ReplaceFirst(text, SecondMark, TokenSeparator);
    ReplaceFirst(text, DegreeMark, TokenSeparator);
    std::string degrees = ExtractToken(text, TokenSeparator, 1);
    const std::string minutes = ExtractToken(text, TokenSeparator, 2);
    const std::string seconds = ExtractToken(text, TokenSeparator, 3);
    const auto letter = degrees.find(axis.Letter);
    if (letter != std::string::npos)
        degrees.erase(letter, 1);

    m_toolkit.SetText(axis.Grad, degrees);
    m_toolkit.SetText(axis.Min, minutes);
    m_toolkit.SetText(axis.Sec, seconds);

    const Extended d = ParseNumber(degrees, sep);
    const Extended m = ParseNumber(minutes, sep);
    const Extended s = ParseNumber(seconds, sep);
    m_toolkit.SetText(axis.Decimal, DecimalText(DegreesFromParts(d, m, s), sep));
}
