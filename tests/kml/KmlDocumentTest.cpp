/*
 * Checks the steps that turn corner texts and a chosen file name into a KML document. Numbers are
 * converted first, then the eight corner texts become one closed ring, and the ring goes with the
 * name and center into the lines of the document; splitting the chosen path into a name and a
 * target is checked apart from that. Most tests walk a table of rows, with SCOPED_TRACE naming the
 * row that fails. The Moscow constants from MoscowArea.h link the stages: the ring expected from
 * the corner texts is also the one placed in the document.
 */
#include "KmlDocument.h"

#include "Corners.h"
#include "Errors.h"
#include "MoscowArea.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

// The fifth line of the document without its name. The escaping tests put the expected name
// between the two halves, so a change to that line is made here and, for the center texts, in the
// last test.
const std::string Line5Head = "<styleUrl>#poly</styleUrl><Placemark><name>";
const std::string Line5Tail =
    "</name><Point><coordinates>37.62,55.75,0</coordinates></Point></Placemark>";

// "Площадь" in the window's code page.
const std::string AreaWordAnsi = "\xCF\xEB\xEE\xF9\xE0\xE4\xFC";

// Expected is the converted number, or the exception's message in the test of conversion errors.
struct TNumberRow {
    std::string Text;
    char Separator;
    std::string Expected;
};

TEST(ToKmlNumber, ReplacesOnlyTheFirstLocaleSeparator) {
    // The function swaps one character and checks nothing: spaces, an empty text and a second
    // comma come through as they are, and with '.' as separator "55,75" keeps its comma. "1\xA0"
    // and "5" are separate literals because a hex escape takes in every hex digit that follows it.
    const std::vector<TNumberRow> rows = {
        {"55,7512", ',', "55.7512"},
        {"-0,5", ',', "-0.5"},
        {"55.7512", '.', "55.7512"},
        {"55.7512", ',', "55.7512"},
        {"55,75", '.', "55,75"},
        {"1,2,3", ',', "1.2,3"},
        {"37", ',', "37"},
        {"", ',', ""},
        {"1\xA0"
         "5",
         '\xA0', "1.5"},
        {" 5,5 ", ',', " 5.5 "},
    };
    for (const TNumberRow& row : rows) {
        SCOPED_TRACE("text \"" + row.Text + "\", separator '" + row.Separator + "'");
        EXPECT_EQ(ToKmlNumber(row.Text, row.Separator), row.Expected);
    }
}

// Byte strings split at the degree mark keep one text a line.
// clang-format off
TEST(CornerKmlNumber, WritesEightDecimalsWithAPoint) {
    // Degrees, minutes and seconds are added up: 55 + 45/60 + 3.24/3600 = 55.7509. The letter does
    // not decide the sign; south of the equator the text keeps its N and each part carries its own
    // minus, so -33, -53 and -58.38 give -33.89955. Longitudes past 180 are not wrapped.
    const std::vector<TNumberRow> rows = {
        {"N37\xB0" "30'0.00\"", '.', "37.50000000"},
        {"N37\xB0" "30'0,00\"", ',', "37.50000000"},
        {"N55\xB0" "45'3.24\"", '.', "55.75090000"},
        {"E37\xB0" "37'6,25\"", ',', "37.61840278"},
        {"N-33\xB0" "-53'-58.38\"", '.', "-33.89955000"},
        {"E0\xB0" "0'0.00\"", '.', "0.00000000"},
        {"E180\xB0" "0'1.44\"", '.', "180.00040000"},
        // 0.0000189" is 5.25e-9 degrees: the ninth decimal is 5 and rounds
        // the eighth away from zero, on both sides of zero.
        {"E0\xB0" "0'0.0000189\"", '.', "0.00000001"},
        {"E0\xB0" "0'0,0000189\"", ',', "0.00000001"},
        {"E0\xB0" "0'-0.0000189\"", '.', "-0.00000001"},
        {"E10\xB0" "0'0.0000189\"", '.', "10.00000001"},
        // 4.75e-9 degrees rounds to zero, without a sign.
        {"E0\xB0" "0'0.0000171\"", '.', "0.00000000"},
        {"E0\xB0" "0'-0.0000171\"", '.', "0.00000000"},
    };
    for (const TNumberRow& row : rows) {
        SCOPED_TRACE("text \"" + row.Text + "\", separator '" + row.Separator + "'");
        EXPECT_EQ(CornerKmlNumber(row.Text, row.Separator), row.Expected);
    }
}
// clang-format on

