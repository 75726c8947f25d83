#pragma once
// The window worked with the keyboard only, as a person who never touches
// the mouse works it: Tab and Shift+Tab to move, keys typed into whatever the
// field holds (never a selection made by the test), Space or Enter on the
// buttons. Include in exactly one source of a test executable after
// WindowScenarios.h, then instantiate with the same factory:
//     INSTANTIATE_TYPED_TEST_SUITE_P(Fake, KeyboardWindowTest, TFakeFactory);

#include "WindowScenarios.h"

template <class Factory> class KeyboardWindowTest : public WindowTest<Factory> {};

TYPED_TEST_SUITE_P(KeyboardWindowTest);

namespace keyboard_scenarios {

using namespace window_scenarios;

inline void Tabs(TWindowDriver& w, int count) {
    for (int i = 0; i < count; ++i)
        w.Tab();
}

inline void BackTabs(TWindowDriver& w, int count) {
    for (int i = 0; i < count; ++i)
        w.BackTab();
}

} // namespace keyboard_scenarios

TYPED_TEST_P(KeyboardWindowTest, WholeSessionCorrectsValuesAlreadyInFieldsWithoutAppending) {
    using namespace keyboard_scenarios;
    auto w = this->Start();
    // The focus starts in the latitude degrees.
    w->Type("55");
    w->Tab();
    w->Type("45");
    w->Tab();
    w->Type("20.5");
    w->Tab();
    w->Type("55"); // longitude degrees, corrected below
    w->Tab();
    w->Type("37");
    w->Tab();
    w->Type("17.75");
    BackTabs(*w, 2);
    EXPECT_TRUE(w->HasFocus(C::RzNumericEdit_LongGrad));
    w->Type("37");
    ExpectLat(*w, {"55", "45", "20.5", Deg("N55", "45'20.5\""), "55.75569444"});
    EXPECT_EQ(w->Text(C::RzNumericEdit_LongGrad), "37");
    EXPECT_EQ(w->Text(C::RzEdit_CPLon_), Deg("E37", "37'17.75\""));
    EXPECT_EQ(w->Text(C::RzEdit_DecLon), "37.62159722");

    Tabs(*w, 7); // to the vertical extent
    EXPECT_TRUE(w->HasFocus(C::RzNumericEdit_Vert));
    w->Type("1500");
    w->Tab();
    EXPECT_EQ(w->Text(C::RzNumericEdit_Vert), "1,500");
    w->BackTab();
    w->Type("300");
    w->Tab();
    w->Type("400");
    w->Tab();
    EXPECT_TRUE(w->HasFocus(C::Button2));
    EXPECT_EQ(w->Text(C::RzNumericEdit_Vert), "300");
    EXPECT_EQ(w->Text(C::RzNumericEdit_Horiz), "400");
    w->Type(" ");
    ExpectCorners(*w, ExpectedCorners("55.75569444", "37.62159722", 400, 300));

    // Corrected once more, and calculated with Enter.
    BackTabs(*w, 10); // to the latitude seconds
    EXPECT_TRUE(w->HasFocus(C::RzNumericEdit_LatSec));
    w->Type("0");
    w->BackTab();
    w->Type("30");
    Tabs(*w, 11);
    w->Type("\r");
    EXPECT_EQ(w->Text(C::RzEdit_DecLat), "55.50000000");
    ExpectCorners(*w, ExpectedCorners("55.50000000", "37.62159722", 400, 300));
    EXPECT_TRUE(w->TakeErrors().empty());
    EXPECT_EQ(w->TakeBeeps(), 0);
}

TYPED_TEST_P(KeyboardWindowTest, FieldEnteredByTabIsTypedOverInEveryField) {
    using namespace keyboard_scenarios;
    // Values that differ from whatever the field holds by then, and that
    // type without an error at any keystroke.
    const std::map<C, std::string> typed = {
        {C::RzNumericEdit_LatGrad, "1"},
        {C::RzNumericEdit_LatMin, "2"},
        {C::RzNumericEdit_LatSec, "3"},
        {C::RzNumericEdit_LongGrad, "4"},
        {C::RzNumericEdit_LongMin, "5"},
        {C::RzNumericEdit_LongSec, "6"},
        {C::RzEdit_CPLat_, "7"},
        {C::RzEdit_CPLon_, "8"},
        {C::RzEdit_DecLat, "9"},
        {C::RzEdit_DecLon, "11"},
        {C::RzNumericEdit_Vert, "7"},
        {C::RzNumericEdit_Horiz, "8"},
        {C::LTLat, "a"},
        {C::LTLon, "b"},
        {C::LDLat, "c"},
        {C::LDLon, "d"},
        {C::RTLat, "e"},
        {C::RTLon, "f"},
        {C::RDLat, "g"},
        {C::RDLon, "h"},
    };
    for (const bool backwards : {false, true}) {
        SCOPED_TRACE(backwards ? "Shift+Tab" : "Tab");
        auto w = this->Start();
        for (std::size_t i = 0; i < ControlCount; ++i) {
            backwards ? w->BackTab() : w->Tab();
            for (const auto& [id, keys] : typed) {
                if (!w->HasFocus(id))
                    continue;
                w->Type(keys);
                EXPECT_EQ(w->Text(id), keys) << ControlName(id);
            }
        }
        // A DMS text without marks is one part: its reading reports the empty minutes.
        std::vector<std::string> errors = w->TakeErrors();
        for (const std::string& error : errors)
            EXPECT_EQ(error, "'' is not a valid floating point value.");
    }
}

