#pragma once
// Bytes looked at eight at a time, as the bytes of one 64-bit word, first
// byte lowest. Texts the writers escape are mostly plain: a word without a
// byte that needs anything is copied whole.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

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
