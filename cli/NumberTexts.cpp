#include "NumberTexts.h"

#include <bit>
#include "ShortestText.h"

void TNumberTexts::Append(std::string& output, double value) {
    // Compared by their bits: -0 == 0, but their texts differ.
    const auto bits = std::bit_cast<std::uint64_t>(value);
    for (std::size_t i = 0; i < m_count; ++i) {
        if (m_entries[i].Bits == bits) {
            output.append(m_entries[i].Text.data(), m_entries[i].Length);
            return;
        }
    }
    std::array<char, TextChars> text{};
    const char* end = WriteShortest(text.data(), value);
    const auto length = static_cast<std::size_t>(end - text.data());
    output.append(text.data(), length);
    if (m_count < Capacity)
        m_entries[m_count++] = {bits, text, length};
}
