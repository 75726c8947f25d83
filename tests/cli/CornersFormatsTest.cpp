// The csv, geojson, kml and wkt outputs: their structure and their numbers,
// which must be the very values the corner texts are formatted from.

#include "CornersRun.h"
#include "ExpectedCorners.h"
#include "FileBytes.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <vector>

namespace {

using nlohmann::json;

bool KeepsLongitudesPastTheAntimeridian(const std::string& wkt) {
    for (const std::string& point : Split(wkt.substr(wkt.find("((")), ", ")) {
        const std::size_t start = point.find_first_not_of('(');
        if (std::fabs(std::stod(point.substr(start))) > 180)
            return true;
    }
    return false;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines = Split(text, "\n");
    if (!lines.empty() && lines.back().empty())
        lines.pop_back();
    return lines;
}

const std::string Deg = "\xC2\xB0";

std::string Shortest(double value) {
    char text[32];
    const auto [end, error] = std::to_chars(text, text + sizeof text, value);
    return std::string(text, end);
}

std::string WktOf(const std::array<TPoint, 4>& corners) {
    std::string wkt = "POLYGON ((";
    for (std::size_t i = 0; i <= corners.size(); ++i) {
        const TPoint& p = corners[i % corners.size()];
        wkt += (i ? ", " : "") + Shortest(p.Lon) + " " + Shortest(p.Lat);
    }
    return wkt + "))";
}

double SignedArea(const json& ring) {
    double twice = 0;
    for (std::size_t i = 0; i + 1 < ring.size(); ++i)
        twice += ring[i][0].get<double>() * ring[i + 1][1].get<double>() -
                 ring[i + 1][0].get<double>() * ring[i][1].get<double>();
    return twice / 2;
}

// Every polygon of a Polygon or MultiPolygon geometry.
std::vector<json> Polygons(const json& geometry) {
    if (geometry["type"] == "Polygon")
        return {geometry["coordinates"]};
    return geometry["coordinates"].get<std::vector<json>>();
}

TEST(SelrectCornersWkt, WritesOnePolygonPerLineInTheWindowsRingOrder) {
    const TProgramRun run = RunCorners(
        "55.75 37.62 200 200 Moscow\n\nx 0 0 0\n-33.8679 151.2086 500 1e3\n", {"--format", "wkt"});
    EXPECT_EQ(run.Out, WktOf(ExpectedCorners("55.75", "37.62", 200, 200)) + "\n\n\n" +
                           WktOf(ExpectedCorners("-33.8679", "151.2086", 500, 1000)) + "\n");
    EXPECT_EQ(run.Err, "line 3: 'x' is not a valid floating point value\n");
    EXPECT_EQ(run.ExitCode, 1);
}

TEST(SelrectCornersWkt, KeepsLongitudesAsComputed) {
    const TProgramRun run = RunCorners("0 179.9995 200 200\n", {"--format=wkt"});
    EXPECT_EQ(run.Out, WktOf(ExpectedCorners("0", "179.9995", 200, 200)) + "\n");
    EXPECT_NE(run.Out.find("180.0003"), std::string::npos);
}

// Sides are great-circle arcs: the straight segments between the written
// points stay within the tolerance of them, so a long side gets more points
// the smaller the tolerance, and a short one none.
TEST(SelrectCornersWkt, PutsPointsAlongLongSidesToTheTolerance) {
    const auto points = [](const std::vector<std::string>& arguments) {
        std::vector<std::string> all = {"--format", "wkt"};
        all.insert(all.end(), arguments.begin(), arguments.end());
        const TProgramRun run = RunCorners("60 10 500000 100000\n", all);
        EXPECT_EQ(run.ExitCode, 0) << run.Err;
        return std::count(run.Out.begin(), run.Out.end(), ',') + 1;
    };
    const auto byDefault = points({});
    EXPECT_EQ(points({"--tolerance", "1"}), byDefault);
    EXPECT_GT(byDefault, points({"--tolerance", "100"}));
    EXPECT_GT(points({"--tolerance", "100"}), 5);
    EXPECT_GT(points({"--tolerance=0.01"}), byDefault);
    // No side strays by a kilometre: the four corners and the first again.
    EXPECT_EQ(points({"--tolerance=1e6"}), 5);
}

TEST(SelrectCornersCsv, QuotesTheTextsAndHoldsEveryColumn) {
    const TProgramRun run = RunCorners("55,75 37,62 200 200 Red \"Square\", north\n1 2 3\n",
                                       {"--format", "csv", "--separator", ","});
    const auto corners = ExpectedCorners("55.75", "37.62", 200, 200);
    std::string numbers;
    for (const std::size_t i : {0, 1, 3, 2}) // LT LD RT RD: latitude, longitude
        numbers += "," + Shortest(corners[i].Lat) + "," + Shortest(corners[i].Lon);
    EXPECT_EQ(run.Out,
              "line,lat,lon,h,v,name,LTLat,LTLon,LDLat,LDLon,RTLat,RTLon,RDLat,RDLon,"
              "lt_lat,lt_lon,ld_lat,ld_lon,rt_lat,rt_lon,rd_lat,rd_lon,WKT,error\r\n"
              "1,\"55,75\",\"37,62\",200,200,\"Red \"\"Square\"\", north\","
              "\"N55" +
                  Deg + "45'3,24\"\"\",\"E37" + Deg +
                  "37'6,25\"\"\","
                  "\"N55" +
                  Deg + "44'56,76\"\"\",\"E37" + Deg +
                  "37'6,25\"\"\","
                  "\"N55" +
                  Deg + "45'3,24\"\"\",\"E37" + Deg +
                  "37'17,75\"\"\","
                  "\"N55" +
                  Deg + "44'56,76\"\"\",\"E37" + Deg + "37'17,75\"\"\"" + numbers + ",\"" +
                  WktOf(corners) + "\",\r\n" +
                  "2,1,2,3,,,,,,,,,,,,,,,,,,,,expected 4 fields: lat lon H V; found 3\r\n");
    EXPECT_EQ(run.ExitCode, 1);
}

// Names are copied into their field eight bytes at a time: a quote, comma,
// tab or control byte at every place of names up to 24 bytes long, before,
// across and after the words, must be quoted, doubled or replaced as a
// reader of CSV expects.
TEST(SelrectCornersCsv, QuotesNamesWhereverTheirSpecialBytesStand) {
    std::string input;
    std::vector<std::string> expected;
    for (const char special : {'"', ',', '\t', '\x01', '\x1f'}) {
        for (std::size_t length = 1; length <= 28; ++length) {
            for (std::size_t at = 0; at < 2 * length; ++at) {
                // Also each name again with a quote after it, as a corner
                // text ends in the seconds' mark.
                std::string name(length, 'n');
                name[at % length] = special;
                if (at >= length)
                    name += '"';
                // A name's first and last bytes must not be blank.
                if (special == '\t' && (at % length == 0 || name.back() == '\t'))
                    continue;
                input += "55.75 37.62 200 200 " + name + "\n";
                std::string field = name;
                std::replace_if(
                    field.begin(), field.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x20 && c != '\t'; }, '?');
                const bool quoted = field.find_first_of(",\"") != std::string::npos;
                std::string written = quoted ? "\"" : "";
                for (const char c : field)
                    written += c == '"' ? std::string("\"\"") : std::string(1, c);
                expected.push_back(quoted ? written + "\"" : written);
            }
        }
    }
    const TProgramRun run = RunCorners(input, {"--format", "csv"});
    const std::vector<std::string> rows = Split(run.Out, "\r\n");
    ASSERT_EQ(rows.size(), expected.size() + 2); // the header and the empty end
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const std::string start =
            std::to_string(i + 1) + ",55.75,37.62,200,200," + expected[i] + ",\"N55" + Deg;
        ASSERT_EQ(rows[i + 1].substr(0, start.size()), start) << i;
    }
}

