#pragma once
// The table of the program's 8-bit code page, shared by the conversion layer
// of every system, and what each system's converter gives it. Internal to the
// platform library.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

constexpr unsigned CodePage1251 = 1251;

struct TAnsiTable {
    // False when the system cannot convert its 8-bit code page; the table then
    // holds Latin-1 so that the text functions still never fail.
    bool Complete = false;
    std::array<char16_t, 256> ToUtf16{};
    // The byte of each UTF-16 code unit, -1 where the code page has none.
    std::array<std::int16_t, 0x10000> FromUtf16{};
};

// Built once, on first use, from the system's converter.
const TAnsiTable& AnsiTable();

// The system's side of the table: the UTF-16 unit of each byte of code page
// 0 (see CodePage.h) that the system's converter decodes on its own; bytes it
// leaves undefined keep what units holds. False, with units untouched, when
// the system cannot convert that code page.
bool SystemAnsiUnits(std::array<char16_t, 256>& units);

// UTF-8 to UTF-16 by the system's converter, each maximal ill-formed subpart
// one U+FFFD. False when the converter fails.
bool SystemUtf8ToUtf16(std::string_view utf8, std::u16string& units);

// UTF-16 to 8-bit bytes: one "?" for each character without a byte (a
// surrogate pair is one character, a lone surrogate another). Strict: false
// at the first such character.
bool UnitsToAnsi(const TAnsiTable& table, std::u16string_view units, bool strict,
                 std::string& result);

// Appends the UTF-8 form of a code unit that is not a surrogate.
void AppendUtf8(char16_t unit, std::string& out);
