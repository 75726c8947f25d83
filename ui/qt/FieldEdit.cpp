#include "FieldEdit.h"

#include "AnsiText.h"
#include "KeyStroke.h"
#include "LogicCall.h"

#include <QFocusEvent>
#include <QKeyEvent>

#include <optional>

namespace {

// The key as the rules see it; the character comes from key and modifiers
// rather than text(), which differs between X and synthesized events.
TKeyStroke KeyStrokeOf(const QKeyEvent& event) {
    TKeyStroke stroke;
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    stroke.Ctrl = modifiers & Qt::ControlModifier;
    stroke.Shift = modifiers & Qt::ShiftModifier;
    stroke.Alt = modifiers & Qt::AltModifier;
    const int key = event.key();
    switch (key) {
    case Qt::Key_Backspace:
        stroke.Key = TKey::Backspace;
        return stroke;
    case Qt::Key_Delete:
        stroke.Key = TKey::Delete;
        return stroke;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        stroke.Key = TKey::Return;
        return stroke;
    case Qt::Key_Escape:
        stroke.Key = TKey::Escape;
        return stroke;
    case Qt::Key_Insert:
        stroke.Key = TKey::Insert;
        return stroke;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        stroke.Key = TKey::Navigation;
        return stroke;
    default:
        break;
    }
    if (stroke.Ctrl && !stroke.Alt) {
        // Qt names a printable key by its unshifted Latin character.
        if (key >= Qt::Key_Space && key <= Qt::Key_AsciiTilde) {
            stroke.Key = TKey::Character;
            stroke.Character = static_cast<char32_t>(key);
        }
        return stroke;
    }
    const QList<uint> codes = event.text().toUcs4();
    if (codes.size() == 1) {
        stroke.Key = TKey::Character;
        stroke.Character = static_cast<char32_t>(codes[0]);
    }
    return stroke;
}

// Several characters in one key event (a compose sequence) are typed one by one.
bool TypesSeveralCharacters(const QKeyEvent& event) {
    return !(event.modifiers() & Qt::ControlModifier) && event.text().toUcs4().size() > 1;
}

bool IsWindowSwitch(Qt::FocusReason reason) {
    return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
}

bool IsKeyboardFocus(Qt::FocusReason reason) {
    return reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
           reason == Qt::ShortcutFocusReason;
}

// Line-edit editing keys that type no character and have no counterpart
// among the characters the key filters judge: in a center-point field they
// would change the text past the filters, so they do nothing there.
bool EditsWithoutCharacter(const QKeyEvent& event) {
    for (const QKeySequence::StandardKey editing :
         {QKeySequence::DeleteEndOfWord, QKeySequence::DeleteStartOfWord,
          QKeySequence::DeleteEndOfLine, QKeySequence::DeleteCompleteLine, QKeySequence::Undo,
          QKeySequence::Redo})
        if (event.matches(editing))
            return true;
    return false;
}

int CodePointsIn(const QString& text) {
    return static_cast<int>(text.toUcs4().size());
}

} // namespace

TFieldEdit::TFieldEdit(TControlId id, QWidget* parent) : QLineEdit(parent), m_id(id) {}

void TFieldEdit::Attach(TFormEvents& events) {
    disconnect(this, &QLineEdit::textChanged, this, &TFieldEdit::TextChanged);
    connect(this, &QLineEdit::textChanged, this, &TFieldEdit::TextChanged);
    m_events = &events;
    m_deliveredText = text();
}

TEditState TFieldEdit::EditState() const {
    const QString current = text();
    const bool selected = hasSelectedText();
    const int start = selected ? selectionStart() : cursorPosition();
    TEditState state;
    state.Text = QStringToAnsi(current);
    state.SelStart = CodePointsIn(current.left(start));
    state.SelLength = selected ? CodePointsIn(current.mid(start, selectionLength())) : 0;
    return state;
}

void TFieldEdit::keyPressEvent(QKeyEvent* event) {
    if (!m_events) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    if (TypesSeveralCharacters(*event)) {
        for (const uint code : event->text().toUcs4()) {
            const char32_t c = code;
            QKeyEvent single(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier,
                             QString::fromUcs4(&c, 1), event->isAutoRepeat());
            keyPressEvent(&single);
        }
        event->accept();
        return;
    }
    if (const auto typed = TypedCharacter(KeyStrokeOf(*event)))
        FilterTypedCharacter(event, *typed);
    else if (IsCenterField(m_id) && EditsWithoutCharacter(*event))
        event->accept();
    else
        QLineEdit::keyPressEvent(event);
}

void TFieldEdit::FilterTypedCharacter(QKeyEvent* event, char32_t typed) {
    const QString original = QString::fromUcs4(&typed, 1);
    const std::string ansi = QStringToAnsi(original);
    const char key = ansi.size() == 1 ? ansi[0] : '?';
    const char result = CallLogic('\0', [&] { return m_events->KeyPress(m_id, key, EditState()); });
    event->accept();
    if (result == 0)
        return;
    if (IsControlCharacter(result)) {
        Perform(ControlCharacterAction(result), event->isAutoRepeat());
        return;
    }
    // A character the code page cannot hold goes in as the "?" the logic saw.
    insert(result == key && AnsiToQString(ansi) == original
               ? original
               : AnsiToQString(std::string(1, result)));
}

void TFieldEdit::Perform(TControlAction action, bool autoRepeat) {
    const auto sendKey = [&](int key, Qt::KeyboardModifiers modifiers) {
        QKeyEvent stroke(QEvent::KeyPress, key, modifiers, QString(), autoRepeat);
        QLineEdit::keyPressEvent(&stroke);
    };
    switch (action) {
    case TControlAction::SelectAll:
        selectAll();
        break;
    case TControlAction::Copy:
        copy();
        break;
    case TControlAction::DeleteBack:
        sendKey(Qt::Key_Backspace, Qt::NoModifier);
        break;
    case TControlAction::DeleteWordBack:
        sendKey(Qt::Key_Backspace, Qt::ControlModifier);
        break;
    case TControlAction::Paste:
        paste();
        break;
    case TControlAction::Cut:
        cut();
        break;
    case TControlAction::Redo:
        redo();
        break;
    case TControlAction::Undo:
        undo();
        break;
    case TControlAction::Submit:
    case TControlAction::Cancel:
    case TControlAction::None:
        break;
    }
}

void TFieldEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    DeliverFocusChanged(*event, true);
    // Entering by keyboard selects the whole text, so that typing replaces
    // it, also when the reformatting above has just rewritten it.
    if (m_events && IsKeyboardFocus(event->reason()))
        selectAll();
}

void TFieldEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    DeliverFocusChanged(*event, false);
}

void TFieldEdit::DeliverFocusChanged(const QFocusEvent& event, bool gained) {
    // A modal box or pop-up taking the activation is no change of focus
    // within the window: the field still counts as focused.
    if (!m_events || !IsNumericEdit(m_id) || IsWindowSwitch(event.reason()))
        return;
    CallLogic([&] { m_events->FocusChanged(m_id, gained); });
}

void TFieldEdit::TextChanged(const QString& text) {
    if (!m_events || text == m_deliveredText)
        return;
    m_deliveredText = text;
    CallLogic([&] { m_events->Change(m_id); });
}
