// tsv is the window's computation byte for byte: the texts for a wide spread
// of lines (decimal and DMS centers anywhere and beyond, extents from a
// millimetre to past the antipode, zero and negative ones, failing fields,
// names, CR LF) must stay what the tool wrote before its outline formats
// learnt to check their input.

#include "CornersRun.h"
#include "FileBytes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string DataFolder = SELRECT_CLI_TEST_DATA;

TEST(SelrectCornersTsv, KeepsTheTextsOfEveryLineItAcceptedBefore) {
    const std::string input = ReadFileBytes(DataFolder + "/tsv_lines.txt");
    const std::string expected = ReadFileBytes(DataFolder + "/tsv_lines.tsv");
    ASSERT_FALSE(input.empty());
    const TProgramRun run = RunCorners(input);
    EXPECT_EQ(run.ExitCode, 1) << "the table holds failing lines too";
    // Line by line, so that a difference names its line.
    std::size_t at = 0, expectedAt = 0, number = 1;
    while (at < run.Out.size() && expectedAt < expected.size()) {
        const std::size_t end = run.Out.find('\n', at);
        const std::size_t expectedEnd = expected.find('\n', expectedAt);
        ASSERT_EQ(run.Out.substr(at, end - at),
                  expected.substr(expectedAt, expectedEnd - expectedAt))
            << "output line " << number;
        at = end + 1;
        expectedAt = expectedEnd + 1;
        ++number;
    }
    EXPECT_EQ(run.Out.size(), expected.size());
}

} // namespace
