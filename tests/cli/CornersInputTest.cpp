// What each input line means, the same in every format: DMS hemisphere
// letters, signs and partial forms, text after the last mark, numbers too
// large, centers and extents no outline can be drawn for, control bytes in
// messages, a byte order mark, and comment lines. Each case runs as the first of two lines, so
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
    // A minus before the degrees negates the whole angle, as before the
    // first part that is not zero; the window's form with a minus on every
    // part reads the same, and signs that disagree are refused.
    {"signed DMS center", "-33" + Deg + "52'7.68\" -151" + Deg + "12'33.48\" 200 200",
     TMeaning::SameAs, "-33.86880000 -151.20930000 200 200"},
    {"signed DMS center as the window writes it", "N-33" + Deg + "-52'-7.68\" 151 200 200",
     TMeaning::SameAs, "-33.86880000 151 200 200"},
    {"minus on zero degrees", "-0" + Deg + "30' 10 200 200", TMeaning::SameAs, "-0.5 10 200 200"},
    {"minus on the first part that is not zero", "0" + Deg + "-30'0\" 10 200 200", TMeaning::SameAs,
     "-0.5 10 200 200"},
    {"signs that differ", "-33" + Deg + "52'-7.68\" 151 200 200", TMeaning::Fails,
     "'-33" + Deg + "52'-7.68\"': the parts have different signs"},
    {"minus after a positive part", "33" + Deg + "-52'7.68\" 151 200 200", TMeaning::Fails,
     "'33" + Deg + "-52'7.68\"': the parts have different signs"},
    {"minus and a south letter", "S-33" + Deg + "52'7.68\" 151 200 200", TMeaning::Fails,
     "'S-33" + Deg + "52'7.68\"': both a minus and S"},
    // What users write besides the window's form.
    {"lower case letters", "s33" + Deg + "52'7.68\" 151" + Deg + "12'33.48\"w 200 200",
     TMeaning::SameAs, "-33.86880000 -151.20930000 200 200"},
    {"typographic marks",
     "55" + Deg +
         "45\xE2\x80\xB2"
         "20.5\xE2\x80\xB3 37" +
         Deg +
         "37\xE2\x80\xB2"
         "17.75\xE2\x80\xB3 200 200",
     TMeaning::SameAs, "55.75569444 37.62159722 200 200"},
    {"no seconds", "55" + Deg + "45' 37 200 200", TMeaning::SameAs, "55.75 37 200 200"},
    {"no minutes", "55" + Deg + " 37" + Deg + "E 200 200", TMeaning::SameAs, "55 37 200 200"},
    {"decimal minutes", "55" + Deg + "45.5'S 37 200 200", TMeaning::SameAs,
     "-55.75833333 37 200 200"},
    {"seconds of 60 as the corner texts round them", "55" + Deg + "45'60\" 37 200 200",
     TMeaning::SameAs, "55.76666667 37 200 200"},
    {"minutes out of order without seconds", "45'55" + Deg + " 37 200 200", TMeaning::Fails,
     "'45'55" + Deg + "': the marks must come in the order " + Deg + " ' \""},
    {"two hundred minutes", "55" + Deg + "200'0\" 37 200 200", TMeaning::Fails,
     "'55" + Deg + "200'0\"': the minutes must be less than 60, not 200"},
    {"seconds past 60", "55" + Deg + "45'60.5\" 37 200 200", TMeaning::Fails,
     "'55" + Deg + "45'60.5\"': the seconds must be at most 60, not 60.5"},
    // The window computes corners for any longitude; an outline is drawn
    // only round a center within -180..180, so that every format says the
    // same place.
    {"longitude past 180", "55 400 100 100", TMeaning::FailsOutline,
     "longitude 400 is outside -180..180"},
    {"longitude a turn past the antimeridian", "0 539.9995 200 200", TMeaning::FailsOutline,
     "longitude 539.9995 is outside -180..180"},
    {"longitude below minus 180", "55 -180.5 100 100", TMeaning::FailsOutline,
     "longitude -180.5 is outside -180..180"},
    {"latitude too large a number", "1e400 37 200 200", TMeaning::Fails,
     "latitude '1e400' is too large a number"},
    {"longitude too large a number", "55 -1e400 200 200", TMeaning::Fails,
     "longitude '-1e400' is too large a number"},
    {"degrees too large a number", "1e400" + Deg + " 37 200 200", TMeaning::Fails,
     "latitude '1e400" + Deg + "' is too large a number"},
    {"H too large a number", "55 37 1e400 200", TMeaning::Fails, "H '1e400' is too large a number"},
    {"V too large a number", "55 37 200 1E400", TMeaning::Fails, "V '1E400' is too large a number"},
    // A terminal's control sequences in a quoted field are escaped.
    {"control bytes", "1 2 3 \x1B]0;T\x07\x1B[2J", TMeaning::Fails,
     "'\\x1b]0;T\\x07\\x1b[2J' is not a valid floating point value"},
    {"C1 control",
     "1 2 3 \xC2\x9B"
     "2J\x7F",
     TMeaning::Fails, "'\\xc2\\x9b2J\\x7f' is not a valid floating point value"},
    {"byte order mark",
     "\xEF\xBB\xBF"
     "55.75 37.62 200 200",
     TMeaning::SameAs, "55.75 37.62 200 200"},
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

// Only the input's start may carry a byte order mark; one further on is data.
TEST(SelrectCornersInputStart, SkipsAByteOrderMarkOnlyAtTheStart) {
    const std::string mark = "\xEF\xBB\xBF";
    const TProgramRun run = RunCorners(mark + NextLine + mark + NextLine);
    const std::string one = RunCorners(NextLine).Out;
    EXPECT_EQ(run.Out.substr(0, one.size()), one);
    EXPECT_EQ(run.Err, "line 2: '" + mark + "55.75' is not a valid floating point value\n");
    EXPECT_EQ(RunCorners(mark).Out, "");
    EXPECT_EQ(RunCorners(mark + "\n" + NextLine).Out, "\n" + one);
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
