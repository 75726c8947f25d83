#pragma once
// The table of the program's 8-bit code page, shared by the conversion layer.
// Internal to the encodings library.

#include <array>
#include <bit>
#include <cstdint>
#include <string>
#include <string_view>

constexpr unsigned CodePage1251 = 1251;

constexpr const char* NativeUtf16Name =
    std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";

struct TAnsiTable {
    // False when the C library cannot convert Windows-1251; the table then
    // holds Latin-1 so that the text functions still never fail.
    bool Complete = false;
    std::array<char16_t, 256> ToUtf16{};
    // The byte of each UTF-16 code unit, -1 where the code page has none.
    std::array<std::int16_t, 0x10000> FromUtf16{};
};

// Built once, on first use, from the C library's converter.
const TAnsiTable& AnsiTable();

// UTF-16 to 8-bit bytes: one "?" for each character without a byte (a
// surrogate pair is one character, a lone surrogate another). Strict: false
// at the first such character.
bool UnitsToAnsi(const TAnsiTable& table, std::u16string_view units, bool strict,
                 std::string& result);

// Appends the UTF-8 form of a code unit that is not a surrogate.
void AppendUtf8(char16_t unit, std::string& out);
