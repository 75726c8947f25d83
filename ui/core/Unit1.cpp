/*
 * Routes the toolkit's events to the handler of the control they came from, and holds the helpers
 * that read and write numeric fields. Change, Click and FocusChanged run their handlers under
 * Guarded, which turns an exception into an error box; KeyPress returns the character to insert.
 * SetText delivers a field's Change before it returns, so a handler that writes a field may have
 * other handlers run in the middle of it.
 */
#include "Unit1.h"

#include "AngleText.h"
#include "Corners.h"
#include "ErrorBox.h"
#include "Errors.h"
#include "NumericEdit.h"

#include <utility>

namespace {

// Ties the corner names used by WriteCorners to the window's controls. A new corner field needs a
// case here, or its text would land in LTLat through the fallback at the end.
TControlId CornerControl(TCornerField field) {
    switch (field) {
    case TCornerField::LTLat:
        return TControlId::LTLat;
    case TCornerField::LTLon:
        return TControlId::LTLon;
    case TCornerField::LDLat:
        return TControlId::LDLat;
    case TCornerField::LDLon:
        return TControlId::LDLon;
    case TCornerField::RTLat:
        return TControlId::RTLat;
    case TCornerField::RTLon:
        return TControlId::RTLon;
    case TCornerField::RDLat:
        return TControlId::RDLat;
    case TCornerField::RDLon:
        return TControlId::RDLon;
    }
    // Reached only by a value outside the cases above; it gives every path a return value.
    return TControlId::LTLat;
}

} // namespace

TForm1::TForm1(TFormToolkit& toolkit, TLocaleSeparators separators, std::string applicationTitle)
    : m_toolkit(toolkit), m_separators(separators), m_title(std::move(applicationTitle)) {}

std::string TForm1::InitialText(TControlId id, char decimalSeparator) {
    // The start texts are read back like anything the user types, so they
    // carry the locale's separator: "00.00" would be refused under ",".
    const std::string seconds = std::string("00") + decimalSeparator + "00";
    switch (id) {
    case TControlId::RzNumericEdit_LatGrad:
    case TControlId::RzNumericEdit_LatMin:
    case TControlId::RzNumericEdit_LongGrad:
    case TControlId::RzNumericEdit_LongMin:
        return "0";
    case TControlId::RzNumericEdit_LatSec:
    case TControlId::RzNumericEdit_LongSec:
        return seconds;
    case TControlId::RzEdit_CPLat_:
        return std::string("N00") + DegreeMark + "00'" + seconds + "\"";
    case TControlId::RzEdit_CPLon_:
        return std::string("E00") + DegreeMark + "00'" + seconds + "\"";
    case TControlId::RzEdit_DecLat:
    case TControlId::RzEdit_DecLon:
        return std::string("00") + decimalSeparator + "000000";
    case TControlId::RzNumericEdit_Vert:
    case TControlId::RzNumericEdit_Horiz:
        return "200";
    case TControlId::Button2:
        // The captions are spelled as code-page bytes because the toolkit takes its texts in the
        // window's 8-bit code page, not in UTF-8.
        return "\xD0\xE0\xF1\xF7\xE5\xF2"; // "Расчет"
    case TControlId::RzBitBtn_SaveKML:
        return "\xD1\xEE\xF5\xF0\xE0\xED\xE8\xF2\xFC \xE2 .kml"; // "Сохранить в .kml"
    case TControlId::RzBitBtn_OtherCRS:
        // "Другие системы координат…"
        return "\xC4\xF0\xF3\xE3\xE8\xE5 \xF1\xE8\xF1\xF2\xE5\xEC\xFB "
               "\xEA\xEE\xEE\xF0\xE4\xE8\xED\xE0\xF2\x85";
    // The corner fields come here and start empty; Button2Click fills them.
    default:
        return "";
    }
}

// A Change nested in a SetText has a guard of its own. If it fails, its box is shown and SetText
// returns normally, so the outer handler carries on with its next step.
template <class Handler> void TForm1::Guarded(Handler&& handler) {
    // Every failure ends its own handler only; the window stays usable.
    try {
        handler();
    } catch (const EAppError& e) {
        ShowFailure(e.Message());
    } catch (const std::exception& e) {
        ShowFailure(e.what());
    }
}

// ErrorBoxText closes the message with a "." where it needs one, so callers pass it as it is.
void TForm1::ShowFailure(const std::string& message) {
    m_toolkit.ShowError(m_title, ErrorBoxText(message));
}

void TForm1::Change(TControlId id) {
    Guarded([&] {
        switch (id) {
        case TControlId::RzNumericEdit_LatGrad:
            RzNumericEdit_LatGradChange();
            break;
        case TControlId::RzNumericEdit_LatMin:
            RzNumericEdit_LatMinChange();
            break;
        case TControlId::RzNumericEdit_LatSec:
            RzNumericEdit_LatSecChange();
            break;
        case TControlId::RzNumericEdit_LongGrad:
            RzNumericEdit_LongGradChange();
            break;
        case TControlId::RzNumericEdit_LongMin:
            RzNumericEdit_LongMinChange();
            break;
        case TControlId::RzNumericEdit_LongSec:
            RzNumericEdit_LongSecChange();
            break;
        case TControlId::RzEdit_CPLat_:
            RzEdit_CPLat_Change();
            break;
        case TControlId::RzEdit_CPLon_:
            RzEdit_CPLon_Change();
            break;
        case TControlId::RzEdit_DecLat:
            RzEdit_DecLatChange();
            break;
        case TControlId::RzEdit_DecLon:
            RzEdit_DecLonChange();
            break;
        default:
            break; // extent and corner fields have no change handler
        }
    });
}

