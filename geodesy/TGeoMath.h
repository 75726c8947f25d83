#pragma once
// The token splitter used to cut DMS texts at their marks.

#include <cstdint>
#include <string>
#include <string_view>

// The index-th piece (from 1) of text cut at every separator; index 0 or past
// the last piece gives "". With "|": ("N55|45|20.50|", 4) -> "", ("|45", 2) -> "45".
// Never reads past the text, whatever its length.
std::string ExtractToken(std::string_view text, char separator, std::uint8_t index);
