#include "JsonText.h"

#include "ByteWords.h"
#include "ShortestText.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

constexpr unsigned char FirstPrintable = 0x20;
constexpr std::array<char, 16> HexDigits = {'0', '1', '2', '3', '4', '5', '6', '7',
                                            '8', '9', 'a', 'b', 'c', 'd', 'e', 'f'};
constexpr unsigned NibbleBits = 4;
constexpr unsigned NibbleMask = 0xF;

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

constexpr std::array<bool, 256> MakeEscaped() {
    std::array<bool, 256> escaped{};
    for (std::size_t c = 0; c < FirstPrintable; ++c)
        escaped[c] = true;
    escaped[static_cast<unsigned char>('"')] = true;
    escaped[static_cast<unsigned char>('\\')] = true;
    return escaped;
}
constexpr std::array<bool, 256> Escaped = MakeEscaped();

// Eight bytes at a time while they need no escape: a corner text is a
// dozen plain bytes before its quote, the seconds' mark.
char* WriteEscape(char* out, char c) {
    const auto byte = static_cast<unsigned char>(c);
    *out++ = '\\';
    const char named = NamedEscape(c);
    if (named != 0) {
        *out++ = named;
        return out;
    }
    *out++ = 'u';
    *out++ = '0';
    *out++ = '0';
    *out++ = HexDigits[byte >> NibbleBits];
    *out++ = HexDigits[byte & NibbleMask];
    return out;
}

} // namespace

// Whole words are stored before their plain length is known: the room of
// six bytes per byte leaves space for eight.
char* WriteJsonString(char* out, std::string_view text) {
    const auto special = [](std::uint64_t word) {
        return BytesBelow(word, FirstPrintable) | BytesEqual(word, '"') | BytesEqual(word, '\\');
    };
    if (char* const end = WriteQuoteEndedText(out, text, special, "\\\"\""))
        return end;
    *out++ = '"';
    std::size_t i = 0;
    while (text.size() - i >= WordBytes) {
        const std::uint64_t word = LoadWord(text.data() + i);
        const std::uint64_t special =
            BytesBelow(word, FirstPrintable) | BytesEqual(word, '"') | BytesEqual(word, '\\');
        StoreWord(out, word);
        if (special == 0) {
            out += WordBytes;
            i += WordBytes;
            continue;
        }
        const auto plain = static_cast<std::size_t>(FirstMarked(special));
        out = WriteEscape(out + plain, text[i + plain]);
        i += plain + 1;
    }
    for (; i < text.size(); ++i) {
        const char c = text[i];
        out = Escaped[static_cast<unsigned char>(c)] ? WriteEscape(out, c) : (*out = c, out + 1);
    }
    *out++ = '"';
    return out;
}

void AppendJsonString(std::string& output, std::string_view text) {
    const std::size_t start = output.size();
    output.resize(start + JsonStringRoom(text));
    char* const end = WriteJsonString(output.data() + start, text);
    output.resize(static_cast<std::size_t>(end - output.data()));
}

char* WriteJsonNumber(char* out, double value) {
    if (!std::isfinite(value)) {
        constexpr std::string_view Null = "null";
        return std::copy(Null.begin(), Null.end(), out);
    }
    // A whole number below 10^15, as extents mostly are, is its own shortest
    // text: no other number of as few digits lies within half a unit in the
    // last place of it. The library then writes its digits and ".0"
    // ("200.0", "-0.0"), which is written here without its digit search.
    constexpr double LargestPlainWhole = 1e15;
    if (std::fabs(value) < LargestPlainWhole && value == std::trunc(value)) {
        *out = '-';
        out += std::signbit(value) ? 1 : 0;
        out = std::to_chars(out, out + JsonNumberRoom - 1,
                            static_cast<std::uint64_t>(std::fabs(value)))
                  .ptr;
        *out++ = '.';
        *out++ = '0';
        return out;
    }
    // The library's digits are not always the shortest that read back: a
    // typed 43.09741 would show as 43.097410000000004, about one center in
    // seven hundred. A number written with a point and no exponent, whose
    // integer part has at most 15 digits, is laid out alike by the standard
    // library and by the JSON library, so it takes the shortest digits;
    // exponents keep the JSON library's layout.
    constexpr std::ptrdiff_t MostPlainWholeDigits = 15;
    static_assert(JsonNumberRoom >= MaxShortestChars);
    char* const end = WriteShortest(out, value);
    const char* const digits = out + (value < 0 ? 1 : 0);
    const char* const point = std::find(digits, static_cast<const char*>(end), '.');
    if (point != end && point - digits <= MostPlainWholeDigits &&
        std::find(point, static_cast<const char*>(end), 'e') == end)
        return end;
    // Otherwise the digits of the library's dump, from the routine it calls
    // itself, so that such properties read as they always have (1e-05).
    return nlohmann::detail::to_chars(out, out + JsonNumberRoom, value);
}

void AppendJsonNumber(std::string& output, double value) {
    char text[JsonNumberRoom];
    output.append(text, WriteJsonNumber(text, value));
}
