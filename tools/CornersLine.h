#pragma once
// One input line of the corner tool turned into one output line.

#include <string>
#include <string_view>

// Fields of a corner line: lat lon H V, separated by runs of spaces or tabs.
constexpr int CornersInputFieldCount = 4;

// Replaces each degree mark byte of the 8-bit code page by its UTF-8 form;
// every other byte is copied. Only for texts the geodesy code wrote, which
// hold nothing else outside ASCII.
std::string DegreeMarksToUtf8(std::string_view text);

// Appends to `output` the line for `line` (without its line end; a trailing
// CR is dropped): the eight corner texts in write order and a ninth field with
// the failure's message, tab-separated, ended by "\n". Fields not written
// before a failure stay empty. A blank line gives a blank line.
// Returns false when the line failed.
bool AppendCornersLine(std::string_view line, char decimalSeparator, std::string& output);
