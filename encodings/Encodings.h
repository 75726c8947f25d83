#pragma once
// Text encodings for the program's 8-bit texts (Windows-1251 bytes, one
// character per byte), byte-order-mark detection, and loading and saving of
// texts and line lists in an encoding.
//
// Texts are std::string bytes; their indices start at 1, indices into byte
// arrays at 0. Counts are 32-bit signed. The UTF encodings convert through
// UTF-16: "\xE0" (Cyrillic small a) is D0 B0 in UTF-8, 30 04 in UTF-16 LE.

#include "Compatibility.h"
#include "Errors.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

static_assert(sizeof(int) == 4, "counts are 32-bit signed integers");

class EEncodingError : public EAppError {
public:
    static constexpr std::string_view InvalidSourceArray = "Invalid source array";
    static constexpr std::string_view InvalidDestinationArray = "Invalid destination array";
    static constexpr std::string_view CharIndexOutOfBounds = "Character index out of bounds (%d)";
    static constexpr std::string_view StartIndexOutOfBounds = "Start index out of bounds (%d)";
    static constexpr std::string_view InvalidCount = "Invalid count (%d)";
    static constexpr std::string_view InvalidDestinationIndex = "Invalid destination index (%d)";
    static constexpr std::string_view InvalidCodePage = "Invalid code page";

    explicit EEncodingError(std::string_view message) : EAppError(std::string(message)) {}
    // The pattern's "%d" replaced by the value in decimal: ("Invalid count (%d)", -1)
    // gives "Invalid count (-1)".
    EEncodingError(std::string_view pattern, int value);
};

// Abstract base of the encodings. Instances never change after construction
// and may be shared between threads.
class TEncoding {
public:
    TEncoding(const TEncoding&) = delete;
    TEncoding& operator=(const TEncoding&) = delete;

    // True when every character takes exactly one byte.
    bool OneBytePerChar() const { return m_oneBytePerChar; }
    int MaxBytesPerChar() const { return m_maxBytesPerChar; }

    // The seven operations each encoding defines, in this order. chars is a
    // run of 8-bit characters, bytes a run of encoded bytes.
    virtual int CountBytes(const char* chars, int charCount) const = 0;
    // Returns the bytes written into the byteCount bytes at bytes.
    virtual int EncodeChars(const char* chars, int charCount, std::uint8_t* bytes,
                            int byteCount) const = 0;
    virtual int CountChars(const std::uint8_t* bytes, int byteCount) const = 0;
    // Fills at most charCount characters. The big-endian encoding swaps the
    // bytes of its input in place first, leaving them in little-endian order.
    virtual int DecodeBytes(std::uint8_t* bytes, int byteCount, char* chars,
                            int charCount) const = 0;
    virtual int MaxEncodedSize(int charCount) const = 0;
    virtual int MaxDecodedLength(int byteCount) const = 0;
    virtual TBytes ByteOrderMark() const = 0;

    virtual ~TEncoding() = default;

    int CountBytes(std::string_view s) const;
    // The index forms check their arguments in a fixed order and throw the
    // first failure: an empty array with a count asked of it ("Invalid source
    // array"), the index, the count (negative, then past the end), then for
    // EncodeChars the destination index and the room left ("Invalid
    // destination array"). CountBytes("ab", 0, 1) throws "Character index out
    // of bounds (0)"; CountBytes("ab", 3, 0) is 0.
    int CountBytes(std::string_view s, int charIndex, int charCount) const;
    TBytes EncodeString(std::string_view s) const;
    int EncodeChars(std::string_view s, int charIndex, int charCount, TBytes& bytes,
                    int byteIndex) const;
    int CountChars(const TBytes& bytes, int byteIndex, int byteCount) const;
    // A modifiable array is decoded where it lies, so the big-endian encoding
    // leaves it swapped; a const one is decoded from a copy.
    TCharArray DecodeBytes(TBytes& bytes, int byteIndex, int byteCount) const;
    TCharArray DecodeBytes(const TBytes& bytes, int byteIndex, int byteCount) const;
    std::string DecodeString(TBytes& bytes, int byteIndex, int byteCount) const;
    std::string DecodeString(const TBytes& bytes, int byteIndex, int byteCount) const;

    // The length of the byte-order mark that starts the buffer. A given
    // encoding stays; a null one becomes the first of UTF-16 LE (FF FE),
    // UTF-16 BE (FE FF), UTF-8 (EF BB BF) whose mark starts the buffer, else
    // the system encoding (mark length 0).
    static int DetectEncoding(const TBytes& buffer, TEncoding*& encoding);

    // Shared instances, created on first use and released at program end;
    // callers never delete them. Creation may throw EEncodingError, leaving
    // the next call to try again.
    static TEncoding* SystemEncoding();
    static TEncoding* Utf8Encoding();
    static TEncoding* Utf16LeEncoding();
    static TEncoding* Utf16BeEncoding();

protected:
    TEncoding(bool oneBytePerChar, int maxBytesPerChar)
        : m_oneBytePerChar(oneBytePerChar), m_maxBytesPerChar(maxBytesPerChar) {}

private:
    bool m_oneBytePerChar;
    int m_maxBytesPerChar;
};

// An encoding bound to a code page; its own operations copy bytes unchanged.
// Throws EEncodingError "Invalid code page" for a code page the conversion
// layer does not know (TMBCSEncoding(12345)).
class TMBCSEncoding : public TEncoding {
public:
    TMBCSEncoding();
    explicit TMBCSEncoding(unsigned codePage);
    TMBCSEncoding(unsigned codePage, unsigned toUtf16Flags, unsigned fromUtf16Flags);

