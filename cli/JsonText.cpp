#include "JsonText.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cmath>

namespace {

constexpr unsigned char FirstPrintable = 0x20;
constexpr std::array<char, 16> HexDigits = {'0', '1', '2', '3', '4', '5', '6', '7',
                                            '8', '9', 'a', 'b', 'c', 'd', 'e', 'f'};
constexpr unsigned NibbleBits = 4;
constexpr unsigned NibbleMask = 0xF;
// Sign, 17 digits, point, exponent: the library asks for at least 32.
constexpr std::size_t NumberChars = 64;

// The escape of a byte that JSON does not allow as it is, or 0.
char NamedEscape(char c) {
    switch (c) {
    case '"':
        return '"';
    case '\\':
        return '\\';
    case '\b':
        return 'b';
    case '\t':
        return 't';
    case '\n':
        return 'n';
    case '\f':
        return 'f';
    case '\r':
        return 'r';
    default:
        return 0;
    }
}

} // namespace

// Written in place into room for the worst case, every byte a \u escape,
// and trimmed after: every corner text holds a quote, the seconds' mark.
void AppendJsonString(std::string& output, std::string_view text) {
    constexpr std::size_t LongestEscape = 6; // \u00XX
    const std::size_t start = output.size();
    output.resize(start + LongestEscape * text.size() + 2);
    char* out = output.data() + start;
    *out++ = '"';
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= FirstPrintable && c != '"' && c != '\\') {
            *out++ = c;
            continue;
        }
        *out++ = '\\';
        const char named = NamedEscape(c);
        if (named != 0) {
            *out++ = named;
            continue;
        }
        *out++ = 'u';
        *out++ = '0';
        *out++ = '0';
        *out++ = HexDigits[byte >> NibbleBits];
        *out++ = HexDigits[byte & NibbleMask];
    }
    *out++ = '"';
    output.resize(static_cast<std::size_t>(out - output.data()));
}

void AppendJsonNumber(std::string& output, double value) {
    if (!std::isfinite(value)) {
        output += "null";
        return;
    }
    // The digits of the library's dump, from the routine it calls itself, so
    // that the properties read as they always have (200.0, 1e-05), without
    // a document and a serializer per number.
    char text[NumberChars];
    const char* end = nlohmann::detail::to_chars(text, text + sizeof text, value);
    output.append(text, static_cast<std::size_t>(end - text));
}
