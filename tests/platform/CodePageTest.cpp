/*
 * Pins how code page bytes turn into UTF-16 and back, down to substitutes and failure results.
 * Table rows go through Decode and Encode, which measure first and fill second; the argument and
 * buffer tests call the converters directly, because there the raw return value matters. The
 * string-level functions are then held against the code page functions, against round trips and
 * under concurrent use.
 */
#include "CodePage.h"

#include "FileBytes.h"

#include <gtest/gtest.h>

#include <latch>
#include <random>
#include <thread>
#include <vector>

namespace {

// The null buffer with capacity 0 asks for the length alone, and the second call gets a buffer of
// just that size: "\xD0\xB0" in UTF-8 measures 1 and fills one unit. A conversion that reports 0
// comes back as an empty string, with no test failure raised here.
std::u16string Decode(unsigned codePage, std::string_view bytes, unsigned flags = 0) {
    const int length =
        CodePageToUtf16(codePage, flags, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    std::u16string units(static_cast<std::size_t>(length), u'\0');
    const int written = CodePageToUtf16(codePage, flags, bytes.data(),
                                        static_cast<int>(bytes.size()), units.data(), length);
    EXPECT_EQ(written, length);
    return units;
}

std::string Encode(unsigned codePage, std::u16string_view units, unsigned flags = 0) {
    const int length =
        Utf16ToCodePage(codePage, flags, units.data(), static_cast<int>(units.size()), nullptr, 0);
    std::string bytes(static_cast<std::size_t>(length), '\0');
    const int written = Utf16ToCodePage(codePage, flags, units.data(),
                                        static_cast<int>(units.size()), bytes.data(), length);
    EXPECT_EQ(written, length);
    return bytes;
}

std::string AllBytes() {
    std::string bytes;
    // The counter is an int because a char cannot reach 256, where the loop ends.
    for (int b = 0; b < 256; ++b)
        bytes.push_back(static_cast<char>(b));
    return bytes;
}

struct TDecodeRow {
    const char* name;
    unsigned codePage;
    std::string_view bytes;
    std::u16string_view units;
};

// An encoded surrogate and the other ill-formed UTF-8 whose replacements the
// systems count differently are rows of CodePageTableTest.cpp.
const TDecodeRow DecodeRows[] = {
    {"cyrillic a", CodePageAnsi, "\xE0", u"\u0430"},
    {"degree mark", CodePageAnsi, "N55\xB0", u"N55\u00B0"},
    {"euro sign", 1251, "\x88", u"\u20AC"},
    {"undefined byte keeps its value", CodePageAnsi, "\x98", u"\u0098"},
    {"utf8 two bytes", CodePageUtf8, "\xD0\xB0", u"\u0430"},
    {"utf8 four bytes", CodePageUtf8, "\xF0\x9F\x98\x80", u"\xD83D\xDE00"},
    {"utf8 stray byte", CodePageUtf8,
     "a\xFF"
     "b",
     u"a\uFFFD"
     "b"},
    {"utf8 truncated sequence is one replacement", CodePageUtf8, "a\xE2\x82", u"a\uFFFD"},
    {"utf8 overlong", CodePageUtf8, "\xC0\x80", u"\uFFFD\uFFFD"},
    {"utf7 base64 run", CodePageUtf7, "a+BDAAsA-", u"a\u0430\u00B0"},
    {"western code page", 1252, "\xE9", u"\u00E9"},
};

// In the UTF-7 row, "BDAAsA" carries six digits of 6 bits, 36 in all: 0x0430, then 0x00B0, then 4
// padding bits. The closing "-" ends the run and gives no unit.
TEST(CodePageToUtf16, ConvertsEachCodePage) {
    for (const TDecodeRow& row : DecodeRows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Decode(row.codePage, row.bytes), row.units);
    }
}

struct TEncodeRow {
    const char* name;
    unsigned codePage;
    std::u16string_view units;
    std::string_view bytes;
};

// With flags 0 a character that does not fit is substituted, by "?" in the single-byte pages and
// by EF BF BD, which is U+FFFD, in UTF-8. A valid surrogate pair counts as one character and gives
// one "?", not two.
const TEncodeRow EncodeRows[] = {
    {"cyrillic and degree", CodePageAnsi, u"\u0430\u00B0", "\xE0\xB0"},
    {"no byte for e acute", CodePageAnsi, u"x\u00E9", "x?"},
    {"surrogate pair is one character", CodePageAnsi, u"\xD83D\xDE00", "?"},
    {"lone surrogate", CodePageAnsi, u"\xD800x", "?x"},
    {"utf8 degree", CodePageUtf8, u"\u00B0", "\xC2\xB0"},
    {"utf8 pair", CodePageUtf8, u"\xD83D\xDE00", "\xF0\x9F\x98\x80"},
    {"utf8 lone high surrogate", CodePageUtf8, u"\xD800x",
     "\xEF\xBF\xBD"
     "x"},
    {"utf8 lone low surrogate at end", CodePageUtf8, u"\xDC00", "\xEF\xBF\xBD"},
    {"utf7", CodePageUtf7, u"a\u0430\u00B0", "a+BDAAsA-"},
    {"western code page", 1252, u"\u00E9\u0430", "\xE9?"},
};

TEST(Utf16ToCodePage, ConvertsEachCodePage) {
    for (const TEncodeRow& row : EncodeRows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Hex(Encode(row.codePage, row.units)), Hex(row.bytes));
    }
}

