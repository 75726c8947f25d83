/*
 * Converts between the 8-bit code page, UTF-16 and UTF-8 through one table that is built on first
 * use and only read afterwards. Decoding indexes the table by byte. Encoding looks up the inverse
 * array in UnitsToAnsi, whose caller chooses between substitution and failure. UTF-8 input goes
 * through the system's converter to UTF-16 first.
 */
#include "CodePageTable.h"

#include "CodePage.h"

#include <memory>

namespace {

constexpr char DefaultChar = '?';

std::unique_ptr<TAnsiTable> BuildAnsiTable() {
    auto table = std::make_unique<TAnsiTable>();
    // Bytes the code page leaves undefined (0x98) keep their own value as a
    // C1 control, so that every byte string survives a trip through UTF-16.
    for (unsigned byte = 0; byte < 256; ++byte)
        table->ToUtf16[byte] = static_cast<char16_t>(byte);
    table->Complete = SystemAnsiUnits(table->ToUtf16);
    table->FromUtf16.fill(-1);
    // Counting down lets the lowest byte win where two bytes decode to the same unit.
    for (unsigned byte = 256; byte-- > 0;)
        table->FromUtf16[table->ToUtf16[byte]] = static_cast<std::int16_t>(byte);
    return table;
}

bool IsHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool IsLowSurrogate(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

} // namespace

const TAnsiTable& AnsiTable() {
    // Initialisation of a local static is thread-safe, so concurrent first callers wait for one
    // build.
    static const std::unique_ptr<const TAnsiTable> table = BuildAnsiTable();
    return *table;
}

bool UnitsToAnsi(const TAnsiTable& table, std::u16string_view units, bool strict,
                 std::string& result) {
    result.clear();
    result.reserve(units.size());
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char16_t unit = units[i];
        const std::int16_t byte = table.FromUtf16[unit];
        if (byte >= 0) {
            result.push_back(static_cast<char>(byte));
            continue;
        }
        // On this return, result still holds the part converted so far.
        if (strict)
            return false;
        if (IsHighSurrogate(unit) && i + 1 < units.size() && IsLowSurrogate(units[i + 1]))
            ++i;
        result.push_back(DefaultChar);
    }
    return true;
}

// U+0430 takes the middle branch and gives 0xD0 0xB0. A surrogate would fall into the last one and
// come out as ill-formed UTF-8, so callers must keep those away.
void AppendUtf8(char16_t unit, std::string& out) {
    if (unit < 0x80) {
        out.push_back(static_cast<char>(unit));
    } else if (unit < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (unit >> 6)));
        out.push_back(static_cast<char>(0x80 | (unit & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xE0 | (unit >> 12)));
        out.push_back(static_cast<char>(0x80 | ((unit >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (unit & 0x3F)));
    }
}

std::u16string AnsiToUtf16(std::string_view ansi) {
    const TAnsiTable& table = AnsiTable();
    std::u16string result(ansi.size(), u'\0');
    for (std::size_t i = 0; i < ansi.size(); ++i)
        result[i] = table.ToUtf16[static_cast<unsigned char>(ansi[i])];
    return result;
}

std::string Utf16ToAnsi(std::u16string_view utf16) {
    std::string result;
    UnitsToAnsi(AnsiTable(), utf16, false, result);
    return result;
}

std::string AnsiToUtf8(std::string_view ansi) {
    const TAnsiTable& table = AnsiTable();
    std::string result;
    // Two bytes a character is an estimate: units from 0x800 up take three, and the string then
    // grows.
    result.reserve(ansi.size() * 2);
    for (const char c : ansi)
        AppendUtf8(table.ToUtf16[static_cast<unsigned char>(c)], result);
    return result;
}

std::string Utf8ToAnsi(std::string_view utf8) {
    std::u16string units;
    // Empty input skips the converter and leaves units empty, which gives an empty result.
    if (!utf8.empty() && !SystemUtf8ToUtf16(utf8, units)) {
        std::string result(utf8);
        for (char& c : result)
            if (static_cast<unsigned char>(c) >= 0x80)
                c = DefaultChar;
        return result;
    }
    return Utf16ToAnsi(units);
}
