// What each input line means, the same in every format: DMS hemisphere
// letters, text after the last mark, centers and extents no outline can be
// drawn for, and comment lines. Each case runs as the first of two lines, so
// that the second shows later lines still come out.

#include "CornersRun.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace {

using nlohmann::json;

const std::string Deg = "\xC2\xB0";
const std::string NextLine = "55.75 37.62 200 200\n";
const std::vector<std::string> Formats = {"tsv", "csv", "geojson", "kml", "wkt"};

enum class TMeaning {
    SameAs,       // reads as the line in Other
    Fails,        // fails in every format with Other as its message
    FailsOutline, // fails in the outline formats; tsv keeps the window's texts
    Comment,      // counts as a blank line
    Shows,        // succeeds; each format's output holds the text Shown gives it
};

struct TInputCase {
    std::string Name;
    std::string Line;
    TMeaning Meaning;
    std::string Other;
    // For Shows: per format, in the order of Formats, a text its output holds.
    std::vector<std::string> Shown = {};
};

const std::vector<TInputCase> Cases = {
    {"south letter after", "33" + Deg + "52'7.68\"S 151" + Deg + "12'33.48\"W 200 200",
     TMeaning::SameAs, "-33.86880000 -151.20930000 200 200"},
    {"south letter before", "S33" + Deg + "52'7.68\" W151" + Deg + "12'33.48\" 200 200",
     TMeaning::SameAs, "-33.86880000 -151.20930000 200 200"},
    {"north and east letters after", "55" + Deg + "45'20.5\"N 37" + Deg + "37'17.75\"E 200 200",
     TMeaning::SameAs, "55.75569444 37.62159722 200 200"},
    {"east letter on a latitude", "E33" + Deg + "52'7.68\" 151 200 200", TMeaning::Fails,
     "'E33" + Deg + "52'7.68\"': E is not a hemisphere of the latitude"},
    {"north letter after a longitude", "1 151" + Deg + "12'33.48\"N 200 200", TMeaning::Fails,
     "'151" + Deg + "12'33.48\"N': N is not a hemisphere of the longitude"},
    {"text after the last mark", "55" + Deg + "45'20.5\"xyz 37 200 200", TMeaning::Fails,
     "'55" + Deg + "45'20.5\"xyz': text after the last mark"},
    {"letters at both ends", "S33" + Deg + "52'7.68\"S 151 200 200", TMeaning::Fails,
     "'S33" + Deg + "52'7.68\"S': two hemisphere letters"},
    {"latitude past the pole", "91 37.62 200 200", TMeaning::FailsOutline,
     "latitude 91 is outside -90..90"},
    {"latitude past the south pole", "-90.5 37.62 200 200", TMeaning::FailsOutline,
     "latitude -90.5 is outside -90..90"},
    {"zero extent", "10 20 0 200", TMeaning::FailsOutline,
     "H 0 m: an extent must be more than 0 m and at most half a great circle, "
     "20015086.79602057 m"},
    {"negative extent", "10 20 200 -1", TMeaning::FailsOutline,
     "V -1 m: an extent must be more than 0 m and at most half a great circle, "
     "20015086.79602057 m"},
    {"extent longer than half the earth", "10 20 2.1e7 200", TMeaning::FailsOutline,
     "H 2.1e+07 m: an extent must be more than 0 m and at most half a great circle, "
     "20015086.79602057 m"},
    // Round a pole the outline closes along the pole's latitude from 180 to
    // -180; tsv keeps the window's texts.
    {"rectangle round the north pole",
     "89.99 0 100 100000",
     TMeaning::Shows,
     "",
     {"N89" + Deg + "33'37.22\"", "180 90, -180 90", "[180,90],[-180,90]", "180,90,0 -180,90,0",
      "180 90, -180 90"}},
    {"rectangle round the south pole",
     "-89.5 45 200000 200000",
     TMeaning::Shows,
     "",
     {"N-88" + Deg + "-20'-11.80\"", "-180 -90, 180 -90", "[-180,-90],[180,-90]",
      "-180,-90,0 180,-90,0", "-180 -90, 180 -90"}},
    {"center on the north pole",
     "90 0 200 200",
     TMeaning::Shows,
     "",
     {"N89" + Deg + "59'55.42\"\tE-90" + Deg + "0'0.00\"", "180 90, -180 90", "[180,90],[-180,90]",
      "180,90,0 -180,90,0", "180 90, -180 90"}},
    // Across the antimeridian geojson and kml split the outline at 180; tsv,
    // csv and wkt keep the longitudes as computed.
    {"rectangle across the antimeridian",
     "0 179.9995 200 200",
     TMeaning::Shows,
     "",
     {"E180" + Deg + "0'1.44\"", "180.000399321606 ", "\"MultiPolygon\"", "<MultiGeometry>",
      "180.000399321606 "}},
    {"comment", "# lat lon H V name", TMeaning::Comment, ""},
    {"indented comment", " \t#55.75 37.62 200 200", TMeaning::Comment, ""},
};

