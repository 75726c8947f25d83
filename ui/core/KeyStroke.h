#pragma once
// The character a key combination types, derived the way the platform the
// window's rules were written for derives it, so that every road a key can
// take into a field passes the same key filters: Ctrl+letter is the letter's
// control code (Ctrl+C 3, Ctrl+V 22, Ctrl+Z 26), Ctrl+Backspace is 127.
// Keys that type no character (Delete, Insert, the arrows, Home, End) give
// none and keep their ordinary meaning.

#include <optional>

enum class TKey {
    Character, // a key that types `Character` (the layout and Shift applied)
    Backspace,
    Delete,
    Return, // Return and keypad Enter
    Escape,
    Insert,
    Navigation, // arrows, Home, End, Page Up/Down
    Other,
};

struct TKeyStroke {
    TKey Key = TKey::Other;
    // For TKey::Character: the character typed; with Ctrl, the key's own
    // unshifted Latin character ('C' for Ctrl+C whatever the layout).
    char32_t Character = 0;
    bool Ctrl = false;
    bool Shift = false;
    bool Alt = false;
};

// The character `stroke` types, or nothing for a key that types none.
// Ctrl+Backspace -> 127, Ctrl+Z -> 26, Backspace -> 8, Delete -> nothing.
std::optional<char32_t> TypedCharacter(const TKeyStroke& stroke);

// What a control character that a field let through does to it. Characters
// with no editing meaning (Ctrl+K 11, Ctrl+U 21, Ctrl+Return 10) do nothing.
enum class TControlAction {
    None,
    SelectAll,      // 1
    Copy,           // 3
    DeleteBack,     // 8
    Submit,         // 13: no effect on a field; the window has no default button
    Paste,          // 22
    Cut,            // 24
    Redo,           // 25
    Undo,           // 26
    Cancel,         // 27: no effect on a field; the window has no cancel button
    DeleteWordBack, // 127
};

TControlAction ControlCharacterAction(char c);

// Control characters and 127 act on the field; every other code is inserted.
constexpr bool IsControlCharacter(char c) {
    const auto code = static_cast<unsigned char>(c);
    return code < 32 || code == 127;
}
