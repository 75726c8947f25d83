/*
 * Checks the encodings against literal bytes, size limits and capacity rules. Tests that apply to
 * the whole family walk one table of factories and look up the expected value by the row's
 * position; the others construct the encoding they need. The 8-bit text is taken through UTF-16 by
 * the UTF encodings, while TMBCSEncoding copies it byte for byte. The expected bytes need a system
 * code page that maps 0xE0 to U+0430 and 0xB0 to U+00B0.
 */
#include "Encodings.h"

#include "CodePage.h"
#include "FileBytes.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

struct TEncodingRow {
    const char* name;
    std::function<std::unique_ptr<TEncoding>()> make;
};

// The order matters: the expected arrays in the byte order mark and EncodeString tests are matched
// to these rows by index, so a new or moved row needs the same change there.
const TEncodingRow Family[] = {
    {"system", [] { return std::make_unique<TMBCSEncoding>(); }},
    {"utf7", [] { return std::make_unique<TUTF7Encoding>(); }},
    {"utf8", [] { return std::make_unique<TUTF8Encoding>(); }},
    {"utf16 le", [] { return std::make_unique<TUnicodeEncoding>(); }},
    {"utf16 be", [] { return std::make_unique<TBigEndianUnicodeEncoding>(); }},
};

std::string AsString(const TBytes& bytes) {
    return CopyBytesToString(bytes);
}

TEST(TMBCSEncoding, ConstructorsStoreCodePageAndFlags) {
    const TMBCSEncoding plain;
    EXPECT_EQ(plain.CodePageNumber(), CodePageAnsi);
    EXPECT_EQ(plain.ToUtf16Flags(), 0u);
    EXPECT_EQ(plain.FromUtf16Flags(), 0u);
    EXPECT_TRUE(plain.OneBytePerChar());
    EXPECT_EQ(plain.MaxBytesPerChar(), 1);

    const TMBCSEncoding utf8(CodePageUtf8);
    EXPECT_EQ(utf8.CodePageNumber(), CodePageUtf8);
    EXPECT_FALSE(utf8.OneBytePerChar());
    EXPECT_EQ(utf8.MaxBytesPerChar(), 4);

    const TMBCSEncoding full(1252, ConvertFailOnInvalid, 0);
    EXPECT_EQ(full.CodePageNumber(), 1252u);
    EXPECT_EQ(full.ToUtf16Flags(), ConvertFailOnInvalid);
    EXPECT_EQ(full.FromUtf16Flags(), 0u);
    EXPECT_TRUE(full.OneBytePerChar());
}

TEST(TMBCSEncoding, RejectsUnknownCodePage) {
    try {
        TMBCSEncoding encoding(12345);
        FAIL() << "constructed on code page 12345";
    } catch (const EEncodingError& error) {
        EXPECT_STREQ(error.what(), "Invalid code page");
    }
}

TEST(TEncoding, FamilyReportsItsCodePagesAndSizes) {
    const TUTF7Encoding utf7;
    EXPECT_EQ(utf7.CodePageNumber(), CodePageUtf7);
    EXPECT_EQ(utf7.MaxBytesPerChar(), 5);
    const TUTF8Encoding utf8;
    EXPECT_EQ(utf8.CodePageNumber(), CodePageUtf8);
    EXPECT_EQ(utf8.MaxBytesPerChar(), 4);
    EXPECT_FALSE(utf8.OneBytePerChar());
    const TBigEndianUnicodeEncoding utf16;
    EXPECT_EQ(utf16.MaxBytesPerChar(), 4);
    EXPECT_FALSE(utf16.OneBytePerChar());
}

