/*
 * Checks byte moving and whole-file reading and writing against exact bytes. The file tests use a
 * temporary folder and a separate helper for the other direction: WriteFileBytes prepares what
 * ReadFileToString reads, and ReadFileBytes verifies what WriteStringToFile wrote.
 */
#include "Compatibility.h"

#include "FileBytes.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(MoveBytes, CopiesOverlappingRangesBothWays) {
    char forward[] = "abcdef";
    // The ranges overlap at offsets 2 and 3; a plain ascending copy would reread its own output
    // and give "ababab".
    MoveBytes(forward, forward + 2, 4);
    EXPECT_STREQ(forward, "ababcd");
    char backward[] = "abcdef";
    MoveBytes(backward + 2, backward, 4);
    EXPECT_STREQ(backward, "cdefef");
}

TEST(MoveBytes, NonPositiveCountCopiesNothing) {
    char source[] = "abc";
    char target[] = "xyz";
    MoveBytes(source, target, 0);
    MoveBytes(source, target, -1);
    MoveBytes(target, target, 3);
    EXPECT_STREQ(target, "xyz");
}

TEST(ReadFileToString, ReturnsEveryByte) {
    const TTempFolder folder;
    // The length is explicit because a constructor given only the pointer would stop at the zero
    // byte.
    const std::string bytes("a\0\xFF\r\n", 5);
    WriteFileBytes(folder.Path("file"), bytes);
    EXPECT_EQ(ReadFileToString(folder.Path("file")), bytes);
    WriteFileBytes(folder.Path("empty"), "");
    EXPECT_EQ(ReadFileToString(folder.Path("empty")), "");
    EXPECT_EQ(ReadFileStart(folder.Path("file"), 2), std::string("a\0", 2));
}

TEST(WriteStringToFile, CreatesReplacesAndAppends) {
    const TTempFolder folder;
    const std::string file = folder.Path("out");
    WriteStringToFile(file, "first line", false);
    EXPECT_EQ(ReadFileBytes(file), "first line");
    WriteStringToFile(file, "2nd", false);
    EXPECT_EQ(ReadFileBytes(file), "2nd");
    WriteStringToFile(file, "+more", true);
    EXPECT_EQ(ReadFileBytes(file), "2nd+more");
    WriteStringToFile(file, "", false);
    EXPECT_EQ(ReadFileBytes(file), "");
    // Appending to a name that does not exist yet creates the file.
    WriteStringToFile(folder.Path("fresh"), "new", true);
    EXPECT_EQ(ReadFileBytes(folder.Path("fresh")), "new");
    EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"fresh", "out"}));
}

} // namespace