TEST(SelrectCornersGeoJson, WritesClosedCounterClockwiseRingsOfTheComputedCorners) {
    struct TRow {
        std::string Lat, Lon;
        double H, V;
    };
    const std::vector<TRow> rows = {
        {"55.75", "37.62", 200, 200}, {"-33.8679", "151.2086", 500, 1000},
        {"0", "0", 300, 200},         {"10", "20", 300, 20},
        {"60", "0", 500, 500},        {"1", "-179.99", 100, 100},
    };
    std::string input;
    for (const TRow& row : rows)
        input += row.Lat + " " + row.Lon + " " + Shortest(row.H) + " " + Shortest(row.V) + "\n";
    const TProgramRun run = RunCorners(input, {"--format", "geojson"});
    ASSERT_EQ(run.ExitCode, 0) << run.Out;
    const json collection = json::parse(run.Out);
    EXPECT_EQ(collection["type"], "FeatureCollection");
    ASSERT_EQ(collection["features"].size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const TRow& row = rows[i];
        SCOPED_TRACE(row.Lat + " " + row.Lon);
        const json& feature = collection["features"][i];
        EXPECT_EQ(feature["properties"]["line"], i + 1);
        EXPECT_EQ(feature["properties"]["error"], nullptr);
        ASSERT_EQ(feature["geometry"]["type"], "Polygon");
        const json ring = feature["geometry"]["coordinates"][0];
        ASSERT_EQ(ring.size(), 5u);
        EXPECT_EQ(ring.front(), ring.back());
        EXPECT_GT(SignedArea(ring), 0);
        // The same four corners.
        for (const TPoint& corner : ExpectedCorners(row.Lat, row.Lon, row.H, row.V)) {
            EXPECT_NE(std::find(ring.begin(), ring.end(), json::array({corner.Lon, corner.Lat})),
                      ring.end())
                << corner.Lon << " " << corner.Lat;
        }
    }
}