// The figures fit simple formulas. For n characters: (n + 1) times 1, 4, 3 or 2 bytes, except
// UTF-7 with 3n + 2, so 10 gives 32. For n bytes: n when copying or for UTF-7, n + 1 for UTF-8,
// and half of n rounded up plus 1 for UTF-16, so 7 gives 4 + 1 = 5.
TEST(MaxEncodedSize, FollowsEachEncodingsFormula) {
    const TMBCSEncoding ansi;
    const TMBCSEncoding utf8Copy(CodePageUtf8);
    const TUTF7Encoding utf7;
    const TUTF8Encoding utf8;
    const TUnicodeEncoding utf16Le;
    const TBigEndianUnicodeEncoding utf16Be;
    const struct {
        const char* name;
        // A reference, so the encodings have to be named objects that outlive the rows.
        const TEncoding& encoding;
        int encoded10;
        int decoded7;
    } rows[] = {
        {"system", ansi, 11, 7}, {"copying on utf8", utf8Copy, 44, 7}, {"utf7", utf7, 32, 7},
        {"utf8", utf8, 33, 8},   {"utf16 le", utf16Le, 22, 5},         {"utf16 be", utf16Be, 22, 5},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.encoding.MaxEncodedSize(10), row.encoded10);
        EXPECT_EQ(row.encoding.MaxDecodedLength(7), row.decoded7);
    }
    EXPECT_EQ(TUnicodeEncoding().MaxDecodedLength(8), 5);
    // Even an empty text gets room for one character: (0 + 1) * 3.
    EXPECT_EQ(TUTF8Encoding().MaxEncodedSize(0), 3);
}

TEST(ByteOrderMark, BelongsToTheUtfEncodingsOnly) {
    const char* marks[] = {"", "", "\xEF\xBB\xBF", "\xFF\xFE", "\xFE\xFF"};
    for (std::size_t i = 0; i < std::size(Family); ++i) {
        SCOPED_TRACE(Family[i].name);
        EXPECT_EQ(Hex(AsString(Family[i].make()->ByteOrderMark())), Hex(marks[i]));
    }
}

TEST(EncodeString, GivesEachEncodingsBytes) {
    const std::string text = "a\xE0\xB0";
    // In UTF-7 the units 0430 00B0 are the bytes 04 30 00 B0, which in groups of six bits read
    // BDAAsA, between + and -. The UTF-16 rows give their length of 6 because they contain zero
    // bytes.
    const std::string_view expected[] = {"a\xE0\xB0", "a+BDAAsA-", "a\xD0\xB0\xC2\xB0",
                                         std::string_view("a\0\x30\x04\xB0\0", 6),
                                         std::string_view("\0a\x04\x30\0\xB0", 6)};
    for (std::size_t i = 0; i < std::size(Family); ++i) {
        SCOPED_TRACE(Family[i].name);
        const auto encoding = Family[i].make();
        const std::string bytes = AsString(encoding->EncodeString(text));
        EXPECT_EQ(Hex(bytes), Hex(expected[i]));
        EXPECT_EQ(encoding->CountBytes(text), static_cast<int>(expected[i].size()));
    }
}

