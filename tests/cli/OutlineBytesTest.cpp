// The outlines' bytes are pinned: their sides are densified with the
// project's own sine, cosine and arctangent and IEEE arithmetic alone, so
// every build, whatever its C library, must write these very numbers.

#include "CornersRun.h"
#include "FileBytes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string DataFolder = SELRECT_CLI_TEST_DATA;

TEST(SelrectCornersWkt, WritesTheSameOutlineBytesOnEveryPlatform) {
    const std::string input = ReadFileBytes(DataFolder + "/outline_lines.txt");
    const std::string expected = ReadFileBytes(DataFolder + "/outline_lines.wkt");
    ASSERT_FALSE(input.empty());
    const TProgramRun run = RunCorners(input, {"--format", "wkt", "--tolerance", "20"});
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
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
