#pragma once
// Bytes looked at eight at a time, as the bytes of one 64-bit word, first
// byte lowest. Texts the writers escape are mostly plain: a word without a
// byte that needs anything is copied whole.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

static_assert(std::endian::native == std::endian::little, "the first byte is the lowest");

constexpr std::size_t WordBytes = sizeof(std::uint64_t);

inline std::uint64_t LoadWord(const char* bytes) {
    std::uint64_t word = 0;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

inline void StoreWord(char* bytes, std::uint64_t word) {
    std::memcpy(bytes, &word, sizeof word);
}

// The top bit of each byte below `limit` (at most 0x80). Only the lowest
// marked byte is sure: a borrow may mark bytes above it too, never below.
inline std::uint64_t BytesBelow(std::uint64_t word, unsigned char limit) {
    constexpr std::uint64_t EveryByte = 0x0101010101010101;
    constexpr std::uint64_t TopBits = 0x8080808080808080;
    return (word - EveryByte * limit) & ~word & TopBits;
}

// The same for the bytes equal to c.
inline std::uint64_t BytesEqual(std::uint64_t word, char c) {
    constexpr std::uint64_t EveryByte = 0x0101010101010101;
    return BytesBelow(word ^ (EveryByte * static_cast<unsigned char>(c)), 1);
}

// The position of the lowest marked byte of a mark that is not 0.
inline int FirstMarked(std::uint64_t marks) {
    constexpr int BitsPerByte = 8;
    return std::countr_zero(marks) / BitsPerByte;
}

// A text of WordBytes to ShortTextMost bytes as three words that cover it:
// its first eight bytes, the next eight or, where it is shorter, its last
// eight, and its last eight. The words overlap where the text is shorter,
// so storing all three at their places writes the text whatever its length
// without a loop or a call.
constexpr std::size_t ShortTextMost = 3 * WordBytes;

struct TShortText {
    std::uint64_t First, Middle, Last;
    std::size_t MiddleAt, LastAt;
};

inline TShortText LoadShortText(const char* text, std::size_t size) {
    const std::size_t middleAt = (size < 2 * WordBytes ? size : 2 * WordBytes) - WordBytes;
    const std::size_t lastAt = size - WordBytes;
    return {LoadWord(text), LoadWord(text + middleAt), LoadWord(text + lastAt), middleAt, lastAt};
}

inline void StoreShortText(char* out, const TShortText& text) {
    StoreWord(out, text.First);
    StoreWord(out + text.MiddleAt, text.Middle);
    StoreWord(out + text.LastAt, text.Last);
}

// A corner text, N55°45'20.5", has no special byte before the quote that
// ends it. Such a text of WordBytes + 1 to ShortTextMost + 1 bytes, none of
// whose other bytes `special(word)` marks, is written as an opening quote,
// its bytes before the last, and `ending`: that quote as the format writes
// it and the closing quote. Returns the end, or nullptr for any other text,
// which is left to the writer's general path.
template <class TSpecial>
inline char* WriteQuoteEndedText(char* out, std::string_view text, TSpecial special,
                                 const char (&ending)[4]) {
    const std::size_t body = text.size() - 1;
    if (body < WordBytes || body > ShortTextMost || text.back() != '"')
        return nullptr;
    const TShortText words = LoadShortText(text.data(), body);
    if ((special(words.First) | special(words.Middle) | special(words.Last)) != 0)
        return nullptr;
    *out = '"';
    StoreShortText(out + 1, words);
    std::memcpy(out + 1 + body, ending, 3);
    return out + body + 4;
}