    unsigned CodePageNumber() const { return m_codePageNumber; }
    unsigned ToUtf16Flags() const { return m_toUtf16Flags; }
    unsigned FromUtf16Flags() const { return m_fromUtf16Flags; }

    using TEncoding::CountBytes;
    using TEncoding::CountChars;
    using TEncoding::DecodeBytes;
    using TEncoding::EncodeChars;
    int CountBytes(const char* chars, int charCount) const override;
    int EncodeChars(const char* chars, int charCount, std::uint8_t* bytes,
                    int byteCount) const override;
    int CountChars(const std::uint8_t* bytes, int byteCount) const override;
    int DecodeBytes(std::uint8_t* bytes, int byteCount, char* chars, int charCount) const override;
    int MaxEncodedSize(int charCount) const override;
    int MaxDecodedLength(int byteCount) const override;
    TBytes ByteOrderMark() const override;

private:
    TMBCSEncoding(unsigned codePage, unsigned toUtf16Flags, unsigned fromUtf16Flags,
                  int maxCharSize);

    unsigned m_codePageNumber;
    unsigned m_toUtf16Flags;
    unsigned m_fromUtf16Flags;
};

// UTF-7; 8-bit texts convert through UTF-16.
class TUTF7Encoding : public TMBCSEncoding {
public:
    TUTF7Encoding();

    using TEncoding::CountBytes;
    using TEncoding::CountChars;
    using TEncoding::DecodeBytes;
    using TEncoding::EncodeChars;
    int CountBytes(const char* chars, int charCount) const override;
    int EncodeChars(const char* chars, int charCount, std::uint8_t* bytes,
                    int byteCount) const override;
    int CountChars(const std::uint8_t* bytes, int byteCount) const override;
    // Returns the UTF-16 code units decoded, which can exceed the characters
    // filled when a character needs two of them.
    int DecodeBytes(std::uint8_t* bytes, int byteCount, char* chars, int charCount) const override;
    int MaxEncodedSize(int charCount) const override;
    int MaxDecodedLength(int byteCount) const override;

protected:
    explicit TUTF7Encoding(unsigned codePage);
};

// UTF-8 with the mark EF BB BF.
class TUTF8Encoding : public TUTF7Encoding {
public:
    TUTF8Encoding();

    int MaxEncodedSize(int charCount) const override;
    int MaxDecodedLength(int byteCount) const override;
    TBytes ByteOrderMark() const override;
};

// UTF-16 little-endian with the mark FF FE.
class TUnicodeEncoding : public TEncoding {
public:
    TUnicodeEncoding();

    using TEncoding::CountBytes;
    using TEncoding::CountChars;
    using TEncoding::DecodeBytes;
    using TEncoding::EncodeChars;
    int CountBytes(const char* chars, int charCount) const override;
    int EncodeChars(const char* chars, int charCount, std::uint8_t* bytes,
                    int byteCount) const override;
    int CountChars(const std::uint8_t* bytes, int byteCount) const override;
    int DecodeBytes(std::uint8_t* bytes, int byteCount, char* chars, int charCount) const override;
    int MaxEncodedSize(int charCount) const override;
    int MaxDecodedLength(int byteCount) const override;
    TBytes ByteOrderMark() const override;
};

// UTF-16 big-endian with the mark FE FF.
class TBigEndianUnicodeEncoding : public TUnicodeEncoding {
public:
    using TUnicodeEncoding::TUnicodeEncoding;

    using TEncoding::DecodeBytes;
    using TEncoding::EncodeChars;
    int EncodeChars(const char* chars, int charCount, std::uint8_t* bytes,
                    int byteCount) const override;
    int DecodeBytes(std::uint8_t* bytes, int byteCount, char* chars, int charCount) const override;
    TBytes ByteOrderMark() const override;
};

// Detection looks at no more than this many bytes of a file.
constexpr std::size_t DetectionLimit = 4096;

TBytes CopyStringToBytes(std::string_view text);
std::string CopyBytesToString(const TBytes& bytes);

// True when the buffer is at least as long as the mark and begins with it;
// an empty mark starts every buffer.
bool StartsWithBytes(const TBytes& buffer, const TBytes& mark);

// The shared instance that the mark at the start of the file selects; an
// empty file or one without a mark gives SystemEncoding. Throws EFOpenError,
// EReadError.
TEncoding* DetectFileEncoding(const std::string& fileName);

// The encoding's mark followed by the encoded text; null means SystemEncoding.
// EncodeText("a", Utf8Encoding()) gives "\xEF\xBB\xBF" "a".
std::string EncodeText(std::string_view text, TEncoding* encoding);

// The text after the mark; a null encoding is detected from the mark.
std::string DecodeText(std::string_view raw, TEncoding* encoding);

std::string LoadTextFile(const std::string& fileName, TEncoding* encoding);

// Writes the text whole. With append and an existing file, the file's own
// content (decoded with its detected encoding) comes first and the file's
// encoding replaces the one given.
void SaveTextFile(const std::string& fileName, std::string_view text, TEncoding* encoding,
                  bool append);

// Each line followed by CR LF. A null encoding keeps the encoding of an
// existing file, else writes the bytes unchanged. {"a", "b"} with
// Utf8Encoding() gives EF BB BF 61 0D 0A 62 0D 0A. File errors of
// WriteStringToFile propagate.
void SaveStringsToFile(const std::vector<std::string>& lines, const std::string& fileName,
                       TEncoding* encoding);
