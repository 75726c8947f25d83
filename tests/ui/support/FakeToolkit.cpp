/*
 * Stands in for the real widgets: it keeps text, caret and selection per control in memory and
 * turns simulated user actions into calls on the attached form. Events are delivered
 * synchronously, so a handler can call SetText and nest a further change before the outer call
 * returns. Typing, deleting and pasting all end in UserEdit, which stores the new state and then
 * raises the change. The driver at the end builds a form on this toolkit, fills the fields, and
 * only then attaches the form and sets the focus.
 */
#include "FakeToolkit.h"

#include "KeyStroke.h"
#include "Unit1.h"

void TFakeToolkit::Load(TControlId id, const std::string& text) {
    Field(id).Text = text;
    Field(id).SelStart = static_cast<int>(text.size());
    Field(id).SelLength = 0;
}

std::string TFakeToolkit::Text(TControlId id) const {
    return Field(id).Text;
}

void TFakeToolkit::SetText(TControlId id, const std::string& text) {
    TField& field = Field(id);
    // Writing an equal text raises nothing and leaves the caret alone, so a change handler that
    // writes back the same value ends the nesting here.
    if (field.Text == text)
        return;
    field.Text = text;
    field.SelStart = static_cast<int>(text.size());
    field.SelLength = 0;
    RaiseChange(id);
}

bool TFakeToolkit::Focused(TControlId id) const {
    return m_focus == id;
}

void TFakeToolkit::ShowError(const std::string& title, const std::string& text) {
    m_lastErrorTitle = title;
    m_errors.push_back(text);
}

std::optional<std::string> TFakeToolkit::ExecuteSaveDialog(const std::string& initialPath) {
    // Recorded before the answer is looked up, so a dialog with no scripted answer still shows in
    // the list. An empty queue gives the same result as a queued nullopt.
    m_saveInitialPaths.push_back(initialPath);
    if (m_saveAnswers.empty())
        return std::nullopt;
    auto answer = std::move(m_saveAnswers.front());
    m_saveAnswers.pop_front();
    return answer;
}

void TFakeToolkit::RaiseChange(TControlId id) {
    // Logged even when no form is attached.
    m_changeLog.push_back(id);
    if (m_events)
        m_events->Change(id);
}

void TFakeToolkit::UserEdit(TControlId id, std::string text, int caret) {
    TField& field = Field(id);
    // Compared before the move below overwrites the old text. The caret is stored even if the text
    // is the same, and nothing is written after the event, so a SetText made by the handler
    // stands.
    const bool changed = field.Text != text;
    field.Text = std::move(text);
    field.SelStart = caret;
    field.SelLength = 0;
    if (changed)
        RaiseChange(id);
}

void TFakeToolkit::MoveFocus(TControlId id, bool selectAll) {
    // Focusing the focused control again sends no events and keeps its selection.
    if (m_focus == id)
        return;
    const auto previous = m_focus;
    m_focus = id;
    TField& field = Field(id);
    field.SelStart = selectAll ? 0 : static_cast<int>(field.Text.size());
    field.SelLength = selectAll ? static_cast<int>(field.Text.size()) : 0;
    // The control that receives the focus already has it while the one that
    // lost it reformats, as on real widgets.
    if (m_events && previous && IsNumericEdit(*previous))
        m_events->FocusChanged(*previous, false);
    if (m_events && IsNumericEdit(id))
        m_events->FocusChanged(id, true);
    // Entering by keyboard selects the whole text, also a reformatted one.
    if (selectAll && m_focus == id) {
        // A SetText from the handlers above leaves the caret at the end with nothing selected, so
        // the selection is computed again from the current text.
        field.SelStart = 0;
        field.SelLength = static_cast<int>(field.Text.size());
    }
}

void TFakeToolkit::Tab(int step) {
    const int count = static_cast<int>(ControlCount);
    // With no focus, -step cancels the step and either direction lands on control 0. Adding count
    // keeps the remainder from going negative: with 5 controls, stepping back from 0 gives -1,
    // then 4.
    const int current = m_focus ? static_cast<int>(*m_focus) : -step;
    MoveFocus(static_cast<TControlId>(((current + step) % count + count) % count), true);
}

void TFakeToolkit::TypeKey(char key) {
    if (!m_focus || !m_events)
        return;
    const TControlId id = *m_focus;
    if (IsButton(id)) {
        if (key == ' ' || key == '\r')
            m_events->Click(id);
        return;
    }
    TField& field = Field(id);
    // The form sees the key before the field does: it can swallow it by returning 0 or substitute
    // another character, and only the returned one is acted on.
    const char typed = m_events->KeyPress(id, key, {field.Text, field.SelStart, field.SelLength});
    if (typed == 0)
        return;
    if (!IsControlCharacter(typed)) {
        ReplaceSelection(std::string(1, typed));
        return;
    }
    switch (ControlCharacterAction(typed)) {
    case TControlAction::DeleteBack:
        // With nothing selected, the character before the caret becomes the selection. At position
        // 0 the replacement is empty and raises no change.
        if (field.SelLength == 0 && field.SelStart > 0) {
            --field.SelStart;
            field.SelLength = 1;
        }
        ReplaceSelection("");
        break;
    case TControlAction::DeleteWordBack: {
        if (field.SelLength == 0) {
            // Back over the spaces before the caret, then over the word.
            int start = field.SelStart;
            while (start > 0 && field.Text[static_cast<std::size_t>(start - 1)] == ' ')
                --start;
            while (start > 0 && field.Text[static_cast<std::size_t>(start - 1)] != ' ')
                --start;
            // For "ab cd  " with the caret at 7, start goes back to 5 over the spaces and to 3
            // over the word, so 4 characters are removed and "ab " remains.
            field.SelLength = field.SelStart - start;
            field.SelStart = start;
        }
        ReplaceSelection("");
        break;
    }
    case TControlAction::SelectAll:
        SelectAll();
        break;
    case TControlAction::Paste:
        Paste(m_clipboard);
        break;
    case TControlAction::Copy:
        CopySelection();
        break;
    case TControlAction::Cut:
        CopySelection();
        ReplaceSelection("");
        break;
    default:
        break; // no undo history here; the other control characters edit nothing
    }
}

