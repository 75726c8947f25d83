/*
 * Finds a piece by skipping index - 1 separators, then copies up to the next one.
 */
#include "TGeoMath.h"

std::string ExtractToken(std::string_view text, char separator, std::uint8_t index) {
    if (index == 0)
        return {};
    std::size_t start = 0;
    for (unsigned token = 1; token < index; ++token) {
        const std::size_t next = text.find(separator, start);
        if (next == std::string_view::npos)
            return {};
        // After a trailing separator this equals the text's size, which find and substr both
        // accept.
        start = next + 1;
    }
    const std::size_t end = text.find(separator, start);
    return std::string(text.substr(start, end == std::string_view::npos ? end : end - start));
}
