/*
 * Typed tests that drive a toolkit from both ends, through the form interface a window uses and
 * through simulated user actions, and compare the events it raises with an exact list. A test
 * calls Start, which loads texts and only then attaches the event log, sets the handlers it needs,
 * acts, and reads the log with Take. Taking also empties the log, so a Take whose result is
 * ignored throws away the events of the preparation. Comparing whole lists makes an extra, missing
 * or reordered event fail too.
 */
#pragma once
// What the window logic relies on of any toolkit, checked on each of them.
// Include in exactly one source of a test executable, then instantiate with a
// default-constructible TToolkitUnderTest:
//     INSTANTIATE_TYPED_TEST_SUITE_P(Qt, ToolkitContract, TQtToolkitUnderTest);

#include "EventLog.h"
#include "ToolkitUnderTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// GoogleTest builds a new fixture for each test, so toolkit state carries over only between the
// table rows of one test, where it is either wanted or has to be cleared by Restart.
template <class TUnderTest> class ToolkitContract : public ::testing::Test {
protected:
    using C = TControlId;

    ToolkitContract()
        : m_ui(std::make_unique<TUnderTest>()),
          m_log(std::make_unique<TEventLog>(m_ui->Toolkit())) {}

    // A fresh toolkit and log, for the next row of a table.
    void Restart() {
        // Resetting first destroys the old toolkit before the new one is built; plain assignment
        // would construct the new one while the old still exists.
        m_ui.reset();
        m_ui = std::make_unique<TUnderTest>();
        // The log is built on one toolkit, so it is replaced as well. Handlers set on the old log
        // go with it, and nothing is attached until Start is called again.
        m_log = std::make_unique<TEventLog>(m_ui->Toolkit());
    }

    TFormToolkit& Toolkit() { return m_ui->Toolkit(); }
    TToolkitUnderTest& Ui() { return *m_ui; }
    TEventLog& Log() { return *m_log; }

    // Start texts, then events on.
    void Start(std::initializer_list<std::pair<C, std::string>> texts = {}) {
        for (const auto& [id, text] : texts)
            m_ui->Load(id, text);
        m_ui->Attach(*m_log);
    }

    // Entry i belongs to the control whose enumerator has the value i, so the ids must run from 0
    // to ControlCount - 1 without gaps.
    std::vector<bool> FocusedFlags() {
        std::vector<bool> flags;
        for (std::size_t i = 0; i < ControlCount; ++i)
            flags.push_back(Toolkit().Focused(static_cast<C>(i)));
        return flags;
    }

private:
    // Declared before m_log because members are initialised in this order and the log's
    // construction already calls m_ui->Toolkit().
    std::unique_ptr<TToolkitUnderTest> m_ui;
    std::unique_ptr<TEventLog> m_log;
};

// The tests are type-parameterised: each needs its name in the registration list at the end, and
// base members need this-> because the base class depends on the type parameter.
TYPED_TEST_SUITE_P(ToolkitContract);

TYPED_TEST_P(ToolkitContract, StartTextsRaiseNoChange) {
    this->Start({{TControlId::LTLat, "a"}, {TControlId::RzEdit_DecLat, "00.000000"}});
    EXPECT_EQ(this->Toolkit().Text(TControlId::LTLat), "a");
    EXPECT_EQ(this->Toolkit().Text(TControlId::RzEdit_DecLat), "00.000000");
    // Load ran before the log was attached, so an event found here would be one that was delivered
    // late.
    EXPECT_TRUE(this->Log().Take().empty());
}

TYPED_TEST_P(ToolkitContract, SetTextRaisesOneChangeThatSeesTheNewText) {
    using C = TControlId;
    this->Start({{C::LTLat, "a"}});
    this->Toolkit().SetText(C::LTLat, "b");
    EXPECT_EQ(this->Log().Take(), std::vector<TEvent>{ChangeOf(C::LTLat, "b")});
}

