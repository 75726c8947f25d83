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

void AppendJsonString(std::string& output, std::string_view text) {
    output += '"';
    std::size_t plain = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const char named = NamedEscape(c);
        if (named == 0 && static_cast<unsigned char>(c) >= FirstPrintable)
            continue;
        output.append(text.data() + plain, i - plain);
        plain = i + 1;
        output += '\\';
        if (named != 0) {
            output += named;
            continue;
        }
        const auto byte = static_cast<unsigned char>(c);
        output += "u00";
        output += HexDigits[byte >> NibbleBits];
        output += HexDigits[byte & NibbleMask];
    }
    output.append(text.data() + plain, text.size() - plain);
    output += '"';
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
