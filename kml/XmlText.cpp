#include "XmlText.h"

namespace {

// XML 1.0 admits no control character except tab, line feed and carriage
// return, not even as a character reference. Such bytes can come from a file
// name, a pasted center text or a line of the corner tool's input; a "?" keeps
// the document readable.
bool IsForbiddenInXml(unsigned char c) {
    return c < 0x20 && c != '\t' && c != '\n' && c != '\r';
}

} // namespace

void AppendXmlText(std::string& output, std::string_view text) {
    for (const char c : text) {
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
