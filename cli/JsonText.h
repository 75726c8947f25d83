#pragma once
// JSON strings and numbers written straight into the output, as the JSON
// library's dump writes them, without building a document first.

#include <cstddef>
#include <string>
#include <string_view>

// `text` as a quoted JSON string. It must be valid UTF-8 (the tool makes
// every text so before it gets here): its bytes above 0x7F are copied as
// they are. Quote and backslash are escaped, and so are the control
// characters: \b \t \n \f \r by name, the others as \u00XX.
// "Red \"Square\"" for Red "Square"; a lone 0xB0 byte is not legal input.
void AppendJsonString(std::string& output, std::string_view text);

// The most the quoted text takes: every byte a \u00XX escape, and the quotes.
inline std::size_t JsonStringRoom(std::string_view text) {
    constexpr std::size_t LongestEscape = 6;
    return LongestEscape * text.size() + 2;
}

// The same into `out`, which must have JsonStringRoom(text); returns the end.
char* WriteJsonString(char* out, std::string_view text);

// The JSON library's text of a double: 55.75, 200.0, 1e-05; null for NaN
// and infinities.
void AppendJsonNumber(std::string& output, double value);

// Room for a number's text: sign, 17 digits, point, exponent; the JSON
// library asks for at least 32.
constexpr std::size_t JsonNumberRoom = 64;

// The same into `out`, which must have JsonNumberRoom; returns the end.
char* WriteJsonNumber(char* out, double value);