// As a csv field: quoted, its quotes doubled, when it holds a comma or quote.
std::string CsvField(const std::string& text) {
    if (text.find_first_of(",\"") == std::string::npos)
        return text;
    std::string field = "\"";
    for (const char c : text)
        field += c == '"' ? std::string("\"\"") : std::string(1, c);
    return field + "\"";
}

bool Outlines(const std::string& format) {
    return format != "tsv";
}

// The output without what repeats the input fields, which differ between
// two lines that mean the same: csv's first columns.
std::string Meaning(const std::string& format, const std::string& out) {
    if (format != "csv")
        return out;
    std::string meaning;
    std::size_t at = 0;
    while (at < out.size()) {
        const std::size_t end = out.find("\r\n", at);
        const std::string row = out.substr(at, end - at);
        const std::size_t fields = row.find(",,");
        meaning += (fields == std::string::npos ? row : row.substr(fields)) + "\n";
        at = end + 2;
    }
    return meaning;
}

// The output a failed first line must give, the second line's as usual.
void ExpectFailedFirstLine(const std::string& format, const std::string& out,
                           const std::string& message) {
    const std::string next = RunCorners(NextLine, {"--format", format}).Out;
    if (format == "tsv") {
        EXPECT_EQ(out, "\t\t\t\t\t\t\t\t" + message + "\n" + next);
    } else if (format == "wkt") {
        EXPECT_EQ(out, "\n" + next);
    } else if (format == "kml") {
        EXPECT_EQ(out.find("line 1"), std::string::npos);
        EXPECT_NE(out.find("<name>line 2</name>"), std::string::npos);
    } else if (format == "geojson") {
        const json features = json::parse(out)["features"];
        ASSERT_EQ(features.size(), 2u);
        EXPECT_EQ(features[0]["geometry"], nullptr);
        EXPECT_EQ(features[0]["properties"]["error"], message);
        EXPECT_EQ(features[1]["geometry"]["type"], "Polygon");
    } else if (format == "csv") {
        const std::size_t row = out.find("\r\n1,");
        ASSERT_NE(row, std::string::npos);
        const std::string first = out.substr(row + 2, out.find("\r\n", row + 2) - row - 2);
        const std::string tail = ",," + CsvField(message);
        ASSERT_GE(first.size(), tail.size());
        EXPECT_EQ(first.substr(first.size() - tail.size()), tail) << "no outline, then the error";
        EXPECT_NE(out.find("\r\n2,"), std::string::npos);
    }
}

void PrintTo(const TInputCase& row, std::ostream* os) {
    *os << row.Name;
}

class SelrectCornersInput : public testing::TestWithParam<TInputCase> {};

TEST_P(SelrectCornersInput, MeansTheSameInEveryFormat) {
    const TInputCase& row = GetParam();
    for (const std::string& format : Formats) {
        SCOPED_TRACE(format);
        const TProgramRun run = RunCorners(row.Line + "\n" + NextLine, {"--format", format});
        const bool fails = row.Meaning == TMeaning::Fails ||
                           (row.Meaning == TMeaning::FailsOutline && Outlines(format));
        if (row.Meaning == TMeaning::Shows) {
            EXPECT_EQ(run.Err, "");
            EXPECT_EQ(run.ExitCode, 0);
            const std::size_t at = &format - Formats.data();
            EXPECT_NE(run.Out.find(row.Shown[at]), std::string::npos) << row.Shown[at] << " in\n"
                                                                      << run.Out.substr(0, 2000);
            continue;
        }
        if (fails) {
            EXPECT_EQ(run.Err, "line 1: " + row.Other + "\n");
            EXPECT_EQ(run.ExitCode, 1);
            ExpectFailedFirstLine(format, run.Out, row.Other);
            continue;
        }
        EXPECT_EQ(run.Err, "");
        EXPECT_EQ(run.ExitCode, 0);
        if (row.Meaning == TMeaning::FailsOutline) {
            // The window computes corners for any number; tsv shows them.
            const std::string first = run.Out.substr(0, run.Out.find('\n'));
            EXPECT_EQ(std::count(first.begin(), first.end(), '\t'), 8);
            EXPECT_EQ(first.back(), '\t') << "no error";
            EXPECT_NE(first.find("N"), std::string::npos);
            continue;
        }
        const std::string same = row.Meaning == TMeaning::Comment ? "\n" : row.Other + "\n";
        const TProgramRun reference = RunCorners(same + NextLine, {"--format", format});
        EXPECT_EQ(Meaning(format, run.Out), Meaning(format, reference.Out));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SelrectCornersInput, testing::ValuesIn(Cases),
                         [](const testing::TestParamInfo<TInputCase>& info) {
                             std::string name;
                             bool upper = true;
                             for (const char c : info.param.Name) {
                                 if (c == ' ') {
                                     upper = true;
                                     continue;
                                 }
                                 name += upper ? static_cast<char>(std::toupper(c)) : c;
                                 upper = false;
                             }
                             return name;
                         });

} // namespace
