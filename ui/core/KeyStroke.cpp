#include "KeyStroke.h"

namespace {

constexpr char32_t Backspace = 8;
constexpr char32_t LineFeed = 10;
constexpr char32_t CarriageReturn = 13;
constexpr char32_t Escape = 27;
constexpr char32_t FirstPrintable = 32;
constexpr char32_t Delete = 127;

// Ctrl with the key of a character that has a control code: the letters
// (either case) and the three brackets next to them.
std::optional<char32_t> ControlCode(char32_t c) {
    if (c >= 'a' && c <= 'z')
        c -= 'a' - 'A';
    if (c >= 'A' && c <= 'Z')
        return c - 'A' + 1;
    switch (c) {
    case '[':
        return 27;
    case '\\':
        return 28;
    case ']':
        return 29;
    default:
        return std::nullopt;
    }
}

} // namespace

std::optional<char32_t> TypedCharacter(const TKeyStroke& stroke) {
    switch (stroke.Key) {
    case TKey::Backspace:
        return stroke.Ctrl ? Delete : Backspace;
    case TKey::Return:
        return stroke.Ctrl ? LineFeed : CarriageReturn;
    case TKey::Escape:
        return Escape;
    case TKey::Character:
        // Ctrl+Alt is how some keyboards reach a third character of a key:
        // then the key types that character, not a control code.
        if (stroke.Ctrl && !stroke.Alt)
            return ControlCode(stroke.Character);
        if (stroke.Character < FirstPrintable || stroke.Character == Delete)
            return std::nullopt;
        return stroke.Character;
    case TKey::Delete:
    case TKey::Insert:
    case TKey::Navigation:
    case TKey::Other:
        break;
    }
    return std::nullopt;
}

TControlAction ControlCharacterAction(char c) {
    switch (static_cast<unsigned char>(c)) {
    case 1:
        return TControlAction::SelectAll;
    case 3:
        return TControlAction::Copy;
    case 8:
        return TControlAction::DeleteBack;
    case 13:
        return TControlAction::Submit;
    case 22:
        return TControlAction::Paste;
    case 24:
        return TControlAction::Cut;
    case 25:
        return TControlAction::Redo;
    case 26:
        return TControlAction::Undo;
    case 27:
        return TControlAction::Cancel;
    case 127:
        return TControlAction::DeleteWordBack;
    default:
        return TControlAction::None;
    }
}
