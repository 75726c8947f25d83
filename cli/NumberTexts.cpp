#include "NumberTexts.h"

#include <bit>
#include <cstring>
#include "ShortestText.h"

char* TNumberTexts::Write(char* out, double value) {
    // Compared by their bits: -0 == 0, but their texts differ.
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const std::uint64_t hashBit = HashBit(bits);
    for (std::size_t i = 0; (m_present & hashBit) != 0 && i < m_count; ++i) {
        if (m_entries[i].Bits == bits) {
            std::memcpy(out, m_entries[i].Text.data(), m_entries[i].Length);
            return out + m_entries[i].Length;
        }
    }
    char* const end = WriteShortest(out, value);
    const auto length = static_cast<std::size_t>(end - out);
    if (m_count < Capacity) {
        TEntry& entry = m_entries[m_count++];
        entry.Bits = bits;
        std::memcpy(entry.Text.data(), out, length);
        entry.Length = length;
        m_present |= hashBit;
    }
    return end;
}

void TNumberTexts::Append(std::string& output, double value) {
    char text[MaxShortestChars];
    output.append(text, Write(text, value));
}
