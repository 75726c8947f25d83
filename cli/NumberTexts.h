#pragma once
// The shortest texts of the numbers one output line writes, each formatted
// once: a corner's value stands in a csv column and again in the outline,
// a geojson box's in the box and again in the polygon. Formatting a double
// costs far more than looking a few up.

#include "ShortestText.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

class TNumberTexts {
public:
    // Forgets every number: call at the start of each line.
    void Clear() {
        m_count = 0;
        m_present = 0;
    }

    // Appends the shortest text that reads back as `value`, with "." (as
    // AppendShortest), from the kept texts where it was written before.
    // Keeps the first Capacity distinct numbers; -0 and 0 are distinct.
    void Append(std::string& output, double value);

    // The same text written to `out`, which must hold MaxShortestChars;
    // returns the end.
    char* Write(char* out, double value);

private:
    static constexpr std::size_t Capacity = 8;
    static constexpr std::size_t TextChars = LongestShortestText;
    struct TEntry {
        std::uint64_t Bits;
        std::array<char, TextChars> Text;
        std::size_t Length;
    };
    // Most numbers of a line are written once: a bit per hash of the kept
    // numbers' bits lets those skip the search.
    static std::uint64_t HashBit(std::uint64_t bits) {
        constexpr std::uint64_t Multiplier = 0x9E3779B97F4A7C15; // 2^64 / golden ratio, odd
        constexpr int SlotShift = 58;                            // 64 slots
        return std::uint64_t{1} << ((bits * Multiplier) >> SlotShift);
    }

    std::array<TEntry, Capacity> m_entries{};
    std::size_t m_count = 0;
    std::uint64_t m_present = 0;
};
