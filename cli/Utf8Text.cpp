/*
 * Turns bytes into UTF-8 output. AppendValidUtf8 asks SequenceLength about each position after the
 * leading ASCII run, and AppendMessageUtf8 runs that pass into a buffer first, so its search for
 * control characters works on well-formed text. The degree mark conversion stands apart and checks
 * nothing.
 */
#include "Utf8Text.h"

#include "AngleText.h"

#include <algorithm>

namespace {

constexpr std::string_view Replacement = "\xEF\xBF\xBD";
constexpr std::string_view Utf8DegreeMark = "\xC2\xB0";

bool IsContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// Length of the well-formed sequence at the start of `text`, 0 if there is none.
// The ranges of the second byte are those that rule out overlong forms,
// surrogates and code points past U+10FFFF.
std::size_t SequenceLength(std::string_view text) {
    // Nothing here tests for an empty text, so the caller must pass at least one byte.
    const auto byte = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // E0 80 80 would be U+0000 in three bytes: 0x80 is below 0xA0, so it is refused. ED A0 80
        // would be the surrogate U+D800: 0xA0 is above 0x9F.
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    // The size comes first, so that byte(1) and the loop below never read past the end.
    if (text.size() < length || byte(1) < low || byte(1) > high)
        return 0;
    for (std::size_t i = 2; i < length; ++i) {
        if (!IsContinuation(byte(i)))
            return 0;
    }
    return length;
}

constexpr unsigned char Delete = 0x7F;
constexpr unsigned char C1Lead = 0xC2;
constexpr unsigned char C1Last = 0x9F;

bool IsControl(unsigned char c) {
    return c < 0x20 || c == Delete;
}

void AppendEscaped(std::string& output, std::string_view bytes) {
    constexpr std::string_view Digits = "0123456789abcdef";
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        output += "\\x";
        output += Digits[byte >> 4];
        output += Digits[byte & 0xF];
    }
}

} // namespace

void AppendValidUtf8(std::string& output, std::string_view text) {
    const auto firstHigh = std::find_if(
        text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    const std::size_t ascii = static_cast<std::size_t>(firstHigh - text.begin());
    output.append(text.substr(0, ascii));
    for (std::size_t i = ascii; i < text.size();) {
        const std::size_t length = SequenceLength(text.substr(i));
        if (length == 0) {
            output += Replacement;
            // Only one byte is skipped, so the next may start a sequence: E2 82 41 gives two
            // replacements and then "A".
            ++i;
        } else {
            output.append(text.substr(i, length));
            i += length;
        }
    }
}

void AppendDegreeMarksAsUtf8(std::string& output, std::string_view text) {
    for (const char c : text) {
        if (c == DegreeMark)
            output += Utf8DegreeMark;
        else
            output += c;
    }
}

void AppendMessageUtf8(std::string& output, std::string_view text) {
    std::string valid;
    AppendValidUtf8(valid, text);
    for (std::size_t i = 0; i < valid.size(); ++i) {
        const auto byte = static_cast<unsigned char>(valid[i]);
        // In valid text 0xC2 always has a continuation byte after it, so the upper bound is
        // enough: C2 9B is escaped, while the degree sign C2 B0 passes.
        const bool c1 = byte == C1Lead && i + 1 < valid.size() &&
                        static_cast<unsigned char>(valid[i + 1]) <= C1Last;
        if (c1) {
            AppendEscaped(output, std::string_view(valid).substr(i, 2));
            ++i;
        } else if (IsControl(byte)) {
            AppendEscaped(output, std::string_view(valid).substr(i, 1));
        } else {
            output += valid[i];
        }
    }
}