TYPED_TEST_P(ToolkitContract, SetTextOfTheTextHeldRaisesNothing) {
    using C = TControlId;
    this->Start();
    // The last text is split into two literals because a hex escape takes in every hex digit that
    // follows: the zeros after \xB0 would become part of it.
    for (const std::string text : {"200", "",
                                   "N00\xB0"
                                   "00'00.00\""}) {
        SCOPED_TRACE(text);
        this->Toolkit().SetText(C::RzEdit_CPLat_, text);
        // The first write may change the text, so its event is dropped; only the second write, of
        // the text now held, has to be silent.
        this->Log().Take();
        this->Toolkit().SetText(C::RzEdit_CPLat_, text);
        EXPECT_TRUE(this->Log().Take().empty());
    }
}

TYPED_TEST_P(ToolkitContract, ChangeHandlerWritesNestAndEndBeforeTheOuterWriteReturns) {
    using C = TControlId;
    // Each start text differs from what the handler writes, so the first write to each field is a
    // real change.
    this->Start(
        {{C::RzEdit_DecLat, "0"}, {C::RzEdit_CPLat_, "x"}, {C::RzNumericEdit_LatGrad, "0"}});
    std::vector<std::string> trace;
    // Enter is noted before the handler's own writes and leave after them. A toolkit that queued
    // its events would show "leave RzEdit_DecLat" before "enter RzEdit_CPLat_" and fail.
    this->Log().OnChange = [&](C id) {
        trace.push_back("enter " + std::string(ControlName(id)));
        if (id == C::RzEdit_DecLat) {
            this->Toolkit().SetText(C::RzEdit_CPLat_, "N55");
            this->Toolkit().SetText(C::RzNumericEdit_LatGrad, "55");
        } else if (id == C::RzEdit_CPLat_) {
            this->Toolkit().SetText(C::RzNumericEdit_LatGrad, "55");
        }
        trace.push_back("leave " + std::string(ControlName(id)));
    };
    this->Toolkit().SetText(C::RzEdit_DecLat, "55");
    trace.push_back("returned");
    // The second write of "55" into the degrees finds it there and raises nothing.
    EXPECT_EQ(trace, (std::vector<std::string>{"enter RzEdit_DecLat", "enter RzEdit_CPLat_",
                                               "enter RzNumericEdit_LatGrad",
                                               "leave RzNumericEdit_LatGrad", "leave RzEdit_CPLat_",
                                               "leave RzEdit_DecLat", "returned"}));
    EXPECT_EQ(this->Toolkit().Text(C::RzNumericEdit_LatGrad), "55");
}

TYPED_TEST_P(ToolkitContract, ChangeHandlerRewritingItsOwnFieldRaisesANestedChange) {
    using C = TControlId;
    this->Start({{C::RzEdit_DecLat, "0"}});
    // The comparison ends the recursion: the nested call already finds "1.5" and writes nothing.
    this->Log().OnChange = [&](C id) {
        if (this->Toolkit().Text(id) == "1,5")
            this->Toolkit().SetText(id, "1.5");
    };
    this->Toolkit().SetText(C::RzEdit_DecLat, "1,5");
    // The outer event comes first and keeps "1,5", although the field holds "1.5" by the time the
    // outer write returns.
    EXPECT_EQ(this->Log().Take(), (std::vector<TEvent>{ChangeOf(C::RzEdit_DecLat, "1,5"),
                                                       ChangeOf(C::RzEdit_DecLat, "1.5")}));
    EXPECT_EQ(this->Toolkit().Text(C::RzEdit_DecLat), "1.5");
}

TYPED_TEST_P(ToolkitContract, TextsKeepEveryByteOfTheCodePage) {
    std::string every;
    // These are the 224 values from 32 to 255; control codes below 32 are left out. A toolkit that
    // converts to Unicode and back must return each byte unchanged, 127 and unassigned ones
    // included.
    for (int code = 32; code < 256; ++code)
        every.push_back(static_cast<char>(code));
    this->Start();
    this->Toolkit().SetText(TControlId::RDLon, every);
    EXPECT_EQ(this->Toolkit().Text(TControlId::RDLon), every);
    EXPECT_EQ(this->Log().Take(), std::vector<TEvent>{ChangeOf(TControlId::RDLon, every)});
}

