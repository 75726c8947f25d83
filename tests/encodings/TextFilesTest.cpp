/*
 * Checks the bytes that saving, appending, encoding and decoding produce, and how an encoding is
 * chosen from the mark at the start of a buffer or file. Most tests walk a table of rows, put
 * known bytes in a file or buffer, make one call and compare the result as hex text, so a failure
 * shows the exact bytes. Encodings are compared by pointer, which relies on the accessors
 * returning shared instances.
 */
#include "Encodings.h"

#include "FileBytes.h"
#include "SystemReasons.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

namespace {

TEST(SaveStringsToFile, Utf8RoadWritesMarkAndCrLfLines) {
    // The literals are split because a hex escape takes in every hex digit that follows: "\xBF"
    // directly before "a" would be read as one escape. The input strings hold one byte per
    // character, so E0 comes out as U+0430, which is D0 B0 in UTF-8.
    const struct {
        const char* name;
        std::vector<std::string> lines;
        std::string_view bytes;
    } rows[] = {
        {"empty list", {}, "\xEF\xBB\xBF"},
        {"two lines",
         {"a", "b"},
         "\xEF\xBB\xBF"
         "a\r\nb\r\n"},
        {"one empty line", {""}, "\xEF\xBB\xBF\r\n"},
        {"cyrillic a", {"\xE0"}, "\xEF\xBB\xBF\xD0\xB0\r\n"},
        {"degree mark",
         {"N55\xB0"
          "45'"},
         "\xEF\xBB\xBF"
         "N55\xC2\xB0"
         "45'\r\n"},
    };
    const TTempFolder folder;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The rows share one file, so each save after the first also has to replace the result of
        // the row before.
        const std::string file = folder.Path("out.kml");
        SaveStringsToFile(row.lines, file, TEncoding::Utf8Encoding());
        EXPECT_EQ(Hex(ReadFileBytes(file)), Hex(row.bytes));
    }
}

TEST(SaveStringsToFile, LeavesNoTraceOfALongerOldFile) {
    const TTempFolder folder;
    const std::string file = folder.Path("out.kml");
    // Far longer than the six bytes saved next, so any tail left of the old content would show in
    // the hex.
    WriteFileBytes(file, std::string(10000, 'x'));
    SaveStringsToFile({"a"}, file, TEncoding::Utf8Encoding());
    EXPECT_EQ(Hex(ReadFileBytes(file)), "EF BB BF 61 0D 0A");
    // The target must be the only entry left, which also catches a temporary file that was not
    // removed.
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"out.kml"});
}

TEST(SaveStringsToFile, AbsentEncodingKeepsTheFilesEncoding) {
    // With no encoding given, the old file's mark decides, and its remaining content does not
    // matter: the first row holds an odd three bytes and still counts as UTF-16. Files without a
    // mark, the empty one included, get the byte E0 as it is and no mark. The UTF-16 results state
    // their length of 8, since a view made from a plain literal would end at the first zero byte.
    const struct {
        const char* name;
        std::string_view old;
        std::string_view bytes;
    } rows[] = {
        {"utf16 le",
         "\xFF\xFE"
         "x",
         std::string_view("\xFF\xFE\x30\x04\r\0\n\0", 8)},
        {"utf16 be", "\xFE\xFF", std::string_view("\xFE\xFF\x04\x30\0\r\0\n", 8)},
        {"utf8",
         "\xEF\xBB\xBF"
         "old",
         "\xEF\xBB\xBF\xD0\xB0\r\n"},
        {"no mark",
         "\xFF"
         "old text",
         "\xE0\r\n"},
        {"empty", "", "\xE0\r\n"},
    };
    const TTempFolder folder;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string file = folder.Path("out.txt");
        WriteFileBytes(file, row.old);
        SaveStringsToFile({"\xE0"}, file, nullptr);
        EXPECT_EQ(Hex(ReadFileBytes(file)), Hex(row.bytes));
    }
}

TEST(SaveStringsToFile, AbsentEncodingWithoutFileWritesBytesUnchanged) {
    const TTempFolder folder;
    const std::string file = folder.Path("new.txt");
    // There is no old file to take a mark from, so E0 B0 stays as it is and only the line ends are
    // added.
    SaveStringsToFile({"\xE0\xB0", "b"}, file, nullptr);
    EXPECT_EQ(Hex(ReadFileBytes(file)), "E0 B0 0D 0A 62 0D 0A");
}