// The round trip holds only if the code page gives each of the 256 bytes a character of its own
// that maps back to the same byte.
TEST(DecodeString, EveryByteSurvivesEachEncoding) {
    std::string all;
    for (int b = 0; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    for (const TEncodingRow& row : Family) {
        SCOPED_TRACE(row.name);
        const auto encoding = row.make();
        const TBytes bytes = encoding->EncodeString(all);
        EXPECT_EQ(encoding->CountChars(bytes, 0, static_cast<int>(bytes.size())), 256);
        EXPECT_EQ(Hex(encoding->DecodeString(bytes, 0, static_cast<int>(bytes.size()))), Hex(all));
    }
}

// The code page number does not lead to a conversion: E0 B0 is not valid UTF-8 and still passes
// unchanged, and D0 B0 stays two bytes instead of becoming the single byte E0.
TEST(TMBCSEncoding, CopiesBytesWhateverItsCodePage) {
    const TMBCSEncoding utf8Copy(CodePageUtf8);
    EXPECT_EQ(Hex(AsString(utf8Copy.EncodeString("\xE0\xB0"))), "E0 B0");
    EXPECT_EQ(utf8Copy.DecodeString(TBytes{0xD0, 0xB0}, 0, 2), "\xD0\xB0");
}

TEST(DecodeBytes, Utf8CountsCodeUnitsNotCharacters) {
    const TUTF8Encoding utf8;
    // This is U+1F600, which takes a surrogate pair, hence two UTF-16 units.
    TBytes bytes = {0xF0, 0x9F, 0x98, 0x80};
    EXPECT_EQ(utf8.CountChars(bytes, 0, 4), 2);
    char chars[2] = {'x', 'x'};
    // The result counts the two units, but the pair turns into a single '?', so the second slot
    // keeps its old value. The result is therefore not the number of slots written.
    EXPECT_EQ(utf8.DecodeBytes(bytes.data(), 4, chars, 2), 2);
    EXPECT_EQ(chars[0], '?');
    EXPECT_EQ(chars[1], 'x');
}

TEST(DecodeBytes, BigEndianSwapsTheCallersBytes) {
    const TBigEndianUnicodeEncoding utf16;
    TBytes bytes = {0x00, 0x61, 0x04, 0x30};
    EXPECT_EQ(utf16.DecodeString(bytes, 0, 4), "a\xE0");
    // Decoding a non-const array swaps each byte pair in place, so decoding the same array again
    // would read other characters. The const array below keeps its order.
    EXPECT_EQ(Hex(AsString(bytes)), "61 00 30 04");

    const TBytes fixed = {0x00, 0x61, 0x04, 0x30};
    EXPECT_EQ(utf16.DecodeString(fixed, 0, 4), "a\xE0");
    EXPECT_EQ(Hex(AsString(fixed)), "00 61 04 30");
}

// Three bytes hold one whole unit, 3 / 2 = 1; the leftover 0x62 is neither counted nor decoded.
TEST(DecodeBytes, Utf16IgnoresAnOddTrailingByte) {
    const TUnicodeEncoding utf16;
    const TBytes bytes = {0x61, 0x00, 0x62};
    EXPECT_EQ(utf16.CountChars(bytes, 0, 3), 1);
    EXPECT_EQ(utf16.DecodeString(bytes, 0, 3), "a");
}

TEST(DecodeBytes, SlotsRespectTheirCapacity) {
    char chars[4] = {'x', 'x', 'x', 'x'};
    TBytes utf16 = {0x61, 0x00, 0x62, 0x00};
    EXPECT_EQ(TUnicodeEncoding().DecodeBytes(utf16.data(), 4, chars, 1), 0);
    // A capacity of 0 is simply too small. It does not ask for the required size, as a zero size
    // does in the Windows conversion functions.
    EXPECT_EQ(TUnicodeEncoding().DecodeBytes(utf16.data(), 4, chars, 0), 0);
    EXPECT_EQ(std::string(chars, 4), "xxxx");
    TBytes utf8 = {'a', 'b', 'c'};
    EXPECT_EQ(TUTF8Encoding().DecodeBytes(utf8.data(), 3, chars, 2), 0);
}

TEST(EncodeChars, SlotsRespectTheirCapacity) {
    std::uint8_t bytes[4] = {1, 1, 1, 1};
    // Two characters need four bytes in UTF-16, so with three nothing is written, not even the
    // first character. Below, 0xE0 needs two bytes in UTF-8 and gets one or none.
    EXPECT_EQ(TUnicodeEncoding().EncodeChars("ab", 2, bytes, 3), 0);
    EXPECT_EQ(TUTF8Encoding().EncodeChars("\xE0", 1, bytes, 1), 0);
    EXPECT_EQ(TUTF8Encoding().EncodeChars("\xE0", 1, bytes, 0), 0);
    EXPECT_EQ(Hex(std::string_view(reinterpret_cast<const char*>(bytes), 4)), "01 01 01 01");
    EXPECT_EQ(TBigEndianUnicodeEncoding().EncodeChars("a", 1, bytes, 4), 2);
    EXPECT_EQ(Hex(std::string_view(reinterpret_cast<const char*>(bytes), 4)), "00 61 01 01");
}

} // namespace
