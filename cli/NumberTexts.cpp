/*
 * Formats a number the cache does not hold and puts its text in the slot, replacing the one kept
 * there.
 */
#include "NumberTexts.h"

#include <bit>
#include <cstring>

char* TNumberTexts::WriteNew(char* out, double value, TEntry& entry) {
    char* const end = WriteShortest(out, value);
    const auto length = static_cast<std::size_t>(end - out);
    if (length <= TextChars) {
        entry.Bits = std::bit_cast<std::uint64_t>(value);
        // Copies past the text's end: `out` has room for MaxShortestChars, which is no less.
        std::memcpy(entry.Text.data(), out, TextChars);
        entry.Length = length;
    }
    return end;
}
