#pragma once
// The shortest text that reads back as the same double: what std::to_chars
// writes without a format or precision, byte for byte. Outlines write a few
// dozen numbers per line, and the library's general algorithm spends most
// of a line's time on them; coordinates, extents and the like take an exact
// integer path here, and anything else is handed to the library.

#include <cstddef>
#include <string>

// Longest text either path writes: "-2.2250738585072014e-308".
constexpr std::size_t LongestShortestText = 24;

// Room the writer needs: more than the text, as it stores whole words of
// digits and moves a fraction as one block, past the end of what it keeps.
constexpr std::size_t MaxShortestChars = 40;

// Writes into `out`, which must hold MaxShortestChars; returns the end.
// Characters past the end are left undefined.
// 55.75 -> "55.75", 1e-05 -> "1e-05", 1000000 -> "1e+06", -0 -> "-0".
char* WriteShortest(char* out, double value);

// Appends WriteShortest's text.
void AppendShortest(std::string& output, double value);
