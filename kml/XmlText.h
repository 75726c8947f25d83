#pragma once
// Character data of the KML documents: the window's file and the corner tool's
// document escape their texts here, so both read back the same way.

#include <string>
#include <string_view>

// Appends `text` as XML 1.0 character data, well-formed whatever it holds:
// "a<b & c" -> "a&lt;b &amp; c", "x\r\ny" -> "x&#13;&#10;y", "a\x01" -> "a?".
// Works byte by byte on ASCII only, so UTF-8 and the 8-bit code page pass alike.
void AppendXmlText(std::string& output, std::string_view text);

std::string EscapeXmlText(std::string_view text);
