#include "FieldEdit.h"

#include "AnsiText.h"
#include "LogicCall.h"

#include <QFocusEvent>
#include <QKeyEvent>

#include <optional>

namespace {

constexpr char32_t Backspace = 8;
constexpr char32_t CarriageReturn = 13;
constexpr char32_t Escape = 27;
constexpr char32_t FirstPrintable = 32;
constexpr char32_t Delete = 127;

// The character a key types, from key and modifiers rather than text(): for
// Ctrl+letter and Delete, text() differs between X and synthesized events.
std::optional<char32_t> TypedCharacter(const QKeyEvent& event) {
    const int key = event.key();
    if (event.modifiers() & Qt::ControlModifier) {
        if (key >= Qt::Key_A && key <= Qt::Key_Z)
            return static_cast<char32_t>(key - Qt::Key_A + 1);
        return std::nullopt;
    }
    switch (key) {
    case Qt::Key_Backspace:
        return Backspace;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return CarriageReturn;
    case Qt::Key_Escape:
        return Escape;
    default:
        break;
    }
    const QList<uint> codes = event.text().toUcs4();
    if (codes.size() != 1 || codes[0] < FirstPrintable || codes[0] == Delete)
        return std::nullopt;
    return static_cast<char32_t>(codes[0]);
}

// Several characters in one key event (a compose sequence) are typed one by one.
bool TypesSeveralCharacters(const QKeyEvent& event) {
    return !(event.modifiers() & Qt::ControlModifier) && event.text().toUcs4().size() > 1;
}

bool IsWindowSwitch(Qt::FocusReason reason) {
    return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
}

// The key that makes the base class do what typing `ansi` does: control
// characters keep their action (Backspace deletes, Ctrl+V pastes).
struct TKeyStroke {
    int Key;
    Qt::KeyboardModifiers Modifiers;
    QString Text;
};

TKeyStroke KeyStrokeTyping(char ansi) {
    const auto code = static_cast<unsigned char>(ansi);
    const QString text(QChar(static_cast<char16_t>(code)));
    if (code == Backspace)
        return {Qt::Key_Backspace, Qt::NoModifier, text};
    if (code == CarriageReturn)
        return {Qt::Key_Return, Qt::NoModifier, text};
    if (code == Escape)
        return {Qt::Key_Escape, Qt::NoModifier, text};
    if (code >= 1 && code <= 26)
        return {Qt::Key_A + code - 1, Qt::ControlModifier, text};
    return {Qt::Key_unknown, Qt::NoModifier, AnsiToQString(std::string(1, ansi))};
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
    if (const auto typed = TypedCharacter(*event))
        FilterTypedCharacter(event, *typed);
    else
        QLineEdit::keyPressEvent(event);
}

void TFieldEdit::FilterTypedCharacter(QKeyEvent* event, char32_t typed) {
    const QString original = QString::fromUcs4(&typed, 1);
    const std::string ansi = QStringToAnsi(original);
    const char key = ansi.size() == 1 ? ansi[0] : '?';
    const char result = CallLogic('\0', [&] { return m_events->KeyPress(m_id, key, EditState()); });
    if (result == 0) {
        event->accept();
        return;
    }
    // The original event goes on only when the logic kept a character the
    // code page holds; one it cannot hold goes in as the "?" the logic saw.
    if (result == key && AnsiToQString(ansi) == original) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    const TKeyStroke stroke = KeyStrokeTyping(result);
    QKeyEvent replacement(QEvent::KeyPress, stroke.Key, stroke.Modifiers, stroke.Text,
                          event->isAutoRepeat());
    QLineEdit::keyPressEvent(&replacement);
    event->setAccepted(replacement.isAccepted());
}

void TFieldEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    DeliverFocusChanged(*event, true);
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
