/*
 * Builds one lookup table for both directions of the 8-bit code page and converts UTF-16 text with
 * it. BuildAnsiTable fills the byte-to-unit half through iconv and derives the reverse half from
 * it, so the two agree. AnsiTable keeps the single result, which is not modified afterwards and
 * can be read from several threads.
 */
#include "CodePageTable.h"

#include <memory>

#include <iconv.h>

namespace {

constexpr char DefaultChar = '?';

std::unique_ptr<TAnsiTable> BuildAnsiTable() {
    auto table = std::make_unique<TAnsiTable>();
    // Bytes the code page leaves undefined (0x98) keep their own value as a
    // C1 control, so that every byte string survives a trip through UTF-16.
    for (unsigned byte = 0; byte < 256; ++byte)
        table->ToUtf16[byte] = static_cast<char16_t>(byte);
    // The target has the host's byte order, so the two output bytes can be written straight into a
    // char16_t.
    const iconv_t cd = iconv_open(NativeUtf16Name, "CP1251");
    if (cd != reinterpret_cast<iconv_t>(-1)) {
        for (unsigned byte = 0; byte < 256; ++byte) {
            char in = static_cast<char>(byte);
            char16_t unit = 0;
            char* inPtr = &in;
            char* outPtr = reinterpret_cast<char*>(&unit);
            std::size_t inLeft = 1, outLeft = sizeof unit;
            // Resets the converter, so that a byte it refused leaves no state behind for the next
            // one.
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<std::size_t>(-1) &&
                outLeft == 0)
                table->ToUtf16[byte] = unit;
        }
        iconv_close(cd);
        table->Complete = true;
    }
    table->FromUtf16.fill(-1);
    // Runs from 255 down to 0, so if two bytes share a code unit the lower byte is written last
    // and wins.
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
    // The language makes this initialisation run once even when several threads arrive together.
    static const std::unique_ptr<const TAnsiTable> table = BuildAnsiTable();
    return *table;
}

// After a strict failure the result still holds the characters converted before the failing one.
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
        if (strict)
            return false;
        // Skips the second half of a valid pair, so the pair yields one "?" and not two.
        if (IsHighSurrogate(unit) && i + 1 < units.size() && IsLowSurrogate(units[i + 1]))
            ++i;
        result.push_back(DefaultChar);
    }
    return true;
}

// The unit's size picks one, two or three bytes: U+0430 takes the middle branch and gives D0 B0.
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
