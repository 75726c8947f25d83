/*
 * Defines how each encoding counts, converts and bounds its text. TMBCSEncoding copies bytes one
 * to one, while the UTF encodings go through UTF-16 with the code page functions, where a null
 * buffer of capacity 0 asks only for the length. Counting and converting belong together: a caller
 * sizes its buffer with the Count method, then passes that size to the matching conversion. The
 * big-endian class reuses the little-endian one and swaps byte pairs around it.
 */
#include "Encodings.h"

#include "CodePage.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

// The bounds are 32-bit figures that wrap like the counts they describe,
// rather than overflow.
int Wrap32(std::int64_t value) {
    // For example, the UTF-8 bound for 2147483647 characters is 6442450944, which wraps to
    // -2147483648.
    return static_cast<int>(static_cast<std::int32_t>(value));
}

// Widens 8-bit text in two calls, the first for the length and the second to fill a string of
// exactly that size. An empty or negative count gives an empty string.
std::u16string AnsiUnits(const char* chars, int charCount) {
    if (charCount <= 0)
        return {};
    const int length = CodePageToUtf16(CodePageAnsi, 0, chars, charCount, nullptr, 0);
    std::u16string units(static_cast<std::size_t>(length), u'\0');
    if (length > 0)
        CodePageToUtf16(CodePageAnsi, 0, chars, charCount, units.data(), length);
    return units;
}

// UTF-16 code units stored as little-endian byte pairs, whatever the host order.
std::u16string LittleEndianUnits(const std::uint8_t* bytes, int byteCount) {
    // An odd last byte is dropped, because half a code unit cannot be decoded.
    std::u16string units(static_cast<std::size_t>(byteCount > 0 ? byteCount / 2 : 0), u'\0');
    // The bytes 30 04 combine to 0x0430. The shift binds tighter than the or.
    for (std::size_t i = 0; i < units.size(); ++i)
        units[i] = static_cast<char16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
    return units;
}

// Swapping twice restores the bytes, so the same routine serves both encoding and decoding.
void SwapBytePairs(std::uint8_t* bytes, int pairCount) {
    for (int i = 0; i < pairCount; ++i)
        std::swap(bytes[2 * i], bytes[2 * i + 1]);
}

int MaxCharSizeOrThrow(unsigned codePage) {
    int size = 0;
    if (!CodePageMaxCharSize(codePage, size))
        throw EEncodingError(EEncodingError::InvalidCodePage);
    return size;
}

} // namespace

TMBCSEncoding::TMBCSEncoding() : TMBCSEncoding(CodePageAnsi, 0, 0) {}

TMBCSEncoding::TMBCSEncoding(unsigned codePage) : TMBCSEncoding(codePage, 0, 0) {}

// The size is looked up while the arguments of the private constructor are evaluated, so an
// unknown code page throws before any base or member is set up.
TMBCSEncoding::TMBCSEncoding(unsigned codePage, unsigned toUtf16Flags, unsigned fromUtf16Flags)
    : TMBCSEncoding(codePage, toUtf16Flags, fromUtf16Flags, MaxCharSizeOrThrow(codePage)) {}

TMBCSEncoding::TMBCSEncoding(unsigned codePage, unsigned toUtf16Flags, unsigned fromUtf16Flags,
                             int maxCharSize)
    : TEncoding(maxCharSize == 1, maxCharSize), m_codePageNumber(codePage),
      m_toUtf16Flags(toUtf16Flags), m_fromUtf16Flags(fromUtf16Flags) {}

int TMBCSEncoding::CountBytes(const char*, int charCount) const {
    return charCount;
}

// The capacity is not consulted: the destination must have room for charCount bytes, as a buffer
// sized by CountBytes has.
int TMBCSEncoding::EncodeChars(const char* chars, int charCount, std::uint8_t* bytes, int) const {
    MoveBytes(chars, bytes, charCount);
    return charCount;
}

int TMBCSEncoding::CountChars(const std::uint8_t*, int byteCount) const {
    return byteCount;
}