TEST(SaveTextFile, AppendKeepsOneMarkAndTheFilesEncoding) {
    // The file's own mark outranks the encoding given: UTF-8 asked for over a UTF-16 little endian
    // file still appends B0 as B0 00, growing it from 4 to 6 bytes. No second mark is written in
    // the middle.
    const struct {
        const char* name;
        std::string_view old;
        TEncoding* given;
        std::string_view bytes;
    } rows[] = {
        {"utf8 over utf8", "\xEF\xBB\xBF\xD0\xB0", TEncoding::Utf8Encoding(),
         "\xEF\xBB\xBF\xD0\xB0\xC2\xB0"},
        {"utf8 given over utf16 le", std::string_view("\xFF\xFE\x61\0", 4),
         TEncoding::Utf8Encoding(), std::string_view("\xFF\xFE\x61\0\xB0\0", 6)},
        {"absent over plain", "old", nullptr, "old\xB0"},
    };
    const TTempFolder folder;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string file = folder.Path("log.txt");
        WriteFileBytes(file, row.old);
        SaveTextFile(file, "\xB0", row.given, true);
        EXPECT_EQ(Hex(ReadFileBytes(file)), Hex(row.bytes));
    }
}

TEST(SaveTextFile, AppendToAMissingFileCreatesIt) {
    const TTempFolder folder;
    const std::string file = folder.Path("log.txt");
    // With no file there is no mark to follow, so the given encoding is used and its mark written
    // even though this is an append.
    SaveTextFile(file, "a", TEncoding::Utf16BeEncoding(), true);
    EXPECT_EQ(Hex(ReadFileBytes(file)), "FE FF 00 61");
}

