#include "NumberTexts.h"

#include <bit>
#include <cstring>

namespace {

constexpr int WordBits = 64;
constexpr std::uint64_t GoldenMultiplier = 0x9E3779B97F4A7C15; // 2^64 / golden ratio, odd

} // namespace

// Whole entries are copied, not their lengths: the output has room for
// MaxShortestChars, and a fixed copy is a few moves where one of the
// text's own length is a call.
char* TNumberTexts::Write(char* out, double value) {
    static_assert(TextChars <= MaxShortestChars);
    const auto bits = std::bit_cast<std::uint64_t>(value);
    TEntry& entry = m_entries[(bits * GoldenMultiplier) >> (WordBits - SlotBits)];
    if (entry.Bits == bits && entry.Length != 0) {
        std::memcpy(out, entry.Text.data(), TextChars);
        return out + entry.Length;
    }
    char* const end = WriteShortest(out, value);
    const auto length = static_cast<std::size_t>(end - out);
    if (length <= TextChars) {
        entry.Bits = bits;
        std::memcpy(entry.Text.data(), out, TextChars);
        entry.Length = length;
    }
    return end;
}

void TNumberTexts::Append(std::string& output, double value) {
    char text[MaxShortestChars]{};
    output.append(text, Write(text, value));
}