// Round a pole the outline gains or loses a whole turn of longitude; the
// polygon that holds the pole closes along latitude 90 or -90 from 180 to
// -180, and the four corners stay among its points.
TEST(SelrectCornersGeoJson, ClosesARectangleRoundAPoleAlongThePole) {
    struct TRow {
        std::string Lat, Lon;
        double H, V, Pole;
    };
    const std::vector<TRow> rows = {
        {"89.9999", "0", 50000, 50000, 90},
        {"-89.5", "45", 200000, 200000, -90},
        {"85", "170", 2000000, 2000000, 90},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Lat + " " + row.Lon);
        const TProgramRun run = RunCorners(row.Lat + " " + row.Lon + " " + Shortest(row.H) + " " +
                                               Shortest(row.V) + "\n",
                                           {"--format", "geojson"});
        ASSERT_EQ(run.ExitCode, 0) << run.Err;
        const json geometry = json::parse(run.Out)["features"][0]["geometry"];
        ASSERT_EQ(geometry["type"], "Polygon");
        const json ring = geometry["coordinates"][0];
        EXPECT_EQ(ring.front(), ring.back());
        EXPECT_GT(SignedArea(ring), 0);
        EXPECT_NE(std::find(ring.begin(), ring.end(), json::array({180.0, row.Pole})), ring.end());
        EXPECT_NE(std::find(ring.begin(), ring.end(), json::array({-180.0, row.Pole})), ring.end());
        // Turned by whole turns on the way, a longitude may lose its last bit.
        for (const TPoint& corner : ExpectedCorners(row.Lat, row.Lon, row.H, row.V)) {
            const double lon = std::remainder(corner.Lon, 360.0);
            const auto near = [&](const json& point) {
                return std::abs(point[0].get<double>() - lon) < 1e-12 &&
                       point[1].get<double>() == corner.Lat;
            };
            EXPECT_NE(std::find_if(ring.begin(), ring.end(), near), ring.end())
                << lon << " " << corner.Lat;
        }
    }
}

// Every position of a Polygon or MultiPolygon.
std::vector<json> Positions(const json& geometry) {
    std::vector<json> positions;
    for (const json& polygon : Polygons(geometry))
        for (const json& ring : polygon)
            positions.insert(positions.end(), ring.begin(), ring.end());
    return positions;
}