TYPED_TEST_P(ToolkitContract, FocusedIsTrueForTheFocusedControlOnly) {
    using C = TControlId;
    this->Start();
    for (const C id : {C::RzNumericEdit_LatGrad, C::RzNumericEdit_LatSec, C::RzEdit_CPLon_,
                       C::RzNumericEdit_Horiz, C::Button2, C::RDLon, C::RzBitBtn_SaveKML}) {
        SCOPED_TRACE(ControlName(id));
        this->Ui().MoveFocus(id);
        std::vector<bool> expected(ControlCount, false);
        expected[static_cast<std::size_t>(id)] = true;
        // Comparing the flags of all controls also catches one that still reports the focus after
        // it has moved on.
        EXPECT_EQ(this->FocusedFlags(), expected);
    }
}

TYPED_TEST_P(ToolkitContract, FocusHandOverIsSeenInsideFocusChanged) {
    using C = TControlId;
    this->Start();
    this->Ui().MoveFocus(C::RzNumericEdit_Vert);
    this->Log().Take();
    std::vector<std::string> seen;
    this->Log().OnFocusChanged = [&](C id, bool gained) {
        seen.push_back(std::string(ControlName(id)) + (gained ? " gained:" : " lost:") +
                       (this->Toolkit().Focused(C::RzNumericEdit_Vert) ? " Vert" : "") +
                       (this->Toolkit().Focused(C::RzNumericEdit_Horiz) ? " Horiz" : ""));
    };
    this->Ui().MoveFocus(C::RzNumericEdit_Horiz);
    // The focus has already moved when the loss is reported: the old field no longer reports it
    // and the new one does. A toolkit that notifies before switching would give "lost: Vert".
    EXPECT_EQ(seen, (std::vector<std::string>{"RzNumericEdit_Vert lost: Horiz",
                                              "RzNumericEdit_Horiz gained: Horiz"}));
}

TYPED_TEST_P(ToolkitContract, FocusChangedIsRaisedForNumericEditsOnly) {
    using C = TControlId;
    this->Start();
    for (const C id : {C::LTLat, C::LTLon, C::Button2, C::RzEdit_DecLat, C::RzNumericEdit_LatSec,
                       C::RzNumericEdit_LatMin, C::RzEdit_CPLat_})
        this->Ui().MoveFocus(id);
    // Of the seven controls visited only RzNumericEdit_LatMin reports gain and loss.
    // RzNumericEdit_LatSec is expected to stay silent in spite of its name.
    EXPECT_EQ(this->Log().Take(), (std::vector<TEvent>{FocusOf(C::RzNumericEdit_LatMin, true),
                                                       FocusOf(C::RzNumericEdit_LatMin, false)}));
}

TYPED_TEST_P(ToolkitContract, TypedCharacterSeesTheFieldBeforeItIsInserted) {
    using C = TControlId;
    this->Start({{C::LTLat, "12"}});
    this->Ui().MoveFocus(C::LTLat);
    this->Ui().TypeKey('3');
    this->Ui().SelectAll();
    this->Ui().TypeKey('\xE0');
    // The last arguments of KeyPressOf are the selection's start and length. '3' arrives with the
    // caret at 2 in "12"; after SelectAll the next key arrives with 0 and 3 in "123", and the
    // change then replaces all three characters.
    EXPECT_EQ(this->Log().Take(),
              (std::vector<TEvent>{KeyPressOf(C::LTLat, '3', "12", 2), ChangeOf(C::LTLat, "123"),
                                   KeyPressOf(C::LTLat, '\xE0', "123", 0, 3),
                                   ChangeOf(C::LTLat, "\xE0")}));
}

// A user edit that leaves the text as it was is no change of the text.
TYPED_TEST_P(ToolkitContract, TypingOverASelectionOfTheSameCharacterRaisesNoChange) {
    using C = TControlId;
    this->Start({{C::LTLat, "5"}});
    this->Ui().MoveFocus(C::LTLat);
    this->Ui().SelectAll();
    this->Ui().TypeKey('5');
    // The key press is still reported, with the "5" selected, but replacing "5" by "5" must not
    // raise a change.
    EXPECT_EQ(this->Log().Take(), std::vector<TEvent>{KeyPressOf(C::LTLat, '5', "5", 0, 1)});
    EXPECT_EQ(this->Toolkit().Text(C::LTLat), "5");
}

