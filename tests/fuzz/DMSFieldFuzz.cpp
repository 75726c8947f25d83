// Any text pasted into a DMS text field of the window, on the test double:
// the fields it writes, the error box it shows, and nothing else.
#include "AngleText.h"
#include "ErrorBox.h"
#include "FakeToolkit.h"
#include "FuzzSupport.h"
#include "FuzzTargets.h"
#include "NumberText.h"
#include "Unit1.h"

#include <vector>

namespace {

// Works out on its own what the window should make of a pasted angle and compares the result field
// by field. The first input byte picks the decimal separator and the axis, and the rest is the
// text. After the paste the degree, minute and second fields are checked against the cut text.
// Then the decimal field is checked, against its old value if a part does not parse and against
// the formatted sum otherwise.
constexpr char TokenSeparator = '|';

struct TAxisFields {
    TControlId DMSText, Grad, Min, Sec, Decimal;
    char Letter;
};

constexpr TAxisFields Latitude{TControlId::RzEdit_CPLat_,        TControlId::RzNumericEdit_LatGrad,
                               TControlId::RzNumericEdit_LatMin, TControlId::RzNumericEdit_LatSec,
                               TControlId::RzEdit_DecLat,        'N'};
constexpr TAxisFields Longitude{
    TControlId::RzEdit_CPLon_,         TControlId::RzNumericEdit_LongGrad,
    TControlId::RzNumericEdit_LongMin, TControlId::RzNumericEdit_LongSec,
    TControlId::RzEdit_DecLon,         'E'};

// Only the first occurrence is replaced. A second mark of the same kind stays in its token and
// reaches the number fields as it is.
void ReplaceFirst(std::string& text, char from) {
    const auto at = text.find(from);
    if (at != std::string::npos)
        text[at] = TokenSeparator;
}

// The index counts from 1 and must not be 0. An index past the last token gives an empty string,
// and a separator already in the pasted text cuts as well.
std::string Token(const std::string& text, int index) {
    std::vector<std::string> tokens(1);
    for (const char c : text) {
        if (c == TokenSeparator)
            tokens.emplace_back();
        else
            tokens.back() += c;
    }
    return index <= static_cast<int>(tokens.size()) ? tokens[index - 1] : std::string();
}

void ExpectText(TFakeWindowDriver& window, TControlId id, const std::string& expected) {
    const std::string actual = window.Text(id);
    if (actual != expected)
        FailProperty("a field holds another text",
                     std::string(ControlName(id)) + ": " + actual + " | expected " + expected);
}

} // namespace

int FuzzDMSField(const std::uint8_t* data, std::size_t size) {
    TFuzzInput input(data, size);
    const std::uint8_t options = input.TakeByte();
    const char separator = (options & 1) != 0 ? ',' : '.';
    const TAxisFields& axis = (options & 2) != 0 ? Longitude : Latitude;
    const std::string pasted = input.TakeRest();

    TFakeWindowDriver window({separator, separator == ',' ? ' ' : ','});
    // Read before the paste, because an unreadable part must leave the decimal field at this
    // value.
    const std::string decimalBefore = window.Text(axis.Decimal);
    window.Toolkit().MoveFocus(axis.DMSText, true);
    // Must be asked before the paste, since afterwards the field holds the pasted text either way.
    const bool changes = window.Text(axis.DMSText) != pasted;
    window.Paste(pasted);
    ExpectText(window, axis.DMSText, pasted);
    if (!changes)
        return 0;

    std::string text = pasted;
    // Tokens then go by position, not by the kind of mark: 30, a minute mark and 15 give 30
    // degrees and 15 minutes.
    ReplaceFirst(text, MinuteMark);
    ReplaceFirst(text, SecondMark);
    ReplaceFirst(text, DegreeMark);
    std::string degrees = Token(text, 1);
    const std::string minutes = Token(text, 2);
    const std::string seconds = Token(text, 3);
    if (const auto letter = degrees.find(axis.Letter); letter != std::string::npos)
        degrees.erase(letter, 1);
    ExpectText(window, axis.Grad, degrees);
    ExpectText(window, axis.Min, minutes);
    ExpectText(window, axis.Sec, seconds);

    const std::vector<std::string> errors = window.TakeErrors();
    Extended parts[3] = {};
    const std::string* texts[3] = {&degrees, &minutes, &seconds};
    for (int i = 0; i < 3; ++i) {
        // The parts are read in the order degrees, minutes, seconds, and the first failure ends
        // the run, so two bad parts still mean one box.
        const auto failure = Attempt([&] { parts[i] = ParseNumber(*texts[i], separator); });
        if (failure) {
            ExpectConvertFailure(failure, *texts[i]);
            if (errors.size() != 1 || errors[0] != ErrorBoxText(failure->Message))
                FailProperty("not the one error box of the first unreadable part",
                             errors.empty() ? "" : errors[0]);
            ExpectText(window, axis.Decimal, decimalBefore);
            return 0;
        }
    }
    if (!errors.empty())
        FailProperty("an error box on a readable text", errors[0]);
    // 50, 30 and 36 give 50 + 0.5 + 0.01 = 50.51, written with eight decimals. The order of the
    // additions can affect the rounding.
    const Extended x = (parts[0] + parts[1] / MinutesPerDegree) + parts[2] / SecondsPerDegree;
    ExpectText(window, axis.Decimal, FormatFixed(x, 15, 8, separator));
    return 0;
}
