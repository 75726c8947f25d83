/*
 * Each scenario gets a fresh window from the factory, works it through the driver with clicks,
 * keys and pastes, and compares field texts, focus, errors and beeps. Errors and beeps pile up in
 * the driver until taken, so a scenario takes them right after the step it judges. Typing passes
 * through a field's key filter and makes one change per key, while pasting makes a single change
 * with text the filter would refuse. Leaving a field can reformat it, so the order in which fields
 * are filled and the control clicked next are part of a scenario's input. Answers for the save
 * dialog are queued before the save button is clicked.
 */
#pragma once
// Behaviour of the whole window as a user sees it, written once and run on
// every toolkit. Include this header in exactly one source of a test
// executable, then instantiate with a factory type that has
// `static std::unique_ptr<TWindowDriver> Make(TLocaleSeparators)`:
//     INSTANTIATE_TYPED_TEST_SUITE_P(Fake, WindowTest, TFakeFactory);
// Texts are 8-bit code-page bytes ("\xB0" is the degree mark).

#include "ControlId.h"
#include "Corners.h"
#include "FileBytes.h"
#include "FormToolkit.h"
#include "MoscowArea.h"
#include "PathText.h"
#include "SystemReasons.h"
#include "TempFolder.h"
#include "WindowDriver.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <memory>
#include <string>

template <class Factory> class WindowTest : public ::testing::Test {
protected:
    // Builds a new window at every call; table-driven scenarios call it once per row so that no
    // text, error or beep carries over.
    std::unique_ptr<TWindowDriver> Start(TLocaleSeparators separators = {'.', ','}) {
        return Factory::Make(separators);
    }
};

TYPED_TEST_SUITE_P(WindowTest);

namespace window_scenarios {

using C = TControlId;

// Takes the text in two halves because a hex escape swallows any hex digits after it: "\xB0"
// followed directly by 45 in one literal would be read as a single, longer escape.
inline std::string Deg(const std::string& before, const std::string& after) {
    return before + "\xB0" + after;
}

// The order has to match the numeric values of TCornerField, because ExpectedCorners stores by
// that value and ExpectCorners compares by position in this list.
constexpr std::array<C, 8> CornerControls = {C::LTLat, C::LTLon, C::LDLat, C::LDLon,
                                             C::RTLat, C::RTLon, C::RDLat, C::RDLon};

// What the corner computation gives for these inputs, in write order.
inline std::array<std::string, 8> ExpectedCorners(const std::string& lat, const std::string& lon,
                                                  double h, double v, char separator = '.') {
    std::array<std::string, 8> texts;
    // Runs the same computation the corner texts are expected to come from. A check against this
    // result therefore shows that the right center and extents reached the calculation, not that
    // the arithmetic is right; scenarios with corner texts written out cover the numbers.
    CalculateCorners(lat, lon, h, v, separator, [&](TCornerField field, const std::string& text) {
        texts[static_cast<std::size_t>(field)] = text;
    });
    return texts;
}

inline void ExpectCorners(TWindowDriver& w, const std::array<std::string, 8>& expected) {
    for (std::size_t i = 0; i < CornerControls.size(); ++i)
        EXPECT_EQ(w.Text(CornerControls[i]), expected[i]) << ControlName(CornerControls[i]);
}

// Scenarios fill this by position: degrees, minutes, seconds, DMS text, decimal. All are exact
// texts, so "0" and "00.00" are different states.
struct TAxisState {
    std::string Grad, Min, Sec, DMSText, Decimal;
};

inline void ExpectLat(TWindowDriver& w, const TAxisState& s) {
    EXPECT_EQ(w.Text(C::RzNumericEdit_LatGrad), s.Grad) << "degrees";
    EXPECT_EQ(w.Text(C::RzNumericEdit_LatMin), s.Min) << "minutes";
    EXPECT_EQ(w.Text(C::RzNumericEdit_LatSec), s.Sec) << "seconds";
    EXPECT_EQ(w.Text(C::RzEdit_CPLat_), s.DMSText) << "DMS text";
    EXPECT_EQ(w.Text(C::RzEdit_DecLat), s.Decimal) << "decimal degrees";
}

// Replaces a field's whole text by typing, as a user selecting it first.
inline void TypeOver(TWindowDriver& w, C id, const std::string& keys) {
    // The click moves the focus first, because SelectAll and Type act on whatever has it. It also
    // makes the field that had the focus lose it, which may reformat that field. The first
    // accepted key then replaces the selection.
    w.Click(id);
    w.SelectAll();
    w.Type(keys);
}

inline void PasteOver(TWindowDriver& w, C id, const std::string& text) {
    w.Click(id);
    w.SelectAll();
    // Arrives as one change, so a bad text is reported once rather than at every keystroke, and
    // characters the key filter would drop get in.
    w.Paste(text);
}

inline std::map<C, std::string> AllTexts(TWindowDriver& w) {
    std::map<C, std::string> texts;
    // Relies on the control ids running from 0 to ControlCount - 1 without gaps. Buttons are left
    // out.
    for (std::size_t i = 0; i < ControlCount; ++i) {
        const auto id = static_cast<C>(i);
        if (!IsButton(id))
            texts[id] = w.Text(id);
    }
    return texts;
}

} // namespace window_scenarios