TYPED_TEST_P(ToolkitContract, KeyPressAnswerIsWhatReachesTheField) {
    using C = TControlId;
    struct TRow {
        char Typed;
        char Answer;
        std::string Text;
    };
    // The answer is handled as if it had been typed: 0 drops the key, '\b' given for '-' deletes
    // the 2 and leaves "1", and '?' given for another byte is inserted instead. '\r' reaches the
    // field but does not alter its text.
    const TRow rows[] = {
        {'5', '5', "125"}, {',', '.', "12."}, {'x', 0, "12"},       {'\b', '\b', "1"},
        {'\b', 0, "12"},   {'-', '\b', "1"},  {'\xC0', '?', "12?"}, {'\r', '\r', "12"},
    };
    this->Start();
    this->Ui().MoveFocus(C::RzEdit_DecLon);
    for (const TRow& row : rows) {
        SCOPED_TRACE(std::string("typed ") + row.Typed + ", answered " + row.Answer);
        // Puts back the text the previous row altered. Each row expects its key at position 2, so
        // the write must also leave the caret at the end of "12".
        this->Toolkit().SetText(C::RzEdit_DecLon, "12");
        this->Log().OnKeyPress = [&](C, char, const TEditState&) { return row.Answer; };
        this->Log().Take();
        this->Ui().TypeKey(row.Typed);
        std::vector<TEvent> expected = {KeyPressOf(C::RzEdit_DecLon, row.Typed, "12", 2)};
        // Rows that end with "12" again expect the key press alone.
        if (row.Text != "12")
            expected.push_back(ChangeOf(C::RzEdit_DecLon, row.Text));
        EXPECT_EQ(this->Log().Take(), expected);
        EXPECT_EQ(this->Toolkit().Text(C::RzEdit_DecLon), row.Text);
    }
}

TYPED_TEST_P(ToolkitContract, ClickMovesTheFocusToTheButtonFirst) {
    using C = TControlId;
    this->Start();
    this->Ui().MoveFocus(C::RzNumericEdit_Vert);
    this->Log().Take();
    bool buttonFocusedInClick = false;
    this->Log().OnClick = [&](C id) { buttonFocusedInClick = this->Toolkit().Focused(id); };
    this->Ui().ClickButton(C::Button2);
    // The numeric edit's loss comes before the click. Button2 gaining the focus adds no event of
    // its own, so the flag set in the handler is what shows that it had the focus by then.
    EXPECT_EQ(this->Log().Take(),
              (std::vector<TEvent>{FocusOf(C::RzNumericEdit_Vert, false), ClickOf(C::Button2)}));
    EXPECT_TRUE(buttonFocusedInClick);
}

TYPED_TEST_P(ToolkitContract, SpaceOrEnterClicksTheFocusedButtonOnly) {
    using C = TControlId;
    this->Start();
    this->Ui().MoveFocus(C::RzBitBtn_SaveKML);
    this->Ui().TypeKey(' ');
    this->Ui().TypeKey('\r');
    this->Ui().MoveFocus(C::LTLat);
    this->Ui().TypeKey('\r');
    // On a button each key gives one click and no key press; on an edit field Enter is an ordinary
    // key press and clicks nothing.
    EXPECT_EQ(this->Log().Take(),
              (std::vector<TEvent>{ClickOf(C::RzBitBtn_SaveKML), ClickOf(C::RzBitBtn_SaveKML),
                                   KeyPressOf(C::LTLat, '\r', "", 0)}));
}

TYPED_TEST_P(ToolkitContract, ErrorBoxLeavesTheFocusWhereItWas) {
    using C = TControlId;
    this->Start({{C::RzNumericEdit_Horiz, "200"}});
    this->Ui().MoveFocus(C::RzNumericEdit_Horiz);
    this->Log().Take();
    this->Toolkit().ShowError("selrect", "'abc' is not a valid floating point value.");
    // A box that took the focus and gave it back would leave a lost and a gained event here.
    EXPECT_TRUE(this->Log().Take().empty());
    EXPECT_TRUE(this->Toolkit().Focused(C::RzNumericEdit_Horiz));
    this->Ui().TypeKey('7');
    // Position 3 shows that the caret, too, is where it was before the box: the 7 goes after
    // "200".
    EXPECT_EQ(this->Log().Take(),
              (std::vector<TEvent>{KeyPressOf(C::RzNumericEdit_Horiz, '7', "200", 3),
                                   ChangeOf(C::RzNumericEdit_Horiz, "2007")}));
}

