// The outlines' bytes are pinned: their sides are densified with the
// project's own sine, cosine and arctangent and IEEE arithmetic alone, so
// every build, whatever its C library, must write these very numbers.

#include "CornersRun.h"
#include "FileBytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

const std::string DataFolder = SELRECT_CLI_TEST_DATA;

TEST(SelrectCornersWkt, WritesTheSameOutlineBytesOnEveryPlatform) {
    const std::string input = ReadFileBytes(DataFolder + "/outline_lines.txt");
    const std::string expected = ReadFileBytes(DataFolder + "/outline_lines.wkt");
    ASSERT_FALSE(input.empty());
    const TProgramRun run = RunCorners(input, {"--format", "wkt", "--tolerance", "20"});
    // Six lines give a center longitude past 180, which is refused.
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_EQ(std::count(run.Err.begin(), run.Err.end(), '\n'), 6) << run.Err;
    ExpectSameLines(run.Out, expected);
}

} // namespace