using namespace window_scenarios;

TYPED_TEST_P(WindowTest, StartsWithEveryFieldAtItsStartTextAndFocusInLatitudeDegrees) {
    auto w = this->Start();
    const std::map<C, std::string> expected = {
        {C::RzNumericEdit_LatGrad, "0"},
        {C::RzNumericEdit_LatMin, "0"},
        {C::RzNumericEdit_LatSec, "00.00"},
        {C::RzNumericEdit_LongGrad, "0"},
        {C::RzNumericEdit_LongMin, "0"},
        {C::RzNumericEdit_LongSec, "00.00"},
        {C::RzEdit_CPLat_, Deg("N00", "00'00.00\"")},
        {C::RzEdit_CPLon_, Deg("E00", "00'00.00\"")},
        {C::RzEdit_DecLat, "00.000000"},
        {C::RzEdit_DecLon, "00.000000"},
        {C::RzNumericEdit_Vert, "200"},
        {C::RzNumericEdit_Horiz, "200"},
        {C::LTLat, ""},
        {C::LTLon, ""},
        {C::LDLat, ""},
        {C::LDLon, ""},
        {C::RTLat, ""},
        {C::RTLon, ""},
        {C::RDLat, ""},
        {C::RDLon, ""},
    };
    // Comparing whole maps also fails when a text control is added or removed, so a new field has
    // to be given its start text here.
    EXPECT_EQ(AllTexts(*w), expected);
    EXPECT_TRUE(w->HasFocus(C::RzNumericEdit_LatGrad));
    EXPECT_TRUE(w->TakeErrors().empty());
}

TYPED_TEST_P(WindowTest, TabWalksAllControlsInOrderAndWrapsBothWays) {
    auto w = this->Start();
    // The focus starts on control 0, so the count starts at 1: Tab number i must land on control
    // i, and the last one wraps to 0. The three backward steps then go from control 0 to the end
    // of the order.
    for (std::size_t i = 1; i <= ControlCount; ++i) {
        w->Tab();
        const auto expected = static_cast<C>(i % ControlCount);
        EXPECT_TRUE(w->HasFocus(expected)) << "after " << i << " Tabs: " << ControlName(expected);
    }
    w->BackTab();
    EXPECT_TRUE(w->HasFocus(C::RzBitBtn_OtherCRS));
    w->BackTab();
    EXPECT_TRUE(w->HasFocus(C::RzBitBtn_SaveKML));
    w->BackTab();
    EXPECT_TRUE(w->HasFocus(C::RDLon));
    EXPECT_TRUE(w->TakeErrors().empty());
}

// Byte strings split at the degree mark keep one text a line.
// clang-format off
TYPED_TEST_P(WindowTest, CalculateRightAfterStartFillsCornersAndChangesNothingElse) {
    auto w = this->Start();
    auto before = AllTexts(*w);
    w->Click(C::Button2);
    EXPECT_TRUE(w->TakeErrors().empty());
    // With the center at 0 and both extents 200, each corner lies 3.24 seconds from the center on
    // both axes. South and west of it the letters stay N and E, and the minus sign goes to the
    // seconds because degrees and minutes are 0.
    ExpectCorners(*w, {"N0\xB0" "0'3.24\"", "E0\xB0" "0'-3.24\"", "N0\xB0" "0'-3.24\"",
                       "E0\xB0" "0'-3.24\"", "N0\xB0" "0'3.24\"", "E0\xB0" "0'3.24\"",
                       "N0\xB0" "0'-3.24\"", "E0\xB0" "0'3.24\""});
    auto after = AllTexts(*w);
    // The corners are meant to change, so they are removed from both snapshots; what is left must
    // be identical.
    for (const C corner : CornerControls) {
        before.erase(corner);
        after.erase(corner);
    }
    EXPECT_EQ(after, before);
}
// clang-format on