// Entering a field by keyboard selects its whole text, so that typing
// replaces it; a click puts the caret where it was clicked.
TYPED_TEST_P(ToolkitContract, TabSelectsTheWholeTextAndTypingReplacesIt) {
    using C = TControlId;
    this->Start({{C::RzNumericEdit_LatGrad, "55"},
                 {C::RzNumericEdit_LatMin, "0"},
                 {C::RzNumericEdit_LatSec, "00.00"}});
    this->Ui().MoveFocus(C::RzNumericEdit_LatGrad);
    struct TRow {
        int Step;
        C Entered;
        std::string Before;
        char Typed;
    };
    // The rows build on each other: the third goes back to the minutes and finds the "4" typed by
    // the first, so their order matters.
    const TRow rows[] = {{+1, C::RzNumericEdit_LatMin, "0", '4'},
                         {+1, C::RzNumericEdit_LatSec, "00.00", '5'},
                         {-1, C::RzNumericEdit_LatMin, "4", '6'}};
    for (const TRow& row : rows) {
        SCOPED_TRACE(ControlName(row.Entered));
        this->Ui().Tab(row.Step);
        this->Log().Take();
        this->Ui().TypeKey(row.Typed);
        EXPECT_EQ(this->Log().Take(),
                  (std::vector<TEvent>{KeyPressOf(row.Entered, row.Typed, row.Before, 0,
                                                  static_cast<int>(row.Before.size())),
                                       ChangeOf(row.Entered, std::string(1, row.Typed))}));
    }
    // MoveFocus puts the caret at the end without selecting, so the 4 is appended to "55" instead
    // of replacing it.
    this->Ui().MoveFocus(C::RzNumericEdit_LatGrad);
    this->Log().Take();
    this->Ui().TypeKey('4');
    EXPECT_EQ(this->Toolkit().Text(C::RzNumericEdit_LatGrad), "554");
}

TYPED_TEST_P(ToolkitContract, ReformatOnEnteringKeepsTheSelectionOrSelectsTheNewText) {
    using C = TControlId;
    // "1,500" is what RzNumericEdit_Vert already holds, so rewriting it changes nothing and the
    // selection must survive. "1,000" replaces the "1E3" of RzNumericEdit_Horiz, and the new text
    // must then be selected.
    for (const std::string reformatted : {"1,500", "1,000"}) {
        SCOPED_TRACE(reformatted);
        this->Restart();
        this->Start({{C::RzNumericEdit_Vert, "1,500"}, {C::RzNumericEdit_Horiz, "1E3"}});
        // Starts on the neighbour of the field to be entered, so that a single Tab or Shift+Tab
        // enters it by keyboard. The reformatting handler is not set yet and does not run for this
        // move.
        this->Ui().MoveFocus(reformatted == "1,500" ? C::RzNumericEdit_Horiz
                                                    : C::RzNumericEdit_Vert);
        const C entered = reformatted == "1,500" ? C::RzNumericEdit_Vert : C::RzNumericEdit_Horiz;
        this->Log().OnFocusChanged = [&](C id, bool gained) {
            if (gained && id == entered)
                this->Toolkit().SetText(id, reformatted);
        };
        this->Ui().Tab(entered == C::RzNumericEdit_Vert ? -1 : +1);
        this->Log().OnFocusChanged = nullptr;
        this->Log().Take();
        this->Ui().TypeKey('3');
        // The selection must be 5 long in both rows; one kept from the three characters of "1E3"
        // would fail.
        EXPECT_EQ(this->Log().Take(),
                  (std::vector<TEvent>{KeyPressOf(entered, '3', reformatted, 0,
                                                  static_cast<int>(reformatted.size())),
                                       ChangeOf(entered, "3")}));
    }
}