// Byte strings split at the degree mark keep one text a line.
// clang-format off
TEST(CornerKmlNumber, PropagatesTheConversionError) {
    // The message quotes the part that failed. Without the closing quote mark the seconds count as
    // empty, a small n is not taken off as a hemisphere letter and stays in front of the degrees,
    // and a point is refused when the separator is a comma.
    const std::vector<TNumberRow> rows = {
        {"", '.', "'' is not a valid floating point value"},
        {"N55\xB0" "45'20.5", '.', "'' is not a valid floating point value"},
        {"n55\xB0" "45'20.50\"", '.', "'n55' is not a valid floating point value"},
        {"N55\xB0" "45'20.50\"", ',', "'20.50' is not a valid floating point value"},
    };
    for (const TNumberRow& row : rows) {
        SCOPED_TRACE("text \"" + row.Text + "\", separator '" + row.Separator + "'");
        try {
            CornerKmlNumber(row.Text, row.Separator);
            // Reached only when nothing was thrown; without it a conversion that wrongly succeeds
            // would pass unnoticed.
            ADD_FAILURE() << "no EConvertError";
        } catch (const EConvertError& e) {
            EXPECT_EQ(std::string(e.what()), row.Expected);
        }
    }
}
// clang-format on

TEST(BuildOutlineRing, RunsLeftTopLeftDownRightDownRightTopLeftTop) {
    // Both separators must lead to the same ring, as KML numbers take a point whatever the locale.
    EXPECT_EQ(BuildOutlineRing(MoscowCorners, '.'), MoscowRing);
    EXPECT_EQ(BuildOutlineRing(MoscowCornersComma, ','), MoscowRing);
}

// Byte strings split at the degree mark keep one text a line.
// clang-format off
TEST(BuildOutlineRing, PutsEachFieldInItsPlace) {
    // Eight different whole degrees make each field recognisable in the result. Every point is
    // longitude, latitude and height 0, so the left top corner appears as 2,1,0, and it is
    // repeated at the end to close the ring.
    const TCornerTexts corners{
        .LTLat = "N1\xB0" "0'0.00\"", .LTLon = "E2\xB0" "0'0.00\"",
        .LDLat = "N3\xB0" "0'0.00\"", .LDLon = "E4\xB0" "0'0.00\"",
        .RTLat = "N5\xB0" "0'0.00\"", .RTLon = "E6\xB0" "0'0.00\"",
        .RDLat = "N7\xB0" "0'0.00\"", .RDLon = "E8\xB0" "0'0.00\"",
    };
    EXPECT_EQ(BuildOutlineRing(corners, '.'),
              "2.00000000,1.00000000,0 4.00000000,3.00000000,0 8.00000000,7.00000000,0 "
              "6.00000000,5.00000000,0 2.00000000,1.00000000,0");
}
// clang-format on

// Byte strings split at the degree mark keep one text a line.
// clang-format off
TEST(BuildOutlineRing, ReportsTheFirstBadFieldInConversionOrder) {
    // Each field gets its own bad text "n<k>", so the message tells which
    // one failed; fields before k stay good.
    using TMember = std::string TCornerTexts::*;
    // Conversion follows the ring, longitude before latitude and right down before right top. This
    // is not the order in which TCornerTexts names its fields, so the members are listed by
    // pointer.
    const std::array<TMember, 8> order = {
        &TCornerTexts::LTLon, &TCornerTexts::LTLat, &TCornerTexts::LDLon, &TCornerTexts::LDLat,
        &TCornerTexts::RDLon, &TCornerTexts::RDLat, &TCornerTexts::RTLon, &TCornerTexts::RTLat,
    };
    // With first = 2 the two left top fields stay good and the other six are bad, so the message
    // must quote n2. A different conversion order would quote a higher number in some round.
    for (std::size_t first = 0; first < order.size(); ++first) {
        const std::string quoted(1, static_cast<char>('0' + first));
        SCOPED_TRACE("first bad field in order: " + quoted);
        // A fresh copy each round, or the bad texts of the previous round would remain in the
        // fields that should be good.
        TCornerTexts corners = MoscowCorners;
        for (std::size_t k = first; k < order.size(); ++k) {
            const std::string digit(1, static_cast<char>('0' + k));
            corners.*order[k] = "n" + digit + "\xB0" "0'0.00\"";
        }
        try {
            BuildOutlineRing(corners, '.');
            ADD_FAILURE() << "no EConvertError";
        } catch (const EConvertError& e) {
            EXPECT_EQ(std::string(e.what()),
                      "'n" + quoted + "' is not a valid floating point value");
        }
    }
}
// clang-format on