// Regression: the start texts were written with "." whatever the locale, so
// under "," the first key in a seconds field and a Calculate right after start
// were refused.
// clang-format off
TYPED_TEST_P(WindowTest, CommaLocaleStartTextsTakeTheFirstKeysAndCalculate) {
    // Decimal comma and a space between thousands.
    auto w = this->Start({',', ' '});
    EXPECT_EQ(w->Text(C::RzNumericEdit_LatSec), "00,00");
    EXPECT_EQ(w->Text(C::RzEdit_CPLon_), Deg("E00", "00'00,00\""));
    EXPECT_EQ(w->Text(C::RzEdit_DecLon), "00,000000");
    w->Click(C::Button2);
    EXPECT_TRUE(w->TakeErrors().empty());
    ExpectCorners(*w, {"N0\xB0" "0'3,24\"", "E0\xB0" "0'-3,24\"", "N0\xB0" "0'-3,24\"",
                       "E0\xB0" "0'-3,24\"", "N0\xB0" "0'3,24\"", "E0\xB0" "0'3,24\"",
                       "N0\xB0" "0'-3,24\"", "E0\xB0" "0'3,24\""});
    // Typed as a person does into a fresh window, whose first field starts selected.
    w = this->Start({',', ' '});
    // No click or selection comes first: the start text is typed over because it is already
    // selected, and after each Tab the next field is too.
    w->Type("55");
    w->Tab();
    w->Type("45");
    w->Tab();
    w->Type("20,5");
    EXPECT_TRUE(w->TakeErrors().empty());
    ExpectLat(*w, {"55", "45", "20,5", Deg("N55", "45'20,5\""), "55,75569444"});
    w->Click(C::Button2);
    EXPECT_TRUE(w->TakeErrors().empty());
    // The seconds are 20,5 plus the 3,24 that half of the 200 extent makes in latitude.
    EXPECT_EQ(w->Text(C::LTLat), Deg("N55", "45'23,74\""));
}
// clang-format on

TYPED_TEST_P(WindowTest, CalculateWithTextThatIsNoNumberLeavesCornersAsTheyWere) {
    auto w = this->Start();
    w->Click(C::Button2);
    // Taken from the first calculation, with the center at 0; the two refused steps below must
    // leave these texts in place.
    const auto computed = ExpectedCorners("0", "0", 200, 200);
    PasteOver(*w, C::RzEdit_DecLat, "abc");
    EXPECT_EQ(w->TakeErrors(),
              std::vector<std::string>{"'abc' is not a valid floating point value."});
    // The paste has already reported the bad text and that error has been taken, so the one
    // expected next comes from the calculation itself.
    w->Click(C::Button2);
    EXPECT_EQ(w->TakeErrors(),
              std::vector<std::string>{"'abc' is not a valid floating point value."});
    ExpectCorners(*w, computed);
}

TYPED_TEST_P(WindowTest, TextTypedIntoCornerFieldStaysUntilNextCalculation) {
    auto w = this->Start();
    // Corner fields accept any text and report nothing while it is typed; the next calculation
    // overwrites it.
    TypeOver(*w, C::RTLon, "my note");
    w->Tab();
    EXPECT_EQ(w->Text(C::RTLon), "my note");
    w->Click(C::Button2);
    ExpectCorners(*w, ExpectedCorners("0", "0", 200, 200));
}

TYPED_TEST_P(WindowTest, ExtentFieldFiltersKeysWithBeep) {
    struct TRow {
        std::string Keys;
        std::string Text;
        int Beeps;
    };
    // A refused key beeps and leaves the text alone. A minus is taken at the start but not after a
    // digit or another minus: "7-" gives "7" and one beep. Parentheses are taken even when
    // unbalanced, as in "12(".
    const TRow rows[] = {
        {"1500", "1500", 0}, {".", "", 1},      {",", "", 1},      {"E", "", 1},   {"x", "", 1},
        {" ", "", 1},        {"\r", "", 1},     {"-7", "-7", 0},   {"7-", "7", 1}, {"--", "-", 1},
        {"+5", "+5", 0},     {"12(", "12(", 0}, {"(1)", "(1)", 0},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE("typed: " + row.Keys);
        auto w = this->Start();
        w->Click(C::RzNumericEdit_Horiz);
        w->SelectAll();
        // Delete leaves this field empty, so the expected texts consist of the accepted keys
        // alone.
        w->PressDelete();
        w->Type(row.Keys);
        EXPECT_EQ(w->Text(C::RzNumericEdit_Horiz), row.Text);
        EXPECT_EQ(w->TakeBeeps(), row.Beeps);
        // Enter is among the refused keys, and it must not move the focus to another control.
        EXPECT_TRUE(w->HasFocus(C::RzNumericEdit_Horiz));
    }
}

TYPED_TEST_P(WindowTest, ExtentFieldShowsDisplayFormAfterLeavingAndCalculationUsesValue) {
    struct TRow {
        std::string Pasted;
        std::string Shown;
        double Value;
    };
    // Negative values are shown in parentheses, and an opening parenthesis alone makes a number
    // negative: "12(" becomes -12. Of "12abc" the leading number counts, and an empty field counts
    // as 0. "1E3" has to be pasted, since typing E is refused.
    const TRow rows[] = {
        {"1500", "1,500", 1500}, {"-7", "(7)", -7},      {"12(", "(12)", -12}, {"", "0", 0},
        {"12abc", "12", 12},     {"1E3", "1,000", 1000},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE("pasted: " + row.Pasted);
        auto w = this->Start();
        PasteOver(*w, C::RzNumericEdit_Horiz, row.Pasted);
        // One click does two things: leaving the field puts it into display form, and the button
        // calculates from its value.
        w->Click(C::Button2);
        EXPECT_EQ(w->Text(C::RzNumericEdit_Horiz), row.Shown);
        ExpectCorners(*w, ExpectedCorners("0", "0", row.Value, 200));
        EXPECT_TRUE(w->TakeErrors().empty());
    }
}