// The lone surrogate sits between two letters that need base64. Decoding the result again checks
// its meaning without fixing how the runs are split.
TEST(Utf16ToCodePage, Utf7StaysWellFormedAroundSubstitutes) {
    const std::string bytes = Encode(CodePageUtf7, u"\u0430\xD800\u0431");
    EXPECT_EQ(Decode(CodePageUtf7, bytes), u"\u0430\uFFFD\u0431");
}

TEST(CodePageToUtf16, FailsOnBadArguments) {
    char16_t buffer[8];
    // Three units do not fit into two, and the call reports 0 rather than a shortened result.
    EXPECT_EQ(CodePageToUtf16(CodePageAnsi, 0, "abc", 3, buffer, 2), 0) << "buffer too small";
    EXPECT_EQ(CodePageToUtf16(CodePageAnsi, 0, "abc", 0, buffer, 8), 0) << "empty input";
    EXPECT_EQ(CodePageToUtf16(12345, 0, "abc", 3, buffer, 8), 0) << "unknown code page";
    EXPECT_EQ(CodePageToUtf16(CodePageAnsi, 0x1, "abc", 3, buffer, 8), 0) << "unknown flag";
    // The stray byte that flags 0 would turn into U+FFFD makes the whole call fail under this
    // flag.
    EXPECT_EQ(CodePageToUtf16(CodePageUtf8, ConvertFailOnInvalid, "a\xFF", 2, buffer, 8), 0);
    EXPECT_EQ(CodePageToUtf16(CodePageAnsi, 0, nullptr, 3, buffer, 8), 0);
    EXPECT_EQ(CodePageToUtf16(CodePageAnsi, 0, "abc", 3, buffer, -1), 0);
}

TEST(CodePageToUtf16, NegativeLengthIncludesTheTerminator) {
    // Index 2 starts as "x", so a zero found there later was written by the converter.
    char16_t buffer[8] = {u'x', u'x', u'x', u'x'};
    // The literal is split because "b" is a hex digit and would otherwise join the \xE0 escape.
    EXPECT_EQ(CodePageToUtf16(CodePageAnsi, 0,
                              "\xE0"
                              "b",
                              -1, buffer, 8),
              3);
    // The explicit length 3 keeps the terminator in the comparison; a view made from the bare
    // literal would stop before it.
    EXPECT_EQ(std::u16string_view(buffer, 3), std::u16string_view(u"\u0430b\0", 3));
}

TEST(CodePageToUtf16, ExactCapacityIsEnough) {
    char16_t buffer[2];
    EXPECT_EQ(CodePageToUtf16(CodePageUtf8, 0, "\xF0\x9F\x98\x80", 4, buffer, 2), 2);
    // The character needs a surrogate pair, and with room for one unit the call fails instead of
    // storing half of it.
    EXPECT_EQ(CodePageToUtf16(CodePageUtf8, 0, "\xF0\x9F\x98\x80", 4, buffer, 1), 0);
}

TEST(Utf16ToCodePage, StrictConversionRefusesWhatItCannotHold) {
    const char16_t eAcute[] = u"\u00E9";
    char buffer[8];
    EXPECT_EQ(Utf16ToCodePage(CodePageAnsi, ConvertFailOnInvalid, eAcute, 1, buffer, 8), 0);
    EXPECT_EQ(Utf16ToCodePage(CodePageAnsi, 0, eAcute, 1, buffer, 8), 1);
    const char16_t lone[] = u"\xD800";
    EXPECT_EQ(Utf16ToCodePage(CodePageUtf8, ConvertFailOnInvalid, lone, 1, buffer, 8), 0);
    EXPECT_EQ(Utf16ToCodePage(CodePageUtf8, 0, u"abc", 3, buffer, 2), 0) << "buffer too small";
}