// Every key combination reaches the key filters as the character it types;
// keys that type none keep their ordinary meaning, except the line-edit
// deletions that have no character, which do nothing in a center-point field.
TYPED_TEST_P(ToolkitContract, KeyCombinationsDeliverTheirCharacterToTheFilters) {
    using C = TControlId;
    struct TRow {
        const char* Name;
        TKeyStroke Stroke;
        int Delivered; // -1: no key press at all
        std::string Text;
    };
    const auto ctrl = [](char32_t c) { return TKeyStroke{TKey::Character, c, true}; };
    // Ctrl with a letter delivers the letter's place in the alphabet: 'Z' is 90, less 64 gives 26.
    // Delete and Shift+Delete raise no key press, yet they remove the selected text.
    const TRow rows[] = {
        {"Backspace", {TKey::Backspace}, 8, "55"},
        {"Ctrl+Backspace", {TKey::Backspace, 0, true}, 127, "55"},
        {"Ctrl+Z", ctrl('Z'), 26, "55"},
        {"Ctrl+Y", ctrl('Y'), 25, "55"},
        {"Ctrl+C", ctrl('C'), 3, "55"},
        {"Ctrl+V", ctrl('V'), 22, "55"},
        {"Ctrl+X", ctrl('X'), 24, "55"},
        {"Ctrl+K", ctrl('K'), 11, "55"},
        {"Ctrl+U", ctrl('U'), 21, "55"},
        {"Ctrl+Delete", {TKey::Delete, 0, true}, -1, "55"},
        {"Delete", {TKey::Delete}, -1, ""},
        {"Shift+Delete", {TKey::Delete, 0, false, true}, -1, ""},
        {"Ctrl+Insert", {TKey::Insert, 0, true}, -1, "55"},
        {"Home", {TKey::Navigation}, -1, "55"},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Name);
        this->Restart();
        this->Start({{C::RzNumericEdit_LatGrad, "55"}});
        // Swallows every character, so a text that changes was changed without passing the filter.
        // If Backspace were let through, it would delete the selected "55".
        this->Log().OnKeyPress = [](C, char, const TEditState&) -> char { return 0; };
        // Going back with Tab selects the whole field, which the expected selection of 0 and 2
        // relies on; moving straight to the degrees would leave only a caret at the end.
        this->Ui().MoveFocus(C::RzNumericEdit_LongGrad);
        this->Ui().Tab(-1); // back past the seconds and minutes
        this->Ui().Tab(-1);
        this->Ui().Tab(-1);
        this->Log().Take();
        this->Ui().PressKey(row.Stroke);
        std::vector<TEvent> expected;
        if (row.Delivered >= 0)
            expected.push_back(
                KeyPressOf(C::RzNumericEdit_LatGrad, static_cast<char>(row.Delivered), "55", 0, 2));
        if (row.Text != "55")
            expected.push_back(ChangeOf(C::RzNumericEdit_LatGrad, row.Text));
        EXPECT_EQ(this->Log().Take(), expected);
        EXPECT_EQ(this->Toolkit().Text(C::RzNumericEdit_LatGrad), row.Text);
    }
}

// GoogleTest checks this list against the tests defined above and stops with an error when one is
// left out.
REGISTER_TYPED_TEST_SUITE_P(
    ToolkitContract, StartTextsRaiseNoChange, SetTextRaisesOneChangeThatSeesTheNewText,
    SetTextOfTheTextHeldRaisesNothing, ChangeHandlerWritesNestAndEndBeforeTheOuterWriteReturns,
    ChangeHandlerRewritingItsOwnFieldRaisesANestedChange, TextsKeepEveryByteOfTheCodePage,
    FocusedIsTrueForTheFocusedControlOnly, FocusHandOverIsSeenInsideFocusChanged,
    FocusChangedIsRaisedForNumericEditsOnly, TypedCharacterSeesTheFieldBeforeItIsInserted,
    TypingOverASelectionOfTheSameCharacterRaisesNoChange, KeyPressAnswerIsWhatReachesTheField,
    ClickMovesTheFocusToTheButtonFirst, SpaceOrEnterClicksTheFocusedButtonOnly,
    ErrorBoxLeavesTheFocusWhereItWas, TabSelectsTheWholeTextAndTypingReplacesIt,
    ReformatOnEnteringKeepsTheSelectionOrSelectsTheNewText,
    KeyCombinationsDeliverTheirCharacterToTheFilters);