TYPED_TEST_P(WindowTest, ExtentDisplayFormUsesLocaleThousandsSeparator) {
    auto w = this->Start({',', ' '});
    TypeOver(*w, C::RzNumericEdit_Vert, "1500");
    // The grouping appears on leaving the field, so without this Tab the text would still be
    // "1500".
    w->Tab();
    EXPECT_EQ(w->Text(C::RzNumericEdit_Vert), "1 500");
}

TYPED_TEST_P(WindowTest, DegreeMinuteSecondFieldsRewriteDecimalAndDMSText) {
    auto w = this->Start();
    TypeOver(*w, C::RzNumericEdit_LatGrad, "55");
    w->Tab();
    w->Type("45");
    w->Tab();
    w->Type("20.5");
    EXPECT_TRUE(w->TakeErrors().empty());
    // The decimal is 55 + 45/60 + 20.5/3600 = 55.75569444. The DMS text repeats the field texts as
    // typed.
    ExpectLat(*w, {"55", "45", "20.5", Deg("N55", "45'20.5\""), "55.75569444"});
}

TYPED_TEST_P(WindowTest, MinutesOfSixtyOrMoreAreTakenWithoutCarry) {
    auto w = this->Start();
    TypeOver(*w, C::RzNumericEdit_LatGrad, "55");
    TypeOver(*w, C::RzNumericEdit_LatSec, "0");
    // Minutes come last so that the field still has the focus when checked. 55 + 63/60 gives
    // 56.05, yet the degrees stay 55 and the minutes 63.
    TypeOver(*w, C::RzNumericEdit_LatMin, "63");
    ExpectLat(*w, {"55", "63", "0", Deg("N55", "63'0\""), "56.05000000"});
}

TYPED_TEST_P(WindowTest, DecimalDegreesRewriteTheOtherNotations) {
    struct TRow {
        std::string Typed;
        TAxisState State;
    };
    // The fraction is cut to whole minutes and the rest becomes seconds: 0.75569444 * 60 =
    // 45.3416664, and 0.3416664 * 60 = 20.499984. For 55.3 the minutes come out a hair below 18,
    // so 17 is kept and the remainder rounds to 60.00 with no carry. The seconds field shows eight
    // decimals, the DMS text two.
    const TRow rows[] = {
        {"55.75569444", {"55", "45", "20.49998400", Deg("N55", "45'20.50\""), "55.75569444"}},
        {"10.5", {"10", "30", "0.00000000", Deg("N10", "30'00.00\""), "10.5"}},
        {"55.3", {"55", "17", "60.00000000", Deg("N55", "17'60.00\""), "55.3"}},
        // Every digit of the whole degrees, beyond any significant-digit format.
        {"5000000000000000000",
         {"5,000,000,000,000,000,000", "0", "0.00000000", Deg("N5000000000000000000", "00'00.00\""),
          "5000000000000000000"}},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE("typed: " + row.Typed);
        auto w = this->Start();
        TypeOver(*w, C::RzEdit_DecLat, row.Typed);
        EXPECT_TRUE(w->TakeErrors().empty());
        ExpectLat(*w, row.State);
    }
}

TYPED_TEST_P(WindowTest, PastedNegativeDecimalShowsParenthesesAndSignedParts) {
    auto w = this->Start();
    // Pasted because a typed minus turns into the decimal separator in this field. The sign goes
    // to degrees and minutes alike, as parentheses in the number fields and as a minus in the DMS
    // text, whose letter stays N.
    PasteOver(*w, C::RzEdit_DecLat, "-55.5");
    ExpectLat(*w, {"(55)", "(30)", "0.00000000", Deg("N-55", "-30'00.00\""), "-55.5"});
}

TYPED_TEST_P(WindowTest, LeadingZeroMinuteIsReformattedWhenTabbingToSeconds) {
    auto w = this->Start();
    TypeOver(*w, C::RzNumericEdit_LatGrad, "55");
    TypeOver(*w, C::RzNumericEdit_LatSec, "20.5");
    TypeOver(*w, C::RzNumericEdit_LatMin, "05");
    // While typing goes on the DMS text copies the minutes raw, so it shows "05". Leaving the
    // field turns that into "5", and the DMS text is rebuilt from it.
    EXPECT_EQ(w->Text(C::RzEdit_CPLat_), Deg("N55", "05'20.5\""));
    w->Tab();
    EXPECT_EQ(w->Text(C::RzNumericEdit_LatMin), "5");
    EXPECT_EQ(w->Text(C::RzEdit_CPLat_), Deg("N55", "5'20.5\""));
}

