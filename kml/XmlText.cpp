#include "XmlText.h"

#include <algorithm>
#include <array>

namespace {

// XML 1.0 admits no control character except tab, line feed and carriage
// return, not even as a character reference. Such bytes can come from a file
// name, a pasted center text or a line of the corner tool's input; a "?" keeps
// the document readable.
constexpr bool IsForbiddenInXml(unsigned char c) {
    return c < 0x20 && c != '\t' && c != '\n' && c != '\r';
}

constexpr std::array<bool, 256> MakeEscaped() {
    std::array<bool, 256> escaped{};
    for (std::size_t c = 0; c < escaped.size(); ++c)
        escaped[c] = IsForbiddenInXml(static_cast<unsigned char>(c));
    for (const char c : {'&', '<', '>', '\r', '\n'})
        escaped[static_cast<unsigned char>(c)] = true;
    return escaped;
}
constexpr std::array<bool, 256> Escaped = MakeEscaped();

} // namespace

void AppendXmlText(std::string& output, std::string_view text) {
    // Names are mostly plain: copied whole rather than byte by byte.
    const auto first = std::find_if(text.begin(), text.end(),
                                    [](char c) { return Escaped[static_cast<unsigned char>(c)]; });
    output.append(text.begin(), first);
    for (const char c : text.substr(static_cast<std::size_t>(first - text.begin()))) {
        switch (c) {
        case '&':
            output += "&amp;";
            break;
        case '<':
            output += "&lt;";
            break;
        // "]]>" may not stand in character data, and a file may well be named so.
        case '>':
            output += "&gt;";
            break;
        // A reader turns a raw CR or CR LF into one LF; a reference survives,
        // so a name reads back exactly and the file's own lines end in CR LF only.
        case '\r':
            output += "&#13;";
            break;
        case '\n':
            output += "&#10;";
            break;
        default:
            output += IsForbiddenInXml(static_cast<unsigned char>(c)) ? '?' : c;
            break;
        }
    }
}

std::string EscapeXmlText(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    AppendXmlText(escaped, text);
    return escaped;
}
