/*
 * Turns bytes and key-stroke records into press-and-release events on a widget. Both functions
 * pick a Qt key code where one exists and otherwise send the character as text under an unknown
 * key code.
 */
#include "QtKeys.h"

#include "AnsiText.h"

#include <QTest>

void TypeCharacter(QWidget* target, char key) {
    const auto code = static_cast<unsigned char>(key);
    // Backspace (8) and Return (13) also lie within 1..26, so they are tested first; below the
    // range test they would go out as Ctrl+H and Ctrl+M. Code 3 becomes Key_A + 2, which is
    // Ctrl+C.
    if (code == '\b')
        QTest::keyClick(target, Qt::Key_Backspace);
    else if (code == '\r')
        QTest::keyClick(target, Qt::Key_Return);
    else if (code >= 1 && code <= 26)
        QTest::keyClick(target, static_cast<Qt::Key>(Qt::Key_A + code - 1), Qt::ControlModifier);
    else if (code >= 32 && code < 127)
        QTest::keyClick(target, key);
    else
        // keyClick cannot send characters beyond Latin-1.
        QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown,
                            AnsiToQString(std::string(1, key)), Qt::NoModifier);
}

void SendKeyStroke(QWidget* target, const TKeyStroke& stroke) {
    Qt::KeyboardModifiers modifiers;
    if (stroke.Ctrl)
        modifiers |= Qt::ControlModifier;
    if (stroke.Shift)
        modifiers |= Qt::ShiftModifier;
    if (stroke.Alt)
        modifiers |= Qt::AltModifier;
    switch (stroke.Key) {
    case TKey::Backspace:
        QTest::keyClick(target, Qt::Key_Backspace, modifiers);
        return;
    case TKey::Delete:
        QTest::keyClick(target, Qt::Key_Delete, modifiers);
        return;
    case TKey::Return:
        QTest::keyClick(target, Qt::Key_Return, modifiers);
        return;
    case TKey::Escape:
        QTest::keyClick(target, Qt::Key_Escape, modifiers);
        return;
    case TKey::Insert:
        QTest::keyClick(target, Qt::Key_Insert, modifiers);
        return;
    // The stroke does not say which navigation key was pressed; Home represents the group.
    case TKey::Navigation:
        QTest::keyClick(target, Qt::Key_Home, modifiers);
        return;
    case TKey::Other:
        return;
    case TKey::Character:
        break;
    }
    const char32_t c = stroke.Character;
    if (c < 128 && stroke.Ctrl) {
        // Qt names a letter key by its capital, whatever Shift says.
        const char32_t upper = (c >= 'a' && c <= 'z') ? c - ('a' - 'A') : c;
        // For Ctrl+c, 99 - 32 gives 67, the value of Qt::Key_C; a held Shift still travels in the
        // modifiers.
        QTest::keyClick(target, static_cast<Qt::Key>(upper), modifiers);
    } else {
        QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString::fromUcs4(&c, 1),
                            modifiers);
    }
}