TYPED_TEST_P(WindowTest, LeavingPaddedDegreesForDecimalFieldKeepsDMSTextButButtonRebuildsIt) {
    for (const bool toButton : {false, true}) {
        SCOPED_TRACE(toButton ? "click on the button" : "click into the decimal field");
        auto w = this->Start();
        TypeOver(*w, C::RzNumericEdit_LatMin, "45");
        TypeOver(*w, C::RzNumericEdit_LatSec, "20.5");
        // The degrees are typed last, so the click below is what leaves them. Both ways out
        // reformat "055" to "55" and keep the decimal; they differ in whether the DMS text still
        // holds the raw "055".
        TypeOver(*w, C::RzNumericEdit_LatGrad, "055");
        w->Click(toButton ? C::Button2 : C::RzEdit_DecLat);
        EXPECT_EQ(w->Text(C::RzNumericEdit_LatGrad), "55");
        EXPECT_EQ(w->Text(C::RzEdit_CPLat_),
                  toButton ? Deg("N55", "45'20.5\"") : Deg("N055", "45'20.5\""));
        EXPECT_EQ(w->Text(C::RzEdit_DecLat), "55.75569444");
        EXPECT_TRUE(w->TakeErrors().empty());
    }
}

// Byte strings split at the degree mark keep one text a line.
// clang-format off
TYPED_TEST_P(WindowTest, DMSTextIsReadWithMarksInAnyOrder) {
    // Each mark just ends a part, whichever mark it is: the parts are degrees, minutes and seconds
    // by position. The closing mark may be missing, and the pasted text itself is not rewritten.
    const std::string texts[] = {Deg("N55", "45'20.5\""), Deg("N55", "45'20.5"),
                                 "N55'45\xB0" "20.5\"", "N55\"45'20.5\xB0"};
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        auto w = this->Start();
        PasteOver(*w, C::RzEdit_CPLat_, text);
        EXPECT_TRUE(w->TakeErrors().empty());
        ExpectLat(*w, {"55", "45", "20.5", text, "55.75569444"});
    }
}
// clang-format on

TYPED_TEST_P(WindowTest, DMSTextThatIsNoNumberWritesPartsButKeepsDecimal) {
    struct TRow {
        std::string Text;
        std::string Grad, Min, Sec;
        std::string Error;
    };
    // A leading N is dropped but S stays in the degrees and makes them unreadable. In the second
    // row the extra minute mark stays in the seconds. In the third, 1.18e4932 + 1.18e4932/60 is
    // about 1.1997e4932, above the extended maximum of about 1.1897e4932.
    const TRow rows[] = {
        {Deg("S55", "45'20.5\""), "S55", "45", "20.5",
         "'S55' is not a valid floating point value."},
        {Deg("N55", "45'20'5\""), "55", "45", "20'5",
         "'20'5' is not a valid floating point value."},
        // Parts that each fit the extended format, but not their sum.
        {Deg("N1.18e4932", "1.18e4932'0\""), "1.18e4932", "1.18e4932", "0",
         "Floating point overflow."},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Text);
        auto w = this->Start();
        PasteOver(*w, C::RzEdit_CPLat_, row.Text);
        EXPECT_EQ(w->TakeErrors(), std::vector<std::string>{row.Error});
        // The three parts are written even though reading them failed; the decimal field keeps its
        // start text.
        ExpectLat(*w, {row.Grad, row.Min, row.Sec, row.Text, "00.000000"});
    }
}

// Byte strings split at the degree mark keep one text a line.
// clang-format off
TYPED_TEST_P(WindowTest, CenterTypedAsDMSTextReachesCalculation) {
    auto w = this->Start();
    PasteOver(*w, C::RzEdit_CPLat_, Deg("N55", "45'0\""));
    PasteOver(*w, C::RzEdit_CPLon_, Deg("E37", "37'12\""));
    w->Click(C::Button2);
    EXPECT_TRUE(w->TakeErrors().empty());
    EXPECT_EQ(w->Text(C::RzEdit_DecLat), "55.75000000");
    EXPECT_EQ(w->Text(C::RzEdit_DecLon), "37.62000000");
    // Latitude still moves by 3.24 seconds, so 45'0 becomes 45'3.24 and 44'56.76. At latitude
    // 55.75 the same distance spans more longitude: 12 seconds plus and minus 5.75 give 17.75 and
    // 6.25.
    ExpectCorners(*w, {"N55\xB0" "45'3.24\"", "E37\xB0" "37'6.25\"", "N55\xB0" "44'56.76\"",
                       "E37\xB0" "37'6.25\"", "N55\xB0" "45'3.24\"", "E37\xB0" "37'17.75\"",
                       "N55\xB0" "44'56.76\"", "E37\xB0" "37'17.75\""});
}
// clang-format on

