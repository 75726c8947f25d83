// The code-page layer held to one table on every system: on Linux iconv
// converts, on Windows the system's own tables do, and both must give what
// is written here (the results of the iconv side). Where Windows is known to
// differ, the row says so and says why.

#include "CodePage.h"

#include "FileBytes.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>

namespace {

#ifdef _WIN32
constexpr bool OnWindows = true;
#else
constexpr bool OnWindows = false;
#endif

// The UTF-16 unit of every byte of code page 1251. 0x98, which the code page
// leaves undefined, keeps its own value as a C1 control so that every byte
// survives a trip through UTF-16.
// clang-format off
constexpr char16_t Cp1251Units[256] = {
    0x0000, 0x0001, 0x0002, 0x0003, 0x0004, 0x0005, 0x0006, 0x0007, 0x0008, 0x0009, 0x000A, 0x000B, 0x000C, 0x000D, 0x000E, 0x000F, // 0x00
    0x0010, 0x0011, 0x0012, 0x0013, 0x0014, 0x0015, 0x0016, 0x0017, 0x0018, 0x0019, 0x001A, 0x001B, 0x001C, 0x001D, 0x001E, 0x001F, // 0x10
    0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027, 0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F, // 0x20
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037, 0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F, // 0x30
    0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047, 0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F, // 0x40
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057, 0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F, // 0x50
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067, 0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F, // 0x60
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077, 0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x007F, // 0x70
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F, // 0x80
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, // 0x90
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, // 0xA0
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457, // 0xB0
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, 0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F, // 0xC0
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427, 0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F, // 0xD0
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437, 0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F, // 0xE0
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447, 0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F, // 0xF0
};
// clang-format on

// The result of a conversion as text, or "fails" where it returns 0.
std::string Decoded(unsigned codePage, unsigned flags, std::string_view bytes) {
    char16_t units[64];
    const int length =
        CodePageToUtf16(codePage, flags, bytes.data(), static_cast<int>(bytes.size()), units, 64);
    if (length <= 0)
        return "fails";
    std::string text;
    for (int i = 0; i < length; ++i) {
        char unit[8];
        std::snprintf(unit, sizeof unit, "%s%04X", i == 0 ? "" : " ", unsigned(units[i]));
        text += unit;
    }
    return text;
}

std::string Encoded(unsigned codePage, unsigned flags, std::u16string_view units) {
    char bytes[64];
    const int length =
        Utf16ToCodePage(codePage, flags, units.data(), static_cast<int>(units.size()), bytes, 64);
    return length <= 0 ? "fails" : Hex(std::string_view(bytes, static_cast<std::size_t>(length)));
}

TEST(CodePage1251, EveryByteDecodesToTheTableAndBack) {
    for (int byte = 0; byte < 256; ++byte) {
        SCOPED_TRACE(byte);
        const char in = static_cast<char>(byte);
        const std::u16string_view unit(&Cp1251Units[byte], 1);
        char expected[8];
        std::snprintf(expected, sizeof expected, "%04X", unsigned(unit[0]));
        EXPECT_EQ(Decoded(1251, 0, std::string_view(&in, 1)), expected);
        EXPECT_EQ(Decoded(1251, ConvertFailOnInvalid, std::string_view(&in, 1)), expected);
        EXPECT_EQ(Encoded(1251, 0, unit), Hex(std::string_view(&in, 1)));
        EXPECT_EQ(Encoded(1251, ConvertFailOnInvalid, unit), Hex(std::string_view(&in, 1)));
    }
}

TEST(CodePage1251, IsTheProgramsCodePage) {
    for (int byte = 0; byte < 256; ++byte) {
        SCOPED_TRACE(byte);
        const std::string in(1, static_cast<char>(byte));
        EXPECT_EQ(AnsiToUtf16(in), std::u16string(1, Cp1251Units[byte]));
        EXPECT_EQ(Decoded(CodePageAnsi, 0, in), Decoded(1251, 0, in));
    }
}

struct TDecodeCase {
    const char* name;
    unsigned codePage;
    std::string_view bytes;
    // UTF-16 units in hex, or "fails": lenient, then strict.
    const char* lenient;
    const char* strict;
    // Where the system's converter gives otherwise, what it gives, and why.
    const char* windowsLenient = nullptr;
    const char* windowsStrict = nullptr;
};

const TDecodeCase DecodeCases[] = {
    // iconv ends an ill-formed sequence at the first byte that cannot
    // continue it (ED A0, F4 90), so each byte is a replacement of its own;
    // the system's decoder (under Wine 8, where these suites run) reads the
    // lead byte with the next as one broken sequence. Only the number of
    // replacements differs, and a strict conversion fails on both.
    {"utf8 encoded high surrogate", CodePageUtf8, "\xED\xA0\x80", "FFFD FFFD FFFD", "fails",
     "FFFD FFFD"},
    {"utf8 encoded low surrogate", CodePageUtf8, "\xED\xB0\x80", "FFFD FFFD FFFD", "fails",
     "FFFD FFFD"},
    {"utf8 replacement character", CodePageUtf8, "\xEF\xBF\xBD", "FFFD", "FFFD"},
    {"utf8 beyond U+10FFFF", CodePageUtf8, "\xF4\x90\x80\x80", "FFFD FFFD FFFD FFFD", "fails",
     "FFFD FFFD FFFD"},
    {"utf8 outside the basic plane", CodePageUtf8, "\xF0\x9F\x98\x80", "D83D DE00", "D83D DE00"},
    {"utf8 overlong", CodePageUtf8, "\xC0\x80", "FFFD FFFD", "fails"},
    {"utf8 truncated at the end", CodePageUtf8, "a\xE2\x82", "0061 FFFD", "fails"},
    {"utf7 base64 run", CodePageUtf7, "a+BDAAsA-", "0061 0430 00B0", "0061 0430 00B0"},
    {"utf7 surrogate pair", CodePageUtf7, "+2D3eAA-", "D83D DE00", "D83D DE00"},
    // The system decodes UTF-7 the lenient way whatever it is asked (it
    // refuses the strict flag there): an unpaired surrogate passes through,
    // a dangling shift is dropped, and bytes UTF-7 may not carry directly
    // are taken as they are.
    {"utf7 unpaired surrogate", CodePageUtf7, "+2D0-", "FFFD", "fails", "D83D", "D83D"},
    {"utf7 byte order mark", CodePageUtf7, "+/v8-", "FEFF", "FEFF"},
    {"utf7 shift at the end", CodePageUtf7, "a+", "0061 FFFD", "fails", "0061", "0061"},
    {"utf7 shift before a non-base64 character", CodePageUtf7, "+!", "0021", "0021"},
    {"utf7 run without its end", CodePageUtf7, "+BDA", "0430", "0430"},
    {"utf7 escaped plus", CodePageUtf7, "+-", "002B", "002B"},
    {"utf7 byte above ASCII", CodePageUtf7, "\x80", "FFFD", "fails", "0080", "0080"},
    {"utf7 characters it must not carry directly", CodePageUtf7, "~\\", "FFFD FFFD", "fails",
     "007E 005C", "007E 005C"},
    {"cp1251 undefined byte", 1251, "\x98", "0098", "0098"},
    {"cp1251 euro, degree, ya", 1251, "\x88\xB0\xFF", "20AC 00B0 044F", "20AC 00B0 044F"},
};

TEST(CodePageToUtf16, EdgeCasesAgreeWithTheTable) {
    for (const TDecodeCase& row : DecodeCases) {
        SCOPED_TRACE(row.name);
        const char* lenient = OnWindows && row.windowsLenient ? row.windowsLenient : row.lenient;
        const char* strict = OnWindows && row.windowsStrict ? row.windowsStrict : row.strict;
        EXPECT_EQ(Decoded(row.codePage, 0, row.bytes), lenient);
        EXPECT_EQ(Decoded(row.codePage, ConvertFailOnInvalid, row.bytes), strict);
    }
}

struct TEncodeCase {
    const char* name;
    unsigned codePage;
    std::u16string_view units;
    // Bytes in hex, or "fails": lenient, then strict.
    const char* lenient;
    const char* strict;
    const char* windowsLenient = nullptr;
    const char* windowsStrict = nullptr;
};

const TEncodeCase EncodeCases[] = {
    {"cp1251 lone high surrogate", 1251, u"\xD800", "3F", "fails"},
    {"cp1251 lone low surrogate", 1251, u"\xDC00", "3F", "fails"},
    {"cp1251 pair is one character", 1251, u"\xD83D\xDE00", "3F", "fails"},
    {"cp1251 replacement character", 1251, u"\xFFFD", "3F", "fails"},
    {"cp1251 e acute, no look-alike", 1251, u"\u00E9", "3F", "fails"},
    {"cp1251 C1 control of the undefined byte", 1251, u"\u0098", "98", "98"},
    {"cp1251 numero sign", 1251, u"\u2116", "B9", "B9"},
    {"utf8 lone high surrogate", CodePageUtf8, u"\xD800x", "EF BF BD 78", "fails"},
    {"utf8 lone low surrogate", CodePageUtf8, u"\xDC00", "EF BF BD", "fails"},
    {"utf8 replacement character", CodePageUtf8, u"\xFFFD", "EF BF BD", "EF BF BD"},
    {"utf8 pair", CodePageUtf8, u"\xD83D\xDE00", "F0 9F 98 80", "F0 9F 98 80"},
    {"utf8 pair in the wrong order", CodePageUtf8, u"\xDE00\xD83D", "EF BF BD EF BF BD", "fails"},
    {"utf7 lone surrogate", CodePageUtf7, u"\xD800", "2B 2F 2F 30 2D", "fails"},
    {"utf7 replacement character", CodePageUtf7, u"\xFFFD", "2B 2F 2F 30 2D", "2B 2F 2F 30 2D"},
    {"utf7 pair", CodePageUtf7, u"\xD83D\xDE00", "2B 32 44 33 65 41 41 2D",
     "2B 32 44 33 65 41 41 2D"},
    {"utf7 cyrillic and degree", CodePageUtf7, u"a\u0430\u00B0", "61 2B 42 44 41 41 73 41 2D",
     "61 2B 42 44 41 41 73 41 2D"},
    {"utf7 plus", CodePageUtf7, u"+", "2B 2D", "2B 2D"},
    {"utf7 tilde and backslash in base64", CodePageUtf7, u"~\\", "2B 41 48 34 41 58 41 2D",
     "2B 41 48 34 41 58 41 2D"},
};

TEST(Utf16ToCodePage, EdgeCasesAgreeWithTheTable) {
    for (const TEncodeCase& row : EncodeCases) {
        SCOPED_TRACE(row.name);
        const char* lenient = OnWindows && row.windowsLenient ? row.windowsLenient : row.lenient;
        const char* strict = OnWindows && row.windowsStrict ? row.windowsStrict : row.strict;
        EXPECT_EQ(Encoded(row.codePage, 0, row.units), lenient);
        EXPECT_EQ(Encoded(row.codePage, ConvertFailOnInvalid, row.units), strict);
    }
}

} // namespace