TEST(BuildOutlineRing, ReadsWhatTheCalculationWrites) {
    TCornerTexts corners;
    // Indexed by the numeric value of TCornerField, so the entries must stand in the order of that
    // enumeration. A swapped pair would store texts in the wrong fields and break the ring.
    const std::array<std::string TCornerTexts::*, CornerFieldCount> fields = {
        &TCornerTexts::LTLat, &TCornerTexts::LTLon, &TCornerTexts::LDLat, &TCornerTexts::LDLon,
        &TCornerTexts::RTLat, &TCornerTexts::RTLon, &TCornerTexts::RDLat, &TCornerTexts::RDLon,
    };
    // Goes from the center texts through the real calculation to the ring, so a change in the
    // format of the corner texts shows up here even when each side's own tests still pass.
    CalculateCorners("55.75", "37.62", 200, 200, '.',
                     [&](TCornerField field, const std::string& text) {
                         corners.*fields[static_cast<std::size_t>(field)] = text;
                     });
    EXPECT_EQ(BuildOutlineRing(corners, '.'), MoscowRing);
}

struct TSplitRow {
    std::string Chosen;
    std::string Name;
    std::string Path;
};

void ExpectSplits(const std::vector<TSplitRow>& rows) {
    for (const TSplitRow& row : rows) {
        SCOPED_TRACE("chosen path \"" + row.Chosen + "\"");
        const TKmlTarget target = SplitKmlTarget(row.Chosen);
        EXPECT_EQ(target.Name, row.Name);
        EXPECT_EQ(target.Path, row.Path);
    }
}

#ifndef _WIN32
TEST(SplitKmlTarget, NamesAfterTheFileAndKeepsTheFolder) {
    // One ".kml" is taken out of the file name wherever it stands, and ".kml" is then added at the
    // end: "my.kmlx" becomes "myx" and "myx.kml". Only this exact spelling counts, so "area.KML"
    // gets a second extension. A ".kml" in a folder name is left alone, and an empty name is
    // allowed.
    ExpectSplits({
        {"/maps/area", "area", "/maps/area.kml"},
        {"/maps/area.kml", "area", "/maps/area.kml"},
        {"/maps/area.KML", "area.KML", "/maps/area.KML.kml"},
        {"/maps/a.kml.kml", "a.kml", "/maps/a.kml.kml"},
        {"/maps/my.kmlx", "myx", "/maps/myx.kml"},
        {"/maps.kml/area", "area", "/maps.kml/area.kml"},
        {"/maps/.kml", "", "/maps/.kml"},
        {"/maps/", "", "/maps/.kml"},
        {"/area", "area", "/area.kml"},
        {"area.kml", "area", "area.kml"},
        {"area", "area", "area.kml"},
        {"maps/area", "area", "maps/area.kml"},
        // Backslash and colon are ordinary file-name characters here.
        {"/maps/c:\\x.kml", "c:\\x", "/maps/c:\\x.kml"},
        // So are dots and spaces at the end of a name.
        {"/maps/area.kml ", "area ", "/maps/area .kml"},
        {"/maps/area.kml.", "area.", "/maps/area..kml"},
        // UTF-8 file-name bytes pass through untouched.
        {"/\xD0\xBA\xD0\xB0\xD1\x80\xD1\x82\xD1\x8B/\xD1\x8F.kml", "\xD1\x8F",
         "/\xD0\xBA\xD0\xB0\xD1\x80\xD1\x82\xD1\x8B/\xD1\x8F.kml"},
    });
}
#else
// Regression: an existing "area.KML" picked in the dialog was saved as a new
// "area.KML.kml", and "area.kml " as "area .kml".
TEST(SplitKmlTarget, NamesAfterTheFileAsWindowsStoresIt) {
    // Trailing dots and spaces are dropped before the extension is looked for, and its case does
    // not matter. The spelling found is kept for the path: from "a.KML.kml" the first extension is
    // taken out, leaving the name "a.kml", and put back at the end as "a.kml.KML". This way an
    // existing "area.KML" keeps its own name.
    ExpectSplits({
        {"C:\\maps\\area", "area", "C:\\maps\\area.kml"},
        {"C:\\maps\\area.kml", "area", "C:\\maps\\area.kml"},
        {"C:\\maps\\area.KML", "area", "C:\\maps\\area.KML"},
        {"C:\\maps\\AREA5.Kml", "AREA5", "C:\\maps\\AREA5.Kml"},
        {"C:\\maps\\area4.kml ", "area4", "C:\\maps\\area4.kml"},
        {"C:\\maps\\area3.kml.", "area3", "C:\\maps\\area3.kml"},
        {"C:\\maps\\area2. . ", "area2", "C:\\maps\\area2.kml"},
        {"C:\\maps\\a.KML.kml", "a.kml", "C:\\maps\\a.kml.KML"},
        {"C:\\maps\\my.kmlx", "myx", "C:\\maps\\myx.kml"},
        {"C:\\maps.kml\\area", "area", "C:\\maps.kml\\area.kml"},
        {"C:\\maps\\.kml", "", "C:\\maps\\.kml"},
        {"C:\\maps\\", "", "C:\\maps\\.kml"},
        {"C:\\maps\\ ...", "", "C:\\maps\\.kml"},
        // Qt's separator, and a drive's own current folder.
        {"C:/maps/area", "area", "C:/maps/area.kml"},
        {"C:area.kml", "area", "C:area.kml"},
        {"area", "area", "area.kml"},
        // UTF-8 file-name bytes pass through untouched: "Участок.KML".
        {"C:\\\xD0\xA3\xD1\x87\xD0\xB0\xD1\x81\xD1\x82\xD0\xBE\xD0\xBA.KML",
         "\xD0\xA3\xD1\x87\xD0\xB0\xD1\x81\xD1\x82\xD0\xBE\xD0\xBA",
         "C:\\\xD0\xA3\xD1\x87\xD0\xB0\xD1\x81\xD1\x82\xD0\xBE\xD0\xBA.KML"},
    });
}
#endif