TYPED_TEST_P(WindowTest, EmptyingSecondsWithBackspaceReportsOnceAndKeepsOtherNotations) {
    // SkipCaretClicks is optional in a factory. A skip inside it returns from that function alone,
    // so the scenario has to ask IsSkipped and return itself.
    if constexpr (requires { TypeParam::SkipCaretClicks(); }) {
        TypeParam::SkipCaretClicks();
        if (::testing::Test::IsSkipped())
            return;
    }
    auto w = this->Start();
    w->Click(C::RzNumericEdit_LatSec);
    // The start text "00.00" has five characters and the click leaves the caret at its end without
    // selecting. Four backspaces leave "0", still a number; the fifth empties the field and brings
    // the one error.
    w->Type("\b\b\b\b");
    EXPECT_TRUE(w->TakeErrors().empty());
    const std::string decimal = w->Text(C::RzEdit_DecLat);
    const std::string dmsText = w->Text(C::RzEdit_CPLat_);
    w->Type("\b");
    EXPECT_EQ(w->Text(C::RzNumericEdit_LatSec), "");
    EXPECT_EQ(w->TakeErrors(), std::vector<std::string>{"'' is not a valid floating point value."});
    EXPECT_EQ(w->Text(C::RzEdit_DecLat), decimal);
    EXPECT_EQ(w->Text(C::RzEdit_CPLat_), dmsText);
}

TYPED_TEST_P(WindowTest, SecondSeparatorInSecondsIsReportedAtEveryChange) {
    auto w = this->Start();
    TypeOver(*w, C::RzNumericEdit_LatSec, "1.2.3");
    EXPECT_EQ(w->Text(C::RzNumericEdit_LatSec), "1.2.3");
    // Every key is a change that is read again: "1", "1." and "1.2" pass, while "1.2." and "1.2.3"
    // are each reported.
    EXPECT_EQ(w->TakeErrors(),
              (std::vector<std::string>{"'1.2.' is not a valid floating point value.",
                                        "'1.2.3' is not a valid floating point value."}));
    // 1.2 / 3600 = 0.00033333.
    EXPECT_EQ(w->Text(C::RzEdit_DecLat), "0.00033333"); // from "1.2", the last number
}

TYPED_TEST_P(WindowTest, KeyFiltersOfCenterFields) {
    struct TRow {
        C Field;
        std::string Keys;
        std::string Text; // typed over the field's selected text
    };
    // Whole-number fields drop everything but digits, and in degrees even Backspace: "5", a run of
    // refused keys and "7" leave "57". Seconds and decimal fields do take Backspace. In seconds a
    // comma becomes the separator and a minus is dropped, while the decimal field turns a minus,
    // space, slash or semicolon into the separator.
    const TRow rows[] = {
        {C::RzNumericEdit_LatGrad,
         "5a.,- \b\x16Z\xE0"
         "7",
         "57"},
        {C::RzNumericEdit_LongMin, "1x2", "12"},
        {C::RzNumericEdit_LatSec, "1,5", "1.5"},
        {C::RzNumericEdit_LatSec, "1.5-a", "1.5"},
        {C::RzNumericEdit_LatSec, "12\b3", "13"},
        {C::RzEdit_DecLat, "1-5", "1.5"},
        {C::RzEdit_DecLat, "1 5", "1.5"},
        {C::RzEdit_DecLat, "1/5", "1.5"},
        {C::RzEdit_DecLat, "1;5", "1.5"},
        {C::RzEdit_DecLon,
         "2a\xE0"
         "5",
         "25"},
        {C::RzEdit_DecLon, "25\b", "2"},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(std::string(ControlName(row.Field)) + " typed: " + row.Keys);
        auto w = this->Start();
        TypeOver(*w, row.Field, row.Keys);
        EXPECT_EQ(w->Text(row.Field), row.Text);
        // Unlike the extent fields, these drop a key silently.
        EXPECT_EQ(w->TakeBeeps(), 0);
    }
}

TYPED_TEST_P(WindowTest, SecondsFilterUsesLocaleSeparatorForBothPointAndComma) {
    auto w = this->Start({',', ' '});
    TypeOver(*w, C::RzNumericEdit_LatSec, "1.5");
    EXPECT_EQ(w->Text(C::RzNumericEdit_LatSec), "1,5");
    TypeOver(*w, C::RzEdit_DecLat, "2.5");
    EXPECT_EQ(w->Text(C::RzEdit_DecLat), "2,5");
    // 2,5 degrees are 2 degrees 30 minutes, which shows that the converted key was read as a
    // number.
    EXPECT_EQ(w->Text(C::RzNumericEdit_LatMin), "30");
}

