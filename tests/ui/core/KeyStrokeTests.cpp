/*
 * Follows a key press to its edit in two steps: TypedCharacter gives the character a stroke types,
 * or none, and ControlCharacterAction gives the editing action of a control character. The two
 * tables meet in the codes: Ctrl+V types 22, and 22 pastes. Each row runs under its own trace, so
 * that a failure names it.
 */
#include "KeyStroke.h"

#include <gtest/gtest.h>

#include <optional>

// Ctrl with a letter gives the letter's low five bits, in either case: 'C' is 67, 'c' is 99, and
// both leave 3. The same sum would make 21 of Ctrl+5, yet that stroke types nothing.
TEST(TypedCharacter, KeyCombinationsTypeTheCharacterTheFiltersJudge) {
    struct TRow {
        const char* Name;
        TKeyStroke Stroke;
        std::optional<char32_t> Typed;
    };
    const auto ctrl = [](char32_t c) { return TKeyStroke{TKey::Character, c, true}; };
    // The flags after the character are Ctrl, Shift and Alt, in that order.
    const TRow rows[] = {
        {"5", {TKey::Character, '5'}, U'5'},
        {"Cyrillic letter", {TKey::Character, U'\u0416'}, U'\u0416'},
        {"Backspace", {TKey::Backspace}, 8},
        {"Shift+Backspace", {TKey::Backspace, 0, false, true}, 8},
        {"Ctrl+Backspace", {TKey::Backspace, 0, true}, 127},
        {"Return", {TKey::Return}, 13},
        {"Ctrl+Return", {TKey::Return, 0, true}, 10},
        {"Escape", {TKey::Escape}, 27},
        {"Ctrl+A", ctrl('A'), 1},
        {"Ctrl+C", ctrl('C'), 3},
        {"Ctrl+c", ctrl('c'), 3},
        {"Ctrl+V", ctrl('V'), 22},
        {"Ctrl+X", ctrl('X'), 24},
        {"Ctrl+Y", ctrl('Y'), 25},
        {"Ctrl+Z", ctrl('Z'), 26},
        {"Ctrl+Shift+Z", {TKey::Character, 'Z', true, true}, 26},
        {"Ctrl+[", ctrl('['), 27},
        {"Ctrl+]", ctrl(']'), 29},
        {"Ctrl+5", ctrl('5'), std::nullopt},
        {"Ctrl+Alt+Q types its third character", {TKey::Character, '@', true, false, true}, U'@'},
        {"Delete", {TKey::Delete}, std::nullopt},
        {"Ctrl+Delete", {TKey::Delete, 0, true}, std::nullopt},
        {"Shift+Delete", {TKey::Delete, 0, false, true}, std::nullopt},
        {"Shift+Insert", {TKey::Insert, 0, false, true}, std::nullopt},
        {"Ctrl+Insert", {TKey::Insert, 0, true}, std::nullopt},
        {"arrow", {TKey::Navigation}, std::nullopt},
        {"a DEL character", {TKey::Character, 127}, std::nullopt},
        {"a control character as text", {TKey::Character, 5}, std::nullopt},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Name);
        EXPECT_EQ(TypedCharacter(row.Stroke), row.Typed);
    }
}

// Codes 10, 11, 21 and 2 have no action but still count as control characters, so None alone does
// not mark a printable one.
TEST(ControlCharacterAction, EditingCharactersActAndTheOthersDoNothing) {
    const std::pair<int, TControlAction> rows[] = {
        {1, TControlAction::SelectAll},  {3, TControlAction::Copy},
        {8, TControlAction::DeleteBack}, {13, TControlAction::Submit},
        {22, TControlAction::Paste},     {24, TControlAction::Cut},
        {25, TControlAction::Redo},      {26, TControlAction::Undo},
        {27, TControlAction::Cancel},    {127, TControlAction::DeleteWordBack},
        {10, TControlAction::None},      {11, TControlAction::None},
        {21, TControlAction::None},      {2, TControlAction::None},
    };
    for (const auto& [code, action] : rows) {
        SCOPED_TRACE(code);
        EXPECT_EQ(ControlCharacterAction(static_cast<char>(code)), action);
        EXPECT_TRUE(IsControlCharacter(static_cast<char>(code)));
    }
    EXPECT_FALSE(IsControlCharacter(' '));
    // Where char is signed this byte is negative, so a bare "less than 32" would take it for a
    // control character.
    EXPECT_FALSE(IsControlCharacter('\xB0'));
}