TEST(BuildKmlLines, WritesTheEightLines) {
    const std::vector<std::string> expected = {
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>",
        "<kml xmlns=\"http://www.opengis.net/kml/2.2\"><Document><name>SelRect</name>",
        "<Style id=\"poly\"><LineStyle><color>f0ffed42</color></LineStyle>",
        "</Style>",
        Line5Head + "area" + Line5Tail,
        "<Placemark><LineString><tessellate>1</tessellate>",
        "<coordinates>" + MoscowRing + "</coordinates></LineString>",
        "</Placemark></Document></kml>",
    };
    // The center is passed as longitude and then latitude, the order KML wants in the fifth line.
    // Comparing the whole vector also fixes the number and order of the lines.
    EXPECT_EQ(BuildKmlLines("area", "37.62", "55.75", MoscowRing), expected);
}

TEST(BuildKmlLines, EscapesTheName) {
    // A name is plain text, so "&amp;" is escaped once more. Quotes may stay because the name
    // stands between tags and not in an attribute. XML 1.0 does not allow most control characters
    // even as references, so they become '?'; a tab is kept, and line breaks become references,
    // since a parser would turn a bare carriage return into a line feed.
    const std::vector<std::pair<std::string, std::string>> rows = {
        {"a&b", "a&amp;b"},
        {"&amp;", "&amp;amp;"},
        {"a<b", "a&lt;b"},
        {"a>b", "a&gt;b"},
        {"a]]>b", "a]]&gt;b"},
        {"<![CDATA[x]]>", "&lt;![CDATA[x]]&gt;"},
        {"'\"", "'\""},
        {"a\x01"
         "b",
         "a?b"},
        {std::string("a\0b", 3), "a?b"},
        {"\x1B\x1F", "??"},
        {"a\tb\nc\rd", "a\tb&#10;c&#13;d"},
        {"\r\n", "&#13;&#10;"},
        {" \x7F", " \x7F"},
        {"", ""},
        // The name stays in the window's code page: the file's encoding
        // turns it into UTF-8.
        {AreaWordAnsi, AreaWordAnsi},
        {"\xB0\x98\xFF", "\xB0\x98\xFF"},
    };
    for (const auto& [name, escaped] : rows) {
        SCOPED_TRACE("name \"" + name + "\"");
        const std::vector<std::string> lines = BuildKmlLines(name, "37.62", "55.75", MoscowRing);
        // Stops the test on a wrong count before lines[4] is read, which could otherwise be past
        // the end.
        ASSERT_EQ(lines.size(), 8u);
        EXPECT_EQ(lines[4], Line5Head + escaped + Line5Tail);
    }
}

TEST(BuildKmlLines, EscapesTheCenterTexts) {
    // The center texts are not parsed as numbers on the way, so they need the same escaping as the
    // name to keep the document well formed.
    const std::vector<std::string> lines = BuildKmlLines("area", "<1&2>",
                                                         "3\x02"
                                                         "4",
                                                         MoscowRing);
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[4], Line5Head + "area</name><Point><coordinates>&lt;1&amp;2&gt;,3?4,0"
                                    "</coordinates></Point></Placemark>");
}

} // namespace
