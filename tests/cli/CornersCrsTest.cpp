// --crs: the corners in plane systems, held to PROJ's own cs2cs applied to
// the tool's own WGS 84 corners, and the refusals a user meets.

#include "CornersRun.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <sstream>
#include <string>

namespace {

// Our numbers are rounded to the millimetre; cs2cs's to a micrometre.
constexpr double Tolerance = 0.5e-3 + 1e-6;

// The csv columns of one row, as a spreadsheet would split them (no field
// of these rows holds a quoted comma but the corner texts and the WKT,
// which come before and after what is read here).
struct TCsvRow {
    std::vector<std::string> Fields;
    std::string Column(const std::vector<std::string>& header, const std::string& name) const {
        // Header and row are matched by position. A row shorter than the header gives an empty
        // text, while an unknown name also fails the test; std::stod throws on either, so numeric
        // columns must be present and filled.
        for (std::size_t i = 0; i < header.size(); ++i)
            if (header[i] == name)
                return i < Fields.size() ? Fields[i] : std::string();
        ADD_FAILURE() << "no column " << name;
        return {};
    }
};

struct TCs2csCase {
    std::string System;
    double Lat, Lon;
};

// cs2cs on the tool's own WGS 84 corners (its csv gives them to the last
// bit); EPSG's Gauss-Krueger systems print the northing first, UTM the
// easting.
void ExpectAsCs2cs(const std::vector<TCs2csCase>& cases) {
    std::string input;
    for (const TCs2csCase& c : cases) {
        std::ostringstream line;
        // The default of six significant digits would shorten the random longitudes. What rounding
        // remains at ten does no harm, since cs2cs is fed the corners the tool reports and not
        // these centers.
        line.precision(10);
        line << c.Lat << ' ' << c.Lon << " 3000 2000\n";
        input += line.str();
    }
    // One run serves all cases with the system of the first, so the cases of a call must share it
    // and must not be empty.
    const TProgramRun run = RunCorners(input, {"--format", "csv", "--crs", cases.front().System});
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    const std::vector<std::string> rows = Split(run.Out, "\r\n");
    const std::vector<std::string> header = CsvFields(rows[0]);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // Row 0 is the header, so case i stands on row i + 1.
        const TCsvRow row{CsvFields(rows[i + 1])};
        // The system the tool chose for this line, zone included. It differs from line to line,
        // which is why cs2cs is run once per row.
        const std::string code = row.Column(header, "crs");
        SCOPED_TRACE(code + " " + std::to_string(cases[i].Lat) + " " +
                     std::to_string(cases[i].Lon));
        // Latitude goes first, as EPSG:4326 defines its axes and cs2cs reads them. The corners are
        // listed in the order in which the results are read back below.
        std::string points;
        for (const char* corner : {"lt", "ld", "rt", "rd"})
            points += row.Column(header, std::string(corner) + "_lat") + " " +
                      row.Column(header, std::string(corner) + "_lon") + "\n";
        const TProgramRun cs2cs = RunProgram({SELRECT_CS2CS, "-d", "6", "EPSG:4326", code}, points);
        ASSERT_EQ(cs2cs.ExitCode, 0) << cs2cs.Err;
        std::istringstream expected(cs2cs.Out);
        // The codes of the UTM zones, 326xx in the north and 327xx in the south, share this
        // beginning; rfind from position 0 tests just the start of the code.
        const bool northFirst = code.rfind("EPSG:32", 0) != 0;
        for (const char* corner : {"lt", "ld", "rt", "rd"}) {
            double first = 0, second = 0, height = 0;
            // cs2cs prints a height after the two coordinates. It is not compared, but has to be
            // read for the next corner to start at its own line.
            ASSERT_TRUE(expected >> first >> second >> height) << cs2cs.Out;
            EXPECT_NEAR(std::stod(row.Column(header, std::string(corner) + "_northing")),
                        northFirst ? first : second, Tolerance)
                << corner;
            EXPECT_NEAR(std::stod(row.Column(header, std::string(corner) + "_easting")),
                        northFirst ? second : first, Tolerance)
                << corner;
        }
    }
}

} // namespace