// The amount copied is charCount, not byteCount, so the source must hold at least that many bytes.
// The two are equal when charCount comes from CountChars.
int TMBCSEncoding::DecodeBytes(std::uint8_t* bytes, int, char* chars, int charCount) const {
    MoveBytes(bytes, chars, charCount);
    return charCount;
}

int TMBCSEncoding::MaxEncodedSize(int charCount) const {
    return Wrap32((std::int64_t{charCount} + 1) * MaxBytesPerChar());
}

int TMBCSEncoding::MaxDecodedLength(int byteCount) const {
    return byteCount;
}

// An empty mark matches any buffer with length 0, so nothing is skipped when decoding.
TBytes TMBCSEncoding::ByteOrderMark() const {
    return {};
}

TUTF7Encoding::TUTF7Encoding() : TUTF7Encoding(CodePageUtf7) {}

// Lets TUTF8Encoding reuse all the conversions below, which take their code page from
// CodePageNumber().
TUTF7Encoding::TUTF7Encoding(unsigned codePage) : TMBCSEncoding(codePage, 0, 0) {}

// Measures with the same widening and flags as EncodeChars, so the count fits what that method
// writes.
int TUTF7Encoding::CountBytes(const char* chars, int charCount) const {
    const std::u16string units = AnsiUnits(chars, charCount);
    if (units.empty())
        return 0;
    return Utf16ToCodePage(CodePageNumber(), FromUtf16Flags(), units.data(),
                           static_cast<int>(units.size()), nullptr, 0);
}

int TUTF7Encoding::EncodeChars(const char* chars, int charCount, std::uint8_t* bytes,
                               int byteCount) const {
    const std::u16string units = AnsiUnits(chars, charCount);
    // A zero capacity would turn the call into a length query.
    if (units.empty() || bytes == nullptr || byteCount <= 0)
        return 0;
    return Utf16ToCodePage(CodePageNumber(), FromUtf16Flags(), units.data(),
                           static_cast<int>(units.size()), reinterpret_cast<char*>(bytes),
                           byteCount);
}

// Counts UTF-16 code units, not finished 8-bit characters. DecodeBytes relies on this measure for
// its intermediate buffer.
int TUTF7Encoding::CountChars(const std::uint8_t* bytes, int byteCount) const {
    if (byteCount <= 0)
        return 0;
    return CodePageToUtf16(CodePageNumber(), ToUtf16Flags(), reinterpret_cast<const char*>(bytes),
                           byteCount, nullptr, 0);
}

int TUTF7Encoding::DecodeBytes(std::uint8_t* bytes, int byteCount, char* chars,
                               int charCount) const {
    if (byteCount <= 0 || charCount <= 0)
        return 0;
    // The capacity in characters doubles as the capacity in code units, which is enough when it
    // came from CountChars.
    std::u16string units(static_cast<std::size_t>(charCount), u'\0');
    const int produced =
        CodePageToUtf16(CodePageNumber(), ToUtf16Flags(), reinterpret_cast<const char*>(bytes),
                        byteCount, units.data(), charCount);
    if (produced <= 0)
        return 0;
    const std::string ansi = Utf16ToAnsi(std::u16string_view(units.data(), produced));
    // The 8-bit text can be shorter than the units it came from, and the minimum keeps the copy
    // inside the caller's array. Characters beyond it are left untouched.
    MoveBytes(ansi.data(), chars, std::min(static_cast<int>(ansi.size()), charCount));
    return produced;
}

int TUTF7Encoding::MaxEncodedSize(int charCount) const {
    // Ten characters give a bound of 32 bytes.
    return Wrap32(std::int64_t{charCount} * 3 + 2);
}

int TUTF7Encoding::MaxDecodedLength(int byteCount) const {
    return byteCount;
}

TUTF8Encoding::TUTF8Encoding() : TUTF7Encoding(CodePageUtf8) {}

int TUTF8Encoding::MaxEncodedSize(int charCount) const {
    // An 8-bit character that becomes one UTF-16 unit needs at most three UTF-8 bytes. With the
    // extra character, ten give 33.
    return Wrap32((std::int64_t{charCount} + 1) * 3);
}

int TUTF8Encoding::MaxDecodedLength(int byteCount) const {
    return Wrap32(std::int64_t{byteCount} + 1);
}