TYPED_TEST_P(KeyboardWindowTest, FieldsNotTypedOverAreTypedOverWhenEnteredAgain) {
    using namespace keyboard_scenarios;
    auto w = this->Start();
    // The DMS text writes its parts raw: "055" waits in the degree field.
    Tabs(*w, 6);
    EXPECT_TRUE(w->HasFocus(C::RzEdit_CPLat_));
    w->Type(Deg("N055", "45'20.5\""));
    (void)w->TakeErrors(); // the parts are incomplete at most keystrokes
    EXPECT_EQ(w->Text(C::RzNumericEdit_LatGrad), "055");
    BackTabs(*w, 6);
    // Entering reformats it to "55", selected as a whole.
    EXPECT_EQ(w->Text(C::RzNumericEdit_LatGrad), "55");
    w->Type("3");
    ExpectLat(*w, {"3", "45", "20.5", Deg("N3", "45'20.5\""), "3.75569444"});

    // The decimal degrees and the DMS text are typed over too.
    Tabs(*w, 8);
    EXPECT_TRUE(w->HasFocus(C::RzEdit_DecLat));
    w->Type("10.5");
    ExpectLat(*w, {"10", "30", "0.00000000", Deg("N10", "30'00.00\""), "10.5"});
    EXPECT_TRUE(w->TakeErrors().empty());
    BackTabs(*w, 2);
    w->Type(Deg("N1", "2'3\""));
    (void)w->TakeErrors();
    ExpectLat(*w, {"1", "2", "3", Deg("N1", "2'3\""), "1.03416667"});
}

TYPED_TEST_P(KeyboardWindowTest, KeyCombinationsDoNotGetPastTheFilters) {
    struct TRow {
        const char* Name;
        C Field;
        TKeyStroke Stroke;
        std::string Text;
    };
    const TRow rows[] = {
        {"Ctrl+Backspace", C::RzNumericEdit_LatGrad, {TKey::Backspace, 0, true}, "55"},
        {"Ctrl+Delete", C::RzNumericEdit_LatGrad, {TKey::Delete, 0, true}, "55"},
        {"Ctrl+Z", C::RzNumericEdit_LatGrad, {TKey::Character, 'Z', true}, "55"},
        {"Ctrl+X", C::RzNumericEdit_LatGrad, {TKey::Character, 'X', true}, "55"},
        {"Ctrl+K", C::RzNumericEdit_LatGrad, {TKey::Character, 'K', true}, "55"},
        {"Ctrl+Backspace", C::RzNumericEdit_LatSec, {TKey::Backspace, 0, true}, "55"},
        {"Ctrl+Backspace", C::RzEdit_DecLat, {TKey::Backspace, 0, true}, "55"},
        {"Ctrl+Delete", C::RzEdit_DecLat, {TKey::Delete, 0, true}, "55"},
        {"Delete", C::RzNumericEdit_LatGrad, {TKey::Delete}, "0"},
        {"Shift+Delete", C::RzNumericEdit_LatGrad, {TKey::Delete, 0, false, true}, "0"},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(std::string(row.Name) + " in " + std::string(ControlName(row.Field)));
        auto w = this->Start();
        while (!w->HasFocus(row.Field))
            w->Tab();
        w->Type("55");
        w->BackTab();
        w->Tab(); // entered again: "55" selected
        w->PressKey(row.Stroke);
        EXPECT_EQ(w->Text(row.Field), row.Text);
        EXPECT_EQ(w->TakeBeeps(), 0);
        EXPECT_TRUE(w->TakeErrors().empty());
    }
}

REGISTER_TYPED_TEST_SUITE_P(KeyboardWindowTest,
                            WholeSessionCorrectsValuesAlreadyInFieldsWithoutAppending,
                            FieldEnteredByTabIsTypedOverInEveryField,
                            FieldsNotTypedOverAreTypedOverWhenEnteredAgain,
                            KeyCombinationsDoNotGetPastTheFilters);