TEST(DetectEncoding, TriesUtf16BeforeUtf8) {
    // The length is the number of mark bytes to skip. Without a given encoding the marks are tried
    // and the system encoding is the fallback, with length 0. With one given, only its own mark
    // counts: EF BB BF under UTF-16 gives 0, and so does FF FE under the system encoding.
    const struct {
        const char* name;
        TBytes buffer;
        TEncoding* given;
        TEncoding* chosen;
        int length;
    } rows[] = {
        {"utf16 le with zero character",
         {0xFF, 0xFE, 0x00, 0x00},
         nullptr,
         TEncoding::Utf16LeEncoding(),
         2},
        {"utf16 be", {0xFE, 0xFF, 0x00, 0x61}, nullptr, TEncoding::Utf16BeEncoding(), 2},
        {"utf8", {0xEF, 0xBB, 0xBF, 0x41}, nullptr, TEncoding::Utf8Encoding(), 3},
        {"utf8 mark alone", {0xEF, 0xBB, 0xBF}, nullptr, TEncoding::Utf8Encoding(), 3},
        {"too short for utf8", {0xEF, 0xBB}, nullptr, TEncoding::SystemEncoding(), 0},
        {"half a utf16 mark", {0xFF}, nullptr, TEncoding::SystemEncoding(), 0},
        {"empty", {}, nullptr, TEncoding::SystemEncoding(), 0},
        {"given utf8 without mark",
         {'a', 'b'},
         TEncoding::Utf8Encoding(),
         TEncoding::Utf8Encoding(),
         0},
        {"given utf8 with mark",
         {0xEF, 0xBB, 0xBF},
         TEncoding::Utf8Encoding(),
         TEncoding::Utf8Encoding(),
         3},
        {"given utf16 over utf8 mark",
         {0xEF, 0xBB, 0xBF},
         TEncoding::Utf16LeEncoding(),
         TEncoding::Utf16LeEncoding(),
         0},
        {"given system", {0xFF, 0xFE}, TEncoding::SystemEncoding(), TEncoding::SystemEncoding(), 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // DetectEncoding replaces a null pointer with its choice, so it gets a copy and the
        // constant row stays untouched.
        TEncoding* encoding = row.given;
        EXPECT_EQ(TEncoding::DetectEncoding(row.buffer, encoding), row.length);
        EXPECT_EQ(encoding, row.chosen);
    }
}

TEST(StartsWithBytes, NeedsTheWholeMark) {
    // An empty mark fits any buffer, even an empty one, while a buffer shorter than the mark never
    // matches.
    EXPECT_TRUE(StartsWithBytes({}, {}));
    EXPECT_TRUE(StartsWithBytes({1, 2}, {}));
    EXPECT_TRUE(StartsWithBytes({1, 2}, {1, 2}));
    EXPECT_FALSE(StartsWithBytes({1}, {1, 2}));
    EXPECT_FALSE(StartsWithBytes({2, 1}, {1, 2}));
}

TEST(CopyStringToBytes, KeepsEveryByte) {
    std::string all;
    // The counter is an int because an eight-bit type could not reach 256 and the loop would not
    // end.
    for (int b = 0; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    const TBytes bytes = CopyStringToBytes(all);
    ASSERT_EQ(bytes.size(), 256u);
    // The elements must compare as unsigned; held in a signed char, B0 would be negative and
    // differ from 0xB0.
    EXPECT_EQ(bytes[0xB0], 0xB0);
    EXPECT_EQ(CopyBytesToString(bytes), all);
}

TEST(EncodeText, PutsTheMarkFirst) {
    EXPECT_EQ(Hex(EncodeText("a", TEncoding::Utf8Encoding())), "EF BB BF 61");
    EXPECT_EQ(Hex(EncodeText("a", TEncoding::Utf16LeEncoding())), "FF FE 61 00");
    // Without an encoding the byte passes through and there is no mark, while the next line shows
    // that empty text still gets one.
    EXPECT_EQ(Hex(EncodeText("\xE0", nullptr)), "E0");
    EXPECT_EQ(Hex(EncodeText("", TEncoding::Utf16BeEncoding())), "FE FF");
}

TEST(DecodeText, SkipsTheMarkOfTheEncodingUsed) {
    // A mark is dropped only if it belongs to the encoding in use. Given the system encoding, EF
    // BB BF is ordinary text and stays; with none given it selects UTF-8 and leaves nothing. C2 B0
    // without a mark stays two characters unless UTF-8 is asked for.
    const struct {
        const char* name;
        std::string_view raw;
        TEncoding* given;
        std::string_view text;
    } rows[] = {
        {"detected utf16 le", std::string_view("\xFF\xFE\x30\x04", 4), nullptr, "\xE0"},
        {"detected utf16 be", std::string_view("\xFE\xFF\x04\x30", 4), nullptr, "\xE0"},
        {"detected utf8", "\xEF\xBB\xBF\xC2\xB0", nullptr, "\xB0"},
        {"no mark", "\xC2\xB0", nullptr, "\xC2\xB0"},
        {"given utf8 without mark", "\xC2\xB0", TEncoding::Utf8Encoding(), "\xB0"},
        {"given system keeps the mark bytes", "\xEF\xBB\xBF", TEncoding::SystemEncoding(),
         "\xEF\xBB\xBF"},
        {"mark only", "\xEF\xBB\xBF", nullptr, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Hex(DecodeText(row.raw, row.given)), Hex(row.text));
    }
}

TEST(LoadTextFile, ReadsWhatSaveTextFileWrote) {
    const TTempFolder folder;
    const std::string file = folder.Path("text.txt");
    // Both B0 and E0 lie outside ASCII, so a wrong choice of encoding on the way back would change
    // the text.
    const std::string text = "N55\xB0"
                             "45'\xE0\r\n";
    for (TEncoding* encoding : {TEncoding::SystemEncoding(), TEncoding::Utf8Encoding(),
                                TEncoding::Utf16LeEncoding(), TEncoding::Utf16BeEncoding()}) {
        // Append is off, so each pass replaces the file of the previous encoding; appending would
        // keep that file's encoding instead.
        SaveTextFile(file, text, encoding, false);
        // The system encoding writes no mark, and is found again because it is the fallback.
        EXPECT_EQ(DetectFileEncoding(file), encoding);
        EXPECT_EQ(Hex(LoadTextFile(file, nullptr)), Hex(text));
    }
}

TEST(DetectFileEncoding, LooksAtTheStartOfTheFile) {
    const TTempFolder folder;
    const std::string file = folder.Path("big.txt");
    // Three times DetectionLimit in length, so the answer has to come from the mark at the start,
    // however long the rest is.
    WriteFileBytes(file, "\xFE\xFF" + std::string(3 * DetectionLimit, 'x'));
    EXPECT_EQ(DetectFileEncoding(file), TEncoding::Utf16BeEncoding());
    WriteFileBytes(file, "");
    EXPECT_EQ(DetectFileEncoding(file), TEncoding::SystemEncoding());
}

TEST(DetectFileEncoding, MissingFileCannotBeOpened) {
    const TTempFolder folder;
    const std::string file = folder.Path("missing.txt");
    try {
        DetectFileEncoding(file);
        // Reached only if the call returns. An exception of another type is not caught below and
        // fails the test through the framework.
        FAIL() << "no exception";
    } catch (const EFOpenError& error) {
        EXPECT_EQ(std::string(error.what()), "Cannot open file " + file + ": " + NoSuchFile);
    }
}

} // namespace