// Two filters in a row: the field's own handler may replace or cancel the character, then the
// numeric edit's rule judges what the handler returned, not the key first pressed.
char TForm1::KeyPress(TControlId id, char key, const TEditState& state) {
    switch (id) {
    case TControlId::RzNumericEdit_LatGrad:
        key = RzNumericEdit_LatGradKeyPress(key);
        break;
    case TControlId::RzNumericEdit_LatMin:
        key = RzNumericEdit_LatMinKeyPress(key);
        break;
    case TControlId::RzNumericEdit_LatSec:
        key = RzNumericEdit_LatSecKeyPress(key);
        break;
    case TControlId::RzNumericEdit_LongGrad:
        key = RzNumericEdit_LongGradKeyPress(key);
        break;
    case TControlId::RzNumericEdit_LongMin:
        key = RzNumericEdit_LongMinKeyPress(key);
        break;
    case TControlId::RzNumericEdit_LongSec:
        key = RzNumericEdit_LongSecKeyPress(key);
        break;
    case TControlId::RzEdit_DecLat:
        key = RzEdit_DecLatKeyPress(key);
        break;
    case TControlId::RzEdit_DecLon:
        key = RzEdit_DecLonKeyPress(key);
        break;
    // Fields without a handler of their own keep the key unchanged and go on to the numeric check
    // below.
    default:
        break;
    }
    // A character the field's own handler cancelled goes no further, silently.
    if (key == 0)
        return 0;
    // A refusal at this stage beeps, unlike one by the field's handler.
    if (IsNumericEdit(id) && !NumericEditAccepts(key, state)) {
        m_toolkit.Beep();
        return 0;
    }
    return key;
}

void TForm1::Click(TControlId id) {
    if (id == TControlId::Button2)
        Guarded([&] { Button2Click(); });
    else if (id == TControlId::RzBitBtn_SaveKML)
        Guarded([&] { RzBitBtn_SaveKMLClick(); });
    else if (id == TControlId::RzBitBtn_OtherCRS)
        Guarded([&] { RzBitBtn_OtherCRSClick(); });
}

// Gaining and losing the focus are treated alike. A text already in display form is written back
// unchanged, which SetText ignores, so the second pass raises no Change.
void TForm1::FocusChanged(TControlId id, bool /*gained*/) {
    if (IsNumericEdit(id))
        Guarded([&] { Reformat(id); });
}

// This can alter the value and not just its look, as the display form has no fraction: with '.' as
// the decimal separator, "12.6" becomes "13". An empty field becomes "0". Either rewrite raises
// Change.
void TForm1::Reformat(TControlId id) {
    m_toolkit.SetText(
        id, NumericDisplayForm(NumericValueOfText(m_toolkit.Text(id), m_separators.Decimal),
                               m_separators.Thousands));
}

// Reading can also write: an empty field is filled with "0", and its Change handler has run before
// the 0 is returned.
Extended TForm1::Value(TControlId id) {
    const std::string text = m_toolkit.Text(id);
    if (text.empty()) {
        m_toolkit.SetText(id, "0");
        return 0;
    }
    return NumericValueOfText(text, m_separators.Decimal);
}

// Compares numbers, not texts, so "007" stays as typed when the value is 7, and no needless Change
// is raised. For a value of 12.6 beside the text "13" the test finds a difference, but the display
// form is "13" again and SetText does nothing.
void TForm1::SetValue(TControlId id, Extended value) {
    if (NumericValueOfText(m_toolkit.Text(id), m_separators.Decimal) != value)
        m_toolkit.SetText(id, NumericDisplayForm(value, m_separators.Thousands));
}

// The centre is converted before anything is written. If that throws, the corner fields keep their
// old texts and empty extent fields stay empty.
void TForm1::Button2Click() {
    const TGeoPoint center =
        ConvertCenter(m_toolkit.Text(TControlId::RzEdit_DecLat),
                      m_toolkit.Text(TControlId::RzEdit_DecLon), m_separators.Decimal);
    // Extents are read leniently, so unreadable text counts as 0 and raises no error. Horiz must
    // go in as h and Vert as v: both are plain doubles, and a swap would compile.
    const double h = RoundToDouble(Value(TControlId::RzNumericEdit_Horiz));
    const double v = RoundToDouble(Value(TControlId::RzNumericEdit_Vert));
    WriteCorners(center, h, v, m_separators.Decimal,
                 [this](TCornerField field, const std::string& text) {
                     // Corner fields have no case in Change, so these writes set off no further
                     // handlers.
                     m_toolkit.SetText(CornerControl(field), text);
                 });
}