TEST(SelrectCornersGeoJson, GivesEachFeatureItsBoundingBox) {
    const TProgramRun run =
        RunCorners("55.75 37.62 200 200\n0 179.9995 200 200\n89.99 0 100 1e5\nx 1 1 1\n",
                   {"--format", "geojson"});
    const json features = json::parse(run.Out)["features"];
    ASSERT_EQ(features.size(), 4u);
    double west = 180, east = -180, south = 90, north = -90;
    for (const json& p : Positions(features[0]["geometry"])) {
        west = std::min(west, p[0].get<double>());
        east = std::max(east, p[0].get<double>());
        south = std::min(south, p[1].get<double>());
        north = std::max(north, p[1].get<double>());
    }
    EXPECT_EQ(features[0]["bbox"], json::array({west, south, east, north}));

    // Across the antimeridian west lies east of east: the box runs from the
    // westernmost point of the eastern part to the easternmost of the western.
    const json box = features[1]["bbox"];
    double eastPartWest = 180, westPartEast = -180;
    for (const json& p : Positions(features[1]["geometry"])) {
        const double lon = p[0].get<double>();
        if (lon > 0)
            eastPartWest = std::min(eastPartWest, lon);
        else
            westPartEast = std::max(westPartEast, lon);
    }
    EXPECT_EQ(box[0].get<double>(), eastPartWest);
    EXPECT_EQ(box[2].get<double>(), westPartEast);
    EXPECT_GT(box[0].get<double>(), box[2].get<double>());

    const json pole = features[2]["bbox"];
    EXPECT_EQ(pole[0], -180.0);
    EXPECT_EQ(pole[2], 180.0);
    EXPECT_EQ(pole[3], 90.0);
    EXPECT_FALSE(features[3].contains("bbox"));
}

TEST(SelrectCornersGeoJson, SplitsAtTheAntimeridianIntoTwoPolygonsHoldingTheFourCorners) {
    for (const std::string lon : {"179.9995", "-179.9995", "180", "-180"}) {
        SCOPED_TRACE(lon);
        const TProgramRun run =
            RunCorners("0 " + lon + " 200 200 across\n", {"--format", "geojson"});
        const json geometry = json::parse(run.Out)["features"][0]["geometry"];
        ASSERT_EQ(geometry["type"], "MultiPolygon");
        const std::vector<json> polygons = Polygons(geometry);
        ASSERT_EQ(polygons.size(), 2u);
        std::vector<json> points;
        for (const json& polygon : polygons) {
            const json& ring = polygon[0];
            EXPECT_EQ(ring.front(), ring.back());
            EXPECT_GT(SignedArea(ring), 0);
            for (const json& point : ring) {
                EXPECT_LE(std::abs(point[0].get<double>()), 180.0);
                points.push_back(point);
            }
        }
        for (const TPoint& corner : ExpectedCorners("0", lon, 200, 200)) {
            const double normal = std::remainder(corner.Lon, 360.0);
            EXPECT_NE(std::find(points.begin(), points.end(), json::array({normal, corner.Lat})),
                      points.end())
                << normal << " " << corner.Lat;
        }
    }
}

TEST(SelrectCornersGeoJson, GivesAFailedLineANullGeometryAndItsError) {
    const TProgramRun run =
        RunCorners("\n1 2 3\n55.75 37.62 200 200 ok\n", {"--format", "geojson"});
    const json features = json::parse(run.Out)["features"];
    ASSERT_EQ(features.size(), 2u);
    EXPECT_EQ(features[0]["geometry"], nullptr);
    EXPECT_EQ(features[0]["properties"]["line"], 2);
    EXPECT_EQ(features[0]["properties"]["error"], "expected 4 fields: lat lon H V; found 3");
    EXPECT_EQ(features[1]["properties"]["name"], "ok");
    EXPECT_EQ(features[1]["properties"]["lat"], 55.75);
    EXPECT_EQ(features[1]["properties"]["h"], 200);
    EXPECT_EQ(features[1]["properties"]["LTLat"], "N55" + Deg + "45'3.24\"");
    EXPECT_EQ(run.ExitCode, 1);
}