void TFakeToolkit::PressKey(const TKeyStroke& stroke) {
    // Strokes that type a character take the TypeKey route, so the form can filter them. Delete is
    // handled below without a KeyPress.
    if (const auto typed = TypedCharacter(stroke)) {
        // The double holds code-page bytes; what it is pressed with is ASCII.
        TypeKey(static_cast<char>(*typed));
        return;
    }
    if (stroke.Key != TKey::Delete || !m_focus || IsButton(*m_focus))
        return;
    if (stroke.Shift && !stroke.Ctrl) { // cut
        CopySelection();
        ReplaceSelection("");
    } else if (!stroke.Ctrl) {
        PressDelete();
    }
    // Ctrl+Delete deletes a word in a plain line edit; no field here models it,
    // and in the center-point fields it does nothing.
}

// Needs a focused control, as does ReplaceSelection: neither checks m_focus, so callers must do so
// first.
void TFakeToolkit::CopySelection() {
    const TField& field = Field(*m_focus);
    m_clipboard = field.Text.substr(static_cast<std::size_t>(field.SelStart),
                                    static_cast<std::size_t>(field.SelLength));
}

void TFakeToolkit::ReplaceSelection(const std::string& inserted) {
    TField& field = Field(*m_focus);
    // Edited as a copy, because UserEdit detects a change by comparing with the text still in the
    // field.
    std::string text = field.Text;
    text.replace(static_cast<std::size_t>(field.SelStart),
                 static_cast<std::size_t>(field.SelLength), inserted);
    // The caret ends up after the insertion: replacing "2." in "12.5" with "7" gives "175" and
    // caret 2.
    UserEdit(*m_focus, std::move(text), field.SelStart + static_cast<int>(inserted.size()));
}

void TFakeToolkit::PressDelete() {
    if (!m_focus || IsButton(*m_focus))
        return;
    TField& field = Field(*m_focus);
    std::string text = field.Text;
    // Removes the selection or else the character after the caret; at the end of the text nothing
    // changes and no event is raised.
    if (field.SelLength > 0)
        text.erase(static_cast<std::size_t>(field.SelStart),
                   static_cast<std::size_t>(field.SelLength));
    else if (static_cast<std::size_t>(field.SelStart) < text.size())
        text.erase(static_cast<std::size_t>(field.SelStart), 1);
    UserEdit(*m_focus, std::move(text), field.SelStart);
}

void TFakeToolkit::SelectAll() {
    if (!m_focus)
        return;
    TField& field = Field(*m_focus);
    field.SelStart = 0;
    field.SelLength = static_cast<int>(field.Text.size());
}

void TFakeToolkit::Paste(std::string_view pasted) {
    if (!m_focus || IsButton(*m_focus))
        return;
    TField& field = Field(*m_focus);
    std::string text = field.Text;
    // Goes in as one edit, so there is at most one direct change event and the pasted characters
    // do not pass through KeyPress.
    text.replace(static_cast<std::size_t>(field.SelStart),
                 static_cast<std::size_t>(field.SelLength), pasted);
    UserEdit(*m_focus, std::move(text), field.SelStart + static_cast<int>(pasted.size()));
}

void TFakeToolkit::ClickButton(TControlId id) {
    // Focus moves first, so a numeric field being left gets its FocusChanged before the click is
    // handled.
    MoveFocus(id, false);
    if (m_events)
        m_events->Click(id);
}

std::vector<std::string> TFakeToolkit::TakeErrors() {
    auto errors = std::move(m_errors);
    // Reading drains the list: the next call returns only errors shown since this one. The last
    // title is kept.
    m_errors.clear();
    return errors;
}

int TFakeToolkit::TakeBeeps() {
    const int beeps = m_beeps;
    m_beeps = 0;
    return beeps;
}

TFakeWindowDriver::TFakeWindowDriver(TLocaleSeparators separators, std::string title)
    : m_form(std::make_unique<TForm1>(m_toolkit, separators, std::move(title))) {
    for (std::size_t i = 0; i < ControlCount; ++i) {
        const auto id = static_cast<TControlId>(i);
        m_toolkit.Load(id, TForm1::InitialText(id, separators.Decimal));
    }
    // Attached after the texts are loaded and before the first focus, so the form can receive that
    // focus event.
    m_toolkit.Attach(m_form.get());
    m_toolkit.MoveFocus(TControlId::RzNumericEdit_LatGrad, true);
}

// Defined here because the header only forward-declares TForm1, and unique_ptr needs the complete
// type to delete it.
TFakeWindowDriver::~TFakeWindowDriver() = default;

void TFakeWindowDriver::Click(TControlId id) {
    if (IsButton(id))
        m_toolkit.ClickButton(id);
    else
        m_toolkit.MoveFocus(id, false);
}

void TFakeWindowDriver::Type(std::string_view keys) {
    for (const char key : keys)
        m_toolkit.TypeKey(key);
}