TEST(CodePageMaxCharSize, ReportsLargestCharacterSize) {
    const struct {
        unsigned codePage;
        int size;
    } rows[] = {{CodePageAnsi, 1}, {1251, 1}, {CodePageUtf8, 4}, {CodePageUtf7, 5}, {1252, 1}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.codePage);
        int size = 0;
        // A failure ends the test here, before a size that was not filled in is compared.
        ASSERT_TRUE(CodePageMaxCharSize(row.codePage, size));
        EXPECT_EQ(size, row.size);
    }
}

TEST(CodePageMaxCharSize, RejectsCodePagesWithoutConverter) {
    for (const unsigned codePage : {12345u, 1200u, 99999u}) {
        SCOPED_TRACE(codePage);
        // No character size is negative, so finding -7 afterwards shows that the refused call left
        // the output alone.
        int size = -7;
        EXPECT_FALSE(CodePageMaxCharSize(codePage, size));
        EXPECT_EQ(size, -7);
    }
}

// The round trip covers the zero byte and 0x98, which has no character of its own and passes
// through as U+0098.
TEST(AnsiText, EveryByteSurvivesUtf16AndUtf8) {
    const std::string bytes = AllBytes();
    EXPECT_EQ(Hex(Utf16ToAnsi(AnsiToUtf16(bytes))), Hex(bytes));
    EXPECT_EQ(Hex(Utf8ToAnsi(AnsiToUtf8(bytes))), Hex(bytes));
}

TEST(AnsiText, AgreesWithTheCodePageFunctions) {
    const std::string bytes = AllBytes();
    EXPECT_EQ(AnsiToUtf16(bytes), Decode(CodePageAnsi, bytes));
    EXPECT_EQ(Hex(AnsiToUtf8(bytes)), Hex(Encode(CodePageUtf8, Decode(CodePageAnsi, bytes))));
}

// Unreadable bytes and readable characters outside the code page both become "?", one for a whole
// character: the four bytes F0 9F 98 80 give a single "?". The last row needs explicit lengths to
// carry its embedded zero.
TEST(Utf8ToAnsi, ReplacesWhatItCannotRead) {
    const struct {
        std::string_view utf8;
        std::string_view ansi;
    } rows[] = {
        {"", ""},
        {"\xD0\xB0\xC2\xB0", "\xE0\xB0"},
        {"\xFF", "?"},
        {"a\xE2\x82", "a?"},
        {"a\xC3", "a?"},
        {"\xC3\xA9", "?"},
        {"\xF0\x9F\x98\x80", "?"},
        {std::string_view("a\0b", 3), std::string_view("a\0b", 3)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(Hex(row.utf8));
        EXPECT_EQ(Hex(Utf8ToAnsi(row.utf8)), Hex(row.ansi));
    }
}

TEST(Utf8ToAnsi, SurvivesArbitraryBytes) {
    // The fixed seed repeats the same inputs on every run with the same library, so a failing
    // round can be reproduced.
    std::mt19937 generator(20240611);
    std::uniform_int_distribution<int> byte(0, 255), length(0, 24);
    for (int round = 0; round < 5000; ++round) {
        std::string bytes(static_cast<std::size_t>(length(generator)), '\0');
        for (char& c : bytes)
            c = static_cast<char>(byte(generator));
        const std::string ansi = Utf8ToAnsi(bytes);
        // The result takes one byte per character and each character or substitute uses up at
        // least one input byte, so it cannot grow.
        ASSERT_LE(ansi.size(), bytes.size()) << Hex(bytes);
        // The text is dropped; what counts is that the call returns and that Decode finds the
        // measured and written lengths equal.
        Decode(CodePageUtf7, bytes);
    }
}

TEST(AnsiText, ConvertsFromManyThreadsAtOnce) {
    constexpr int ThreadCount = 8;
    const std::string ansi = "N55\xB0"
                             "45'\xE0\xC0\x88";
    const std::u16string expected = u"N55\u00B045'\u0430\u0410\u20AC";
    // The count equals the number of threads, so none starts converting until the last has arrived
    // and their first calls can overlap.
    std::latch start(ThreadCount);
    // Each thread counts in its own element, which needs no lock; the vector is not resized
    // meanwhile and is read only after the joins.
    std::vector<int> failures(ThreadCount, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < ThreadCount; ++t)
        threads.emplace_back([&, t] {
            start.arrive_and_wait();
            for (int i = 0; i < 500; ++i) {
                const std::string utf8 = AnsiToUtf8(ansi);
                if (AnsiToUtf16(ansi) != expected || Utf8ToAnsi(utf8) != ansi ||
                    Utf16ToAnsi(expected) != ansi)
                    ++failures[t];
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(failures, std::vector<int>(ThreadCount, 0));
}

} // namespace