// The properties are written without a document: every name must still
// read back as itself, whatever JSON has to escape in it.
TEST(SelrectCornersGeoJson, KeepsEveryNameThatJsonMustEscape) {
    const std::vector<std::string> names = {
        "Red \"Square\"",
        "back\\slash \\u0041 /",
        std::string("ctl\x01\x08\x0C\x1B\x1F\x7F end"),
        "\xD0\x9A\xD1\x80\xD0\xB0\xD1\x81\xD0\xBD\xD0\xB0\xD1\x8F \xF0\x9F\x97\xBA",
        "tab\tinside",
    };
    std::string input;
    for (const std::string& name : names)
        input += "55.75 37.62 200 200 " + name + "\n";
    const TProgramRun run = RunCorners(input, {"--format", "geojson"});
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    const json features = json::parse(run.Out)["features"];
    ASSERT_EQ(features.size(), names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(features[i]["properties"]["name"], names[i]);
        EXPECT_EQ(features[i]["properties"]["h"], 200.0);
    }
    EXPECT_NE(run.Out.find("\"name\":\"ctl\\u0001\\b\\f\\u001b\\u001f\x7F end\""),
              std::string::npos);
}

// A name that is not UTF-8 still gives a document JSON readers accept, each
// stray byte a replacement character, next to a plain name and a Cyrillic one.
TEST(SelrectCornersGeoJson, WritesNamesThatAreNotUtf8AsReplacementCharacters) {
    const std::string input = "55.75 37.62 200 200 plain\n"
                              "55.75 37.62 200 200 Red \xFF \xD0\x9C\xD0 end\xC2\n"
                              "55.75 37.62 200 200 \xD0\x9C\n";
    const TProgramRun run = RunCorners(input, {"--format", "geojson"});
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    const json features = json::parse(run.Out)["features"];
    ASSERT_EQ(features.size(), 3U);
    const std::string replacement = "\xEF\xBF\xBD";
    EXPECT_EQ(features[0]["properties"]["name"], "plain");
    EXPECT_EQ(features[1]["properties"]["name"],
              "Red " + replacement + " \xD0\x9C" + replacement + " end" + replacement);
    EXPECT_EQ(features[2]["properties"]["name"], "\xD0\x9C");
}

TEST(SelrectCornersGeoJson, WritesAnEmptyCollectionForNoInput) {
    const json collection = json::parse(RunCorners("", {"--format", "geojson"}).Out);
    EXPECT_TRUE(collection["features"].empty());
}

TEST(SelrectCornersKml, WritesTheOutlinesAsPolygonsThenTheCentersEachInAFolder) {
    const TProgramRun run =
        RunCorners("55.75 37.62 200 200\n-33.8679 151.2086 500 1e3 Sydney\n", {"--format", "kml"});
    const auto ring = [](const std::array<TPoint, 4>& corners) {
        std::string text;
        for (std::size_t i = 0; i <= corners.size(); ++i) {
            const TPoint& p = corners[i % corners.size()];
            text += (i ? " " : "") + Shortest(p.Lon) + "," + Shortest(p.Lat) + ",0";
        }
        return text;
    };
    const auto polygon = [&ring](const std::string& name, const std::array<TPoint, 4>& corners) {
        return "<Placemark><name>" + name +
               "</name><styleUrl>#poly</styleUrl><Polygon><tessellate>1</tessellate>"
               "<outerBoundaryIs><LinearRing><coordinates>" +
               ring(corners) +
               "</coordinates></LinearRing></outerBoundaryIs></Polygon></Placemark>\n";
    };
    EXPECT_EQ(run.Out,
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<kml xmlns=\"http://www.opengis.net/kml/2.2\"><Document>"
              "<name>selrect-corners</name>\n"
              "<Style id=\"poly\"><LineStyle><color>f0ffed42</color></LineStyle>"
              "<PolyStyle><fill>0</fill></PolyStyle>\n"
              "</Style>\n"
              "<Folder><name>outlines</name>\n" +
                  polygon("line 1", ExpectedCorners("55.75", "37.62", 200, 200)) +
                  polygon("Sydney", ExpectedCorners("-33.8679", "151.2086", 500, 1000)) +
                  "</Folder>\n"
                  "<Folder><name>centers</name>\n"
                  "<Placemark><name>line 1</name><Point><coordinates>37.62,55.75,0</coordinates>"
                  "</Point></Placemark>\n"
                  "<Placemark><name>Sydney</name><Point><coordinates>151.2086,-33.8679,0"
                  "</coordinates></Point></Placemark>\n"
                  "</Folder></Document></kml>\n");
    EXPECT_EQ(run.ExitCode, 0);
}