TYPED_TEST_P(WindowTest, DeletingDegreesShowsZeroAtOnce) {
    auto w = this->Start();
    TypeOver(*w, C::RzEdit_DecLat, "55.5");
    w->Click(C::RzNumericEdit_LatGrad);
    w->SelectAll();
    w->PressDelete();
    EXPECT_TRUE(w->TakeErrors().empty());
    // The emptied field reads 0 at once, so the decimal falls from 55.5 to 0.5. The DMS text is
    // now built from the field texts, which is why its seconds have eight decimals.
    ExpectLat(*w, {"0", "30", "0.00000000", Deg("N0", "30'0.00000000\""), "0.50000000"});
}

TYPED_TEST_P(WindowTest, GroupedDegreesAfterLeavingAreReportedByDMSReading) {
    auto w = this->Start();
    TypeOver(*w, C::RzNumericEdit_LatGrad, "1234");
    EXPECT_TRUE(w->TakeErrors().empty());
    // Leaving the field groups the degrees to "1,234", and the DMS text rebuilt from that no
    // longer reads as a number. No error came while typing.
    w->Click(C::Button2);
    EXPECT_EQ(w->Text(C::RzNumericEdit_LatGrad), "1,234");
    EXPECT_EQ(w->Text(C::RzEdit_CPLat_), Deg("N1,234", "0'00.00\""));
    const auto errors = w->TakeErrors();
    ASSERT_FALSE(errors.empty());
    // Checks the first error and leaves open how many follow.
    EXPECT_EQ(errors.front(), "'1,234' is not a valid floating point value.");
}

TYPED_TEST_P(WindowTest, PastedFractionalMinutesChainEndsAndWindowStaysUsable) {
    auto w = this->Start();
    TypeOver(*w, C::RzNumericEdit_LatGrad, "55");
    TypeOver(*w, C::RzNumericEdit_LatSec, "0");
    PasteOver(*w, C::RzNumericEdit_LatMin, "59.6");
    w->Click(C::Button2);
    EXPECT_TRUE(w->TakeErrors().empty());
    // 55 degrees 59.6 minutes would be 55.99333333, but once the field is left the value settles
    // on the whole degree, 56, in all notations.
    EXPECT_EQ(w->Text(C::RzNumericEdit_LatGrad), "56");
    EXPECT_EQ(w->Text(C::RzEdit_DecLat), "56.00000000");
    EXPECT_EQ(w->Text(C::RzEdit_CPLat_), Deg("N56", "00'00.00\""));
    // The window goes on working: a new center typed afterwards is taken as usual.
    TypeOver(*w, C::RzEdit_DecLat, "10.5");
    ExpectLat(*w, {"10", "30", "0.00000000", Deg("N10", "30'00.00\""), "10.5"});
    w->Click(C::Button2);
    ExpectCorners(*w, ExpectedCorners("10.5", "0", 200, 200));
}

TYPED_TEST_P(WindowTest, LongitudeAxisMirrorsLatitudeWithLetterE) {
    auto w = this->Start();
    TypeOver(*w, C::RzNumericEdit_LongGrad, "37");
    w->Tab();
    w->Type("37");
    w->Tab();
    w->Type("12");
    // 37 + 37/60 + 12/3600 = 37.62, the decimal expected next.
    EXPECT_EQ(w->Text(C::RzEdit_CPLon_), Deg("E37", "37'12\""));
    EXPECT_EQ(w->Text(C::RzEdit_DecLon), "37.62000000");
    EXPECT_EQ(w->Text(C::RzEdit_CPLat_), Deg("N00", "00'00.00\"")); // axes are independent
    PasteOver(*w, C::RzEdit_CPLon_, Deg("E10", "30'0\""));
    EXPECT_EQ(w->Text(C::RzEdit_DecLon), "10.50000000");
    TypeOver(*w, C::RzEdit_DecLon, "20.25");
    EXPECT_EQ(w->Text(C::RzEdit_CPLon_), Deg("E20", "15'00.00\""));
    EXPECT_TRUE(w->TakeErrors().empty());
}

TYPED_TEST_P(WindowTest, SaveCancelledDoesNothing) {
    const TTempFolder folder;
    auto w = this->Start();
    w->Click(C::Button2);
    const auto before = AllTexts(*w);
    // A dialog can be left without a file in two ways, with no answer or with an empty path;
    // neither may report an error or change a text.
    w->AnswerSaveDialog(std::nullopt);
    w->Click(C::RzBitBtn_SaveKML);
    w->AnswerSaveDialog("");
    w->Click(C::RzBitBtn_SaveKML);
    EXPECT_TRUE(w->TakeErrors().empty());
    EXPECT_EQ(AllTexts(*w), before);
    EXPECT_EQ(folder.Entries().size(), 0u);
}