TBytes TUTF8Encoding::ByteOrderMark() const {
    return {0xEF, 0xBB, 0xBF};
}

TUnicodeEncoding::TUnicodeEncoding() : TEncoding(false, 4) {}

int TUnicodeEncoding::CountBytes(const char* chars, int charCount) const {
    if (charCount <= 0)
        return 0;
    // Each code unit takes two bytes. The product is formed in 64 bits, so doubling a large count
    // cannot overflow before it is wrapped.
    return Wrap32(2 * std::int64_t{CodePageToUtf16(CodePageAnsi, 0, chars, charCount, nullptr, 0)});
}

int TUnicodeEncoding::EncodeChars(const char* chars, int charCount, std::uint8_t* bytes,
                                  int byteCount) const {
    // Only whole units count: a 7-byte buffer holds three.
    const int capacity = byteCount / 2;
    const std::u16string units = AnsiUnits(chars, charCount);
    // Text that does not fit is not written in part: the result is 0 and the buffer stays as it
    // was.
    if (units.empty() || bytes == nullptr || units.size() > static_cast<std::size_t>(capacity))
        return 0;
    // Splitting each unit by value, not copying its memory, gives little-endian order on any host.
    for (std::size_t i = 0; i < units.size(); ++i) {
        bytes[2 * i] = static_cast<std::uint8_t>(units[i] & 0xFF);
        bytes[2 * i + 1] = static_cast<std::uint8_t>(units[i] >> 8);
    }
    return static_cast<int>(2 * units.size());
}

// Unlike the UTF-7 count, this converts to the 8-bit code page, so the result is in final
// characters.
int TUnicodeEncoding::CountChars(const std::uint8_t* bytes, int byteCount) const {
    const std::u16string units = LittleEndianUnits(bytes, byteCount);
    if (units.empty())
        return 0;
    return Utf16ToCodePage(CodePageAnsi, 0, units.data(), static_cast<int>(units.size()), nullptr,
                           0);
}

int TUnicodeEncoding::DecodeBytes(std::uint8_t* bytes, int byteCount, char* chars,
                                  int charCount) const {
    const std::u16string units = LittleEndianUnits(bytes, byteCount);
    // A zero capacity would turn the call into a length query.
    if (units.empty() || chars == nullptr || charCount <= 0)
        return 0;
    return Utf16ToCodePage(CodePageAnsi, 0, units.data(), static_cast<int>(units.size()), chars,
                           charCount);
}

int TUnicodeEncoding::MaxEncodedSize(int charCount) const {
    return Wrap32(2 * (std::int64_t{charCount} + 1));
}

int TUnicodeEncoding::MaxDecodedLength(int byteCount) const {
    // Half the bytes rounded up, plus one: 5 bytes give 2 + 1 + 1 = 4.
    return Wrap32(std::int64_t{byteCount / 2} + byteCount % 2 + 1);
}

TBytes TUnicodeEncoding::ByteOrderMark() const {
    return {0xFF, 0xFE};
}

int TBigEndianUnicodeEncoding::EncodeChars(const char* chars, int charCount, std::uint8_t* bytes,
                                           int byteCount) const {
    // Encodes in little-endian order first, then swaps only the bytes written. When nothing was
    // written no pair is touched, so a null buffer is not accessed.
    const int written = TUnicodeEncoding::EncodeChars(chars, charCount, bytes, byteCount);
    SwapBytePairs(bytes, written / 2);
    return written;
}

int TBigEndianUnicodeEncoding::DecodeBytes(std::uint8_t* bytes, int byteCount, char* chars,
                                           int charCount) const {
    // The inherited decoder expects little-endian pairs. Since the swap stays in the caller's
    // buffer, decoding the same bytes again would read them in the wrong order.
    SwapBytePairs(bytes, byteCount > 0 ? byteCount / 2 : 0);
    return TUnicodeEncoding::DecodeBytes(bytes, byteCount, chars, charCount);
}

TBytes TBigEndianUnicodeEncoding::ByteOrderMark() const {
    return {0xFE, 0xFF};
}