TEST(SelrectCornersCrs, AgreesWithCs2csInEveryZoneOfEverySystem) {
    // A fixed seed, so that a failure comes back on the next run with the same library.
    std::mt19937 random(20261218);
    // Degrees east of a zone's western edge, half a degree clear of both edges. Zone 7 starts at 6
    // * (7 - 1) = 36, so its center falls between 36.5 and 41.5.
    std::uniform_real_distribution<double> within(0.5, 5.5);
    // Latitudes over Russia in every zone: the zones' areas of use are
    // Russia's.
    const double latitudes[] = {60, 62, 66, 68};
    for (const char* system : {"sk42", "sk95", "gsk2011"}) {
        std::vector<TCs2csCase> cases;
        for (int zone = 6; zone <= 30; ++zone)
            cases.push_back({system, latitudes[zone % 4], 6.0 * (zone - 1) + within(random)});
        ExpectAsCs2cs(cases);
    }
    // Both hemispheres, both sides of the equator, where the UTM code changes from 327xx to 326xx,
    // and a latitude close to the northern end of UTM at 84 degrees.
    for (const double lat : {-60.5, -33.87, -0.5, 0.5, 55.75, 83.5}) {
        std::vector<TCs2csCase> cases;
        for (int i = 0; i < 5; ++i)
            cases.push_back(
                {"utm", lat, std::uniform_real_distribution<double>(-179, 179)(random)});
        ExpectAsCs2cs(cases);
    }
}

TEST(SelrectCornersCrs, GivesEveryCornerInTheCentresZone) {
    struct TZoneCase {
        double Lon;
        const char* Zone;
    };
    // The meridian of 36 degrees parts zones 6 and 7 and belongs to the eastern one. At latitude
    // 55 half of 20 km is about 0.16 degree, so both rectangles reach across it and have corners
    // in the neighbouring zone.
    for (const TZoneCase c : {TZoneCase{35.9999999, "6"}, TZoneCase{36, "7"}}) {
        SCOPED_TRACE(c.Lon);
        std::ostringstream line;
        // With the default six digits 35.9999999 would be written as 36, and the first case would
        // turn into the second.
        line.precision(10);
        line << "55 " << c.Lon << " 20000 20000\n";
        const TProgramRun run = RunCorners(line.str(), {"--crs", "sk42"});
        ASSERT_EQ(run.ExitCode, 0) << run.Err;
        const std::vector<std::string> fields = Split(Split(run.Out, "\n")[0], "\t");
        // Eight corner texts, the zone at 8, then northing and easting for the four corners from 9
        // to 16, and one last field. The eastings are therefore at 10, 12, 14 and 16.
        ASSERT_EQ(fields.size(), 18u);
        EXPECT_EQ(fields[8], c.Zone);
        // Y carries the zone in its millions, for corners east and west alike.
        for (std::size_t i = 10; i < 17; i += 2)
            EXPECT_EQ(fields[i].substr(0, 1), c.Zone) << fields[i];
    }
}

TEST(SelrectCornersCrs, TsvWritesTheLinesDecimalSeparatorAndMillimetres) {
    const TProgramRun run =
        RunCorners("55,75 37,62 200 200\n\n", {"--crs", "sk42", "--separator", ","});
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    const std::vector<std::string> lines = Split(run.Out, "\n");
    const std::vector<std::string> fields = Split(lines[0], "\t");
    ASSERT_EQ(fields.size(), 18u);
    EXPECT_EQ(fields[0], "N55°45'3,23\"");
    EXPECT_EQ(fields[8], "7");
    // The last zero is kept: tsv writes three decimals, unlike wkt, which drops it.
    EXPECT_EQ(fields[9], "6181793,980");
    // Zone 7 in the millions, then the offset of 500,000 m given to the central meridian at 39
    // degrees: this corner lies 86,635.798 m west of it.
    EXPECT_EQ(fields[10], "7413364,202");
    EXPECT_EQ(fields[17], "");
    // The blank input line comes out as a blank line, so output lines still match input lines by
    // number.
    EXPECT_EQ(lines[1], "");
}

TEST(SelrectCornersCrs, TakesARegionalSystemAsAProjString) {
    const std::string msk = "+proj=tmerc +lat_0=0 +lon_0=38.48333333333 +k=1 +x_0=1250000 "
                            "+y_0=-5412900.566 +ellps=krass "
                            "+towgs84=23.57,-140.95,-79.8,0,0.35,0.79,-0.22 +units=m +no_defs";
    const TProgramRun run = RunCorners("55.75 37.62 200 200\n", {"--format", "csv", "--crs", msk});
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    const std::vector<std::string> rows = Split(run.Out, "\r\n");
    const std::vector<std::string> header = CsvFields(rows[0]);
    const TCsvRow row{CsvFields(rows[1])};
    // The string is given back with "+type=crs" added, which makes PROJ read it as a coordinate
    // system. It describes a single projection, so the zone column stays empty.
    EXPECT_EQ(row.Column(header, "crs"), msk + " +type=crs");
    EXPECT_EQ(row.Column(header, "zone"), "");
    // cs2cs takes a PROJ string as words after +to, longitude first.
    std::vector<std::string> arguments = {SELRECT_CS2CS,   "-d",           "6",
                                          "+proj=longlat", "+datum=WGS84", "+to"};
    // Works because the string has single spaces between its words and none inside them.
    for (const std::string& word : Split(msk, " "))
        arguments.push_back(word);
    const TProgramRun cs2cs = RunProgram(arguments, "37.62 55.75\n");
    std::istringstream expected(cs2cs.Out);
    double east = 0, north = 0;
    // Stands in for a check of the exit code: if cs2cs refused the string there are no numbers to
    // read, and its message is shown.
    ASSERT_TRUE(expected >> east >> north) << cs2cs.Out << cs2cs.Err;
    EXPECT_NEAR(std::stod(row.Column(header, "center_easting")), east, Tolerance);
    EXPECT_NEAR(std::stod(row.Column(header, "center_northing")), north, Tolerance);
}

