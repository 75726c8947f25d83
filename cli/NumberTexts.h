#pragma once
// The shortest texts of numbers written before, kept by their bits: a
// corner's value stands in a csv column and again in the outline, a
// geojson box's in the box and again in the polygon, and the points of a
// north or south side repeat their latitudes in mirror order. Formatting a
// double costs far more than looking one up.

#include "ShortestText.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

class TNumberTexts {
public:
    // The same text as WriteShortest, written to `out`, which must hold
    // MaxShortestChars; returns the end.
    char* Write(char* out, double value);

    // Appends the same text.
    void Append(std::string& output, double value);

private:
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
    std::array<TEntry, std::size_t{1} << SlotBits> m_entries{};
};