TYPED_TEST_P(WindowTest, SaveBeforeCalculationReportsEmptyCornerAndCreatesNoFile) {
    const TTempFolder folder;
    auto w = this->Start();
    w->AnswerSaveDialog(folder.Path("area"));
    w->Click(C::RzBitBtn_SaveKML);
    // The corners are still empty, and reading the first of them as a number fails before any file
    // is created.
    EXPECT_EQ(w->TakeErrors(), std::vector<std::string>{"'' is not a valid floating point value."});
    EXPECT_EQ(folder.Entries().size(), 0u);
}

TYPED_TEST_P(WindowTest, SaveAfterCalculationWritesKmlAndReplacesExistingFile) {
    const TTempFolder folder;
    auto w = this->Start();
    TypeOver(*w, C::RzEdit_DecLat, "55.75");
    TypeOver(*w, C::RzEdit_DecLon, "37.62");
    w->Click(C::Button2);
    // The existing file is filled with other bytes, so the exact comparison below fails if any of
    // them survive.
    WriteFileBytes(folder.Path("area.kml"), std::string(5000, 'x'));
    const std::string chosen = SystemPath(folder.Path("area"));
    w->AnswerSaveDialog(chosen);
    w->Click(C::RzBitBtn_SaveKML);
    EXPECT_TRUE(w->TakeErrors().empty());
    // The chosen name "area" has no extension, yet the file written is area.kml; a single entry in
    // the folder shows that it was replaced and nothing was left beside it.
    EXPECT_EQ(ReadFileBytes(folder.Path("area.kml")), MoscowFile);
    EXPECT_EQ(folder.Entries().size(), 1u);

    // The dialog opens the second time on the path chosen the first time.
    w->AnswerSaveDialog(std::nullopt);
    w->Click(C::RzBitBtn_SaveKML);
    // The first dialog opens with an empty path. The second gets the path as it was answered,
    // without the added .kml.
    EXPECT_EQ(w->SaveDialogInitialPaths(), (std::vector<std::string>{"", chosen}));
}

TYPED_TEST_P(WindowTest, SaveIntoMissingFolderReportsAndCreatesNothing) {
    const TTempFolder folder;
    auto w = this->Start();
    w->Click(C::Button2);
    // Reported as the user wrote it, "\\" between folders on Windows.
    w->AnswerSaveDialog(SystemPath(folder.Path("missing/area")));
    w->Click(C::RzBitBtn_SaveKML);
    // The message names the file that would have been written, with .kml added, not the path as
    // answered.
    EXPECT_EQ(w->TakeErrors(),
              std::vector<std::string>{"Cannot create file " +
                                       SystemPath(folder.Path("missing/area.kml")) + ": " +
                                       NoSuchFolder + "."});
    EXPECT_EQ(folder.Entries().size(), 0u);
}

// A scenario has to be listed here as well as defined above; GoogleTest stops the test program
// when the two do not match.
REGISTER_TYPED_TEST_SUITE_P(
    WindowTest, SaveCancelledDoesNothing, SaveBeforeCalculationReportsEmptyCornerAndCreatesNoFile,
    SaveAfterCalculationWritesKmlAndReplacesExistingFile,
    SaveIntoMissingFolderReportsAndCreatesNothing,
    StartsWithEveryFieldAtItsStartTextAndFocusInLatitudeDegrees,
    TabWalksAllControlsInOrderAndWrapsBothWays,
    CalculateRightAfterStartFillsCornersAndChangesNothingElse,
    CommaLocaleStartTextsTakeTheFirstKeysAndCalculate,
    CalculateWithTextThatIsNoNumberLeavesCornersAsTheyWere,
    TextTypedIntoCornerFieldStaysUntilNextCalculation, ExtentFieldFiltersKeysWithBeep,
    ExtentFieldShowsDisplayFormAfterLeavingAndCalculationUsesValue,
    ExtentDisplayFormUsesLocaleThousandsSeparator, DegreeMinuteSecondFieldsRewriteDecimalAndDMSText,
    MinutesOfSixtyOrMoreAreTakenWithoutCarry, DecimalDegreesRewriteTheOtherNotations,
    PastedNegativeDecimalShowsParenthesesAndSignedParts,
    LeadingZeroMinuteIsReformattedWhenTabbingToSeconds,
    LeavingPaddedDegreesForDecimalFieldKeepsDMSTextButButtonRebuildsIt,
    DMSTextIsReadWithMarksInAnyOrder, DMSTextThatIsNoNumberWritesPartsButKeepsDecimal,
    CenterTypedAsDMSTextReachesCalculation,
    EmptyingSecondsWithBackspaceReportsOnceAndKeepsOtherNotations,
    SecondSeparatorInSecondsIsReportedAtEveryChange, KeyFiltersOfCenterFields,
    SecondsFilterUsesLocaleSeparatorForBothPointAndComma, DeletingDegreesShowsZeroAtOnce,
    GroupedDegreesAfterLeavingAreReportedByDMSReading,
    PastedFractionalMinutesChainEndsAndWindowStaysUsable, LongitudeAxisMirrorsLatitudeWithLetterE);
