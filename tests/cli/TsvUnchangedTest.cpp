// tsv is the window's computation byte for byte: the texts for a wide spread
// of lines (decimal and DMS centers anywhere and beyond, extents from a
// millimetre to past the antipode, zero and negative ones, failing fields,
// names, CR LF) must stay what the tool wrote before its outline formats
// learnt to check their input.

#include "CornersRun.h"
#include "AngleText.h"
#include "FileBytes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

const std::string DataFolder = SELRECT_CLI_TEST_DATA;
const std::string Deg = "\xC2\xB0";

TEST(SelrectCornersTsv, KeepsTheTextsOfEveryLineItAcceptedBefore) {
    const std::string input = ReadFileBytes(DataFolder + "/tsv_lines.txt");
    const std::string expected = ReadFileBytes(DataFolder + "/tsv_lines.tsv");
    ASSERT_FALSE(input.empty());
    const TProgramRun run = RunCorners(input);
    EXPECT_EQ(run.ExitCode, 1) << "the table holds failing lines too";
    ExpectSameLines(run.Out, expected);
}

// The outline formats compute each corner once and format its texts from the
// values they keep; the texts must still be the window's, as tsv gives them,
// and each number must format to its text.
TEST(SelrectCornersCsv, GivesTheTsvTextsForEveryLineItDraws) {
    const std::string input = ReadFileBytes(DataFolder + "/tsv_lines.txt");
    const std::vector<std::string> tsv = Split(ReadFileBytes(DataFolder + "/tsv_lines.tsv"), "\n");
    const TProgramRun csv = RunCorners(input, {"--format", "csv"});
    std::size_t compared = 0;
    for (const std::string& row : Split(csv.Out, "\r\n")) {
        const std::vector<std::string> fields = CsvFields(row);
        if (fields.size() < 24 || fields[0] == "line" || !fields.back().empty())
            continue;
        const std::size_t line = std::stoul(fields[0]);
        ASSERT_LE(line, tsv.size());
        // A center on a pole, where the window's corners fall together in
        // pairs, gives the square its outline draws: SelrectCornersFaults.
        if (std::fabs(std::strtod(fields[1].c_str(), nullptr)) == 90)
            continue;
        const std::vector<std::string> texts = Split(tsv[line - 1], "\t");
        ASSERT_EQ(texts.size(), 9u);
        for (std::size_t i = 0; i < 8; ++i) {
            ASSERT_EQ(fields[6 + i], texts[i]) << "line " << line << ", text " << i;
            // The number beside it is a value that text is formatted from.
            const std::string number = fields[14 + i];
            const double degrees = std::strtod(number.c_str(), nullptr);
            std::string formatted(1, i % 2 == 0 ? 'N' : 'E');
            for (const char c : FormatDMS(degrees, '.'))
                formatted += c == DegreeMark ? Deg : std::string(1, c);
            EXPECT_EQ(formatted, texts[i]) << "line " << line << ", number " << number;
        }
        ++compared;
    }
    // The others fail for the outline: latitudes past the poles, longitudes
    // past 180 either way (half the table's), extents of 0, below 0 or past
    // half a great circle.
    EXPECT_GT(compared, 250u);
}

} // namespace
