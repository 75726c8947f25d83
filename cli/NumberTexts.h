#pragma once
// The shortest texts of numbers written before, kept by their bits: a
// corner's value stands in a csv column and again in the outline, a
// geojson box's in the box and again in the polygon, and the points of a
// north or south side repeat their latitudes in mirror order. Formatting a
// double costs far more than looking one up.

#include "ShortestText.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

class TNumberTexts {
public:
    // The same text as WriteShortest, written to `out`, which must hold
    // MaxShortestChars; returns the end. Whole entries are copied, not their
    // lengths: a fixed copy is a few moves where one of the text's own
    // length is a call.
    char* Write(char* out, double value) {
        static_assert(TextChars <= MaxShortestChars);
        const auto bits = std::bit_cast<std::uint64_t>(value);
        TEntry& entry = m_entries[(bits * GoldenMultiplier) >> (WordBits - SlotBits)];
        if (entry.Bits == bits && entry.Length != 0) {
            std::memcpy(out, entry.Text.data(), TextChars);
            return out + entry.Length;
        }
        return WriteNew(out, value, entry);
    }

private:
    static constexpr int WordBits = 64;
    static constexpr std::uint64_t GoldenMultiplier =
        0x9E3779B97F4A7C15; // 2^64 / golden ratio, odd
    // One entry per hash of the bits, the latest number to land there: a
    // line's few dozen numbers seldom meet in 256 slots, and a text is the
    // same whichever line asks for it. -0 and 0 differ in their bits, as in
    // their texts.
    static constexpr int SlotBits = 8;
    static constexpr std::size_t TextChars = LongestShortestText;
    struct TEntry {
        std::uint64_t Bits;
        std::array<char, TextChars> Text;
        std::size_t Length; // 0 for a slot never written
    };
    // Formats the number and keeps its text in `entry`.
    char* WriteNew(char* out, double value, TEntry& entry);

    std::array<TEntry, std::size_t{1} << SlotBits> m_entries{};
};