// The centers wait in a spool file until every outline is out; past its
// first block the order and every byte must survive the trip.
TEST(SelrectCornersKml, KeepsEveryCenterOfALongInputInOrder) {
    constexpr int Lines = 3000;
    std::string input;
    for (int i = 0; i < Lines; ++i)
        input += "10 20 100 100 center " + std::to_string(i) + "\n";
    const TProgramRun run = RunCorners(input, {"--format", "kml"});
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    const std::size_t centers = run.Out.find("<Folder><name>centers</name>");
    ASSERT_NE(centers, std::string::npos);
    std::size_t at = centers;
    for (int i = 0; i < Lines; ++i) {
        at = run.Out.find("<name>center " + std::to_string(i) + "</name><Point>", at);
        ASSERT_NE(at, std::string::npos) << "center " << i;
    }
    EXPECT_TRUE(run.Out.ends_with("</Folder></Document></kml>\n"));
}

// wkt and kml do not form the corner texts; their outlines must still be,
// number for number, the WKT column of the csv, which does.
TEST(SelrectCornersOutline, IsTheSameInEveryFormat) {
    std::string input = ReadFileBytes(std::string(SELRECT_CLI_TEST_DATA) + "/outline_lines.txt");
    for (int i = 0; i < 300; ++i)
        input += std::to_string(-85 + i * 0.57) + " " + std::to_string(-180 + i * 1.21) + " " +
                 std::to_string(1 + i * i * 7) + " " + std::to_string(1 + (300 - i) * 97) + "\n";
    const std::vector<std::string> tolerance = {"--tolerance", "0.5"};
    const auto run = [&](const std::string& format) {
        std::vector<std::string> arguments = {"--format", format};
        arguments.insert(arguments.end(), tolerance.begin(), tolerance.end());
        return RunCorners(input, arguments).Out;
    };
    const std::vector<std::string> wkt = Lines(run("wkt"));
    const std::vector<std::string> csv = Lines(run("csv"));
    const std::string kml = run("kml");
    // The csv has a header row and no row for a blank or comment line.
    std::size_t row = 1, polygons = 0, placemark = kml.find("<Folder><name>outlines</name>");
    for (const std::string& line : wkt) {
        if (line.empty())
            continue;
        ++polygons;
        ASSERT_LT(row, csv.size());
        // The csv's row for this line holds the same polygon as its WKT column.
        while (row < csv.size() && csv[row].find("\"" + line + "\"") == std::string::npos)
            ++row;
        ASSERT_LT(row, csv.size()) << line;
        // kml writes "lon,lat,0 ..." for "lon lat, ...", a MULTIPOLYGON's
        // parts as placemarks of their own; where wkt keeps a longitude past
        // the antimeridian as computed, kml cuts the ring there.
        if (KeepsLongitudesPastTheAntimeridian(line))
            continue;
        std::string points = line.substr(line.find("((") + 2);
        points.erase(std::remove(points.begin(), points.end(), '('), points.end());
        for (std::string part : Split(points, ")), ")) {
            part.erase(part.find_last_not_of(')') + 1);
            std::string coordinates;
            for (const std::string& point : Split(part, ", ")) {
                const std::size_t space = point.find(' ');
                coordinates += (coordinates.empty() ? "" : " ") + point.substr(0, space) + "," +
                               point.substr(space + 1) + ",0";
            }
            placemark = kml.find("<coordinates>" + coordinates + "</coordinates>", placemark);
            ASSERT_NE(placemark, std::string::npos) << line;
        }
    }
    EXPECT_GT(polygons, 300u);
}

} // namespace