TEST(SelrectCornersCrs, WktIsThePlaneOutlineEastingFirst) {
    const TProgramRun csv =
        RunCorners("55.75 37.62 200 200\n", {"--format", "csv", "--crs", "utm"});
    // The same line in both formats. The csv's numbers are held to cs2cs in the tests above, so
    // comparing with them is enough here.
    const TProgramRun wkt =
        RunCorners("55.75 37.62 200 200\n", {"--format", "wkt", "--crs", "utm"});
    ASSERT_EQ(wkt.ExitCode, 0) << wkt.Err;
    const std::vector<std::string> rows = Split(csv.Out, "\r\n");
    const TCsvRow row{CsvFields(rows[1])};
    const std::vector<std::string> header = CsvFields(rows[0]);
    // A trailing zero of the millimetres is not written in WKT's shortest numbers.
    const auto trimmed = [](std::string number) {
        // "6181793.980" becomes "6181793.98", the form a shortest number has.
        while (number.back() == '0')
            number.pop_back();
        return number;
    };
    // Matches the start of the output alone: the first point is the left top corner, easting
    // before northing. The points after it are not compared.
    EXPECT_EQ(wkt.Out.rfind("POLYGON ((" + trimmed(row.Column(header, "lt_easting")) + " " +
                                trimmed(row.Column(header, "lt_northing")) + ", ",
                            0),
              0u)
        << wkt.Out;
}

TEST(SelrectCornersCrs, RefusesWhatCannotBeGivenAndGoesOnPastALineOutsideTheSystem) {
    struct TUsageCase {
        std::vector<std::string> Arguments;
        const char* Message;
    };
    // Messages are searched for and not compared whole, since PROJ's own reason follows "is
    // refused by PROJ: " and its wording belongs to the library.
    const TUsageCase usage[] = {
        {{"--crs", "sk43"}, "unknown coordinate system 'sk43'"},
        {{"--crs", "EPSG:999999"}, "coordinate system 'EPSG:999999' is refused by PROJ: "},
        {{"--crs", "EPSG:4284"}, "'EPSG:4284' is a geographic system"},
        {{"--crs", "sk42", "--ellipsoid", "sphere"}, "projected corners are computed on WGS 84"},
        {{"--crs", "sk42", "--format", "geojson"},
         "--crs gives plane coordinates in tsv, csv and wkt"},
        {{"--crs", "sk42", "--format", "kml"}, "--crs gives plane coordinates in tsv, csv and wkt"},
    };
    for (const TUsageCase& c : usage) {
        SCOPED_TRACE(c.Arguments.back());
        const TProgramRun run = RunCorners("55.75 37.62 200 200\n", c.Arguments);
        // Arguments that cannot be served end the run with 2 and nothing on the standard output; a
        // line that fails among good ones gives 1, as below.
        EXPECT_EQ(run.ExitCode, 2);
        EXPECT_EQ(run.Out, "");
        EXPECT_NE(run.Err.find(std::string("selrect-corners: ") + c.Message), std::string::npos)
            << run.Err;
    }
    for (const char* format : {"tsv", "csv", "wkt"}) {
        SCOPED_TRACE(format);
        // The first center, at 2.35 degrees east, lies west of the 18 degrees where the system
        // begins. The second is valid and must still be written after that failure.
        const TProgramRun run = RunCorners("48.85 2.35 200 200\n55.75 37.62 200 200\n",
                                           {"--format", format, "--crs", "sk42"});
        EXPECT_EQ(run.ExitCode, 1);
        // Compared whole, so the good line must add no message of its own.
        EXPECT_EQ(run.Err, "line 1: the centre is outside the zones of СК-42 (18° E – 168° W)\n");
        // The second line's corners, Y in zone 7.
        EXPECT_NE(run.Out.find("7413364.202"), std::string::npos) << run.Out;
    }
}
