// Every format read back by the programs people open it with: GDAL's
// ogrinfo, xmllint and gpsbabel, with awkward names in every line.

#include "CornersRun.h"
#include "ExpectedCorners.h"
#include "FileBytes.h"
#include "ProgramRun.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

// CMake leaves a value ending in NOTFOUND for a program it did not find, so such a path counts as
// absent, like an empty one.
bool Installed(const std::string& path) {
    return !path.empty() && path.find("NOTFOUND") == std::string::npos;
}

// A macro and not a function, because GTEST_SKIP returns from the function it stands in: inside a
// helper it would leave the helper and the test would run on.
#define REQUIRE_PROGRAM(path, name)                                                                \
    if (!Installed(path))                                                                          \
    GTEST_SKIP() << name " is not installed"

// Names that break careless writers: markup, quotes, control characters,
// Cyrillic, and one of 10,000 bytes.
std::vector<std::string> AwkwardNames() {
    // The length 7 keeps the zero byte; without it the string would end at "nul". No name may hold
    // a line feed, which would split its input line in two and shift the pairing of names, centers
    // and geometries.
    return {
        "Red \"Square\" 'x'",
        "a<b & c>d",
        "]]> <![CDATA[ x ]]>",
        std::string("ctl\x01\x1B\x7F\tend"),
        std::string("nul\0end", 7),
        "\xD0\x9A\xD1\x80\xD0\xB0\xD1\x81\xD0\xBD\xD0\xB0\xD1\x8F \xD0\xBF\xD0\xBB.",
        std::string(10000, 'n'),
        "&amp; &#10; \\u0000 ,;",
    };
}

// Held as text, so that the tool's input and ExpectedCorners start from the same digits.
struct TCenter {
    std::string Lat, Lon;
};
// The third center lies on the equator 0.0005 degree short of the antimeridian. Half of the 200 m
// width is about 0.0009 degree there, so its eastern corners come out near 180.0004 and the
// outline crosses.
const std::vector<TCenter> Centers = {
    {"55.75", "37.62"}, {"-33.8679", "151.2086"}, {"0", "179.9995"}, {"64.1", "-21.9"}};
// The same size is written as "200 200" in AwkwardInput; the two must change together.
constexpr double Extent = 200;
constexpr double Tolerance = 1e-9;

// One line per awkward name, the centers taken in turn.
std::string AwkwardInput() {
    std::string input;
    const std::vector<std::string> names = AwkwardNames();
    for (std::size_t i = 0; i < names.size(); ++i)
        input += Centers[i % Centers.size()].Lat + " " + Centers[i % Centers.size()].Lon +
                 " 200 200 " + names[i] + "\n";
    return input;
}

// Runs the tool on the awkward input and stores its output as a file, since the programs under
// test are given a path. A failed run is reported but does not stop the caller, which then reads
// whatever was written.
std::string WriteOutput(const TTempFolder& folder, const std::string& format,
                        const std::string& extension) {
    const TProgramRun run = RunCorners(AwkwardInput(), {"--format", format});
    EXPECT_EQ(run.ExitCode, 0) << run.Err;
    const std::string path = folder.Path("areas." + extension);
    WriteFileBytes(path, run.Out);
    return path;
}

// The geometries ogrinfo prints, each as its list of numbers: of every layer,
// or of the one named.
std::vector<std::vector<double>> OgrGeometries(const std::string& path,
                                               const std::string& layer = {}) {
    std::vector<std::string> command = {OGRINFO_EXECUTABLE, "-ro", "-q", path};
    // "-al" asks for the features of all layers; a layer's name in its place limits the output to
    // that one.
    command.push_back(layer.empty() ? "-al" : layer);
    const TProgramRun run = RunProgram(command);
    EXPECT_EQ(run.ExitCode, 0) << run.Err;
    std::vector<std::vector<double>> geometries;
    std::istringstream lines(run.Out);
    for (std::string line; std::getline(lines, line);) {
        const auto open = line.find('(');
        // Attributes are printed as "  name (String) = value" and geometries as "  POLYGON
        // ((...))". Both are indented and hold a parenthesis, so the " = " tells them apart; the
        // indent drops the feature headings.
        if (line.rfind("  ", 0) != 0 || line.find(" = ") != std::string::npos ||
            open == std::string::npos)
            continue;
        std::vector<double> numbers;
        std::string text = line.substr(open);
        // "((1 2,3 4))" becomes the numbers 1 2 3 4. The parts of a MULTIPOLYGON run together into
        // one list, which is enough for ExpectCorners, as it looks for points and not for rings.
        for (char& c : text)
            if (c == '(' || c == ')' || c == ',')
                c = ' ';
        std::istringstream numberStream(text);
        for (double x; numberStream >> x;)
            numbers.push_back(x);
        geometries.push_back(numbers);
    }
    return geometries;
}

// Whether every corner of line i is a point of `numbers` (x y or x y z).
void ExpectCorners(const std::vector<double>& numbers, std::size_t i, bool normalised,
                   std::size_t dimensions) {
    const TCenter& center = Centers[i % Centers.size()];
    for (const TPoint& corner : ExpectedCorners(center.Lat, center.Lon, Extent, Extent)) {
        // Brings a longitude into -180 to 180, as geojson and kml write it: 180.0004 becomes
        // -179.9996. The csv keeps the value as computed, so its test passes false.
        const double lon = normalised ? std::remainder(corner.Lon, 360.0) : corner.Lon;
        bool found = false;
        // The step must match the coordinates printed per point, 2 or 3; with the wrong one a
        // latitude would be compared as a longitude. Order and extra points are not checked.
        for (std::size_t k = 0; k + 1 < numbers.size(); k += dimensions)
            found = found || (std::abs(numbers[k] - lon) <= Tolerance &&
                              std::abs(numbers[k + 1] - corner.Lat) <= Tolerance);
        EXPECT_TRUE(found) << "line " << i + 1 << ": corner " << lon << " " << corner.Lat;
    }
}

TEST(SelrectCornersConsumers, OgrinfoReadsTheGeoJsonPolygons) {
    REQUIRE_PROGRAM(OGRINFO_EXECUTABLE, "ogrinfo");
    const TTempFolder folder;
    const auto geometries = OgrGeometries(WriteOutput(folder, "geojson", "geojson"));
    // Checked before the loop, because geometry i is compared with the center of line i. The
    // outline cut at the antimeridian still counts once, being a single MULTIPOLYGON.
    ASSERT_EQ(geometries.size(), AwkwardNames().size());
    for (std::size_t i = 0; i < geometries.size(); ++i)
        ExpectCorners(geometries[i], i, true, 2);
}

TEST(SelrectCornersConsumers, OgrinfoReadsTheCsvGeometryColumn) {
    REQUIRE_PROGRAM(OGRINFO_EXECUTABLE, "ogrinfo");
    const TTempFolder folder;
    const auto geometries = OgrGeometries(WriteOutput(folder, "csv", "csv"));
    ASSERT_EQ(geometries.size(), AwkwardNames().size());
    for (std::size_t i = 0; i < geometries.size(); ++i)
        ExpectCorners(geometries[i], i, false, 2);
}

TEST(SelrectCornersConsumers, OgrinfoReadsTheKmlOutlinesAndCentersAsTwoLayers) {
    REQUIRE_PROGRAM(OGRINFO_EXECUTABLE, "ogrinfo");
    const TTempFolder folder;
    const std::string path = WriteOutput(folder, "kml", "kml");
    const TProgramRun layers = RunProgram({OGRINFO_EXECUTABLE, "-ro", "-q", path});
    // With no layer named, ogrinfo lists the layers, so the exact text holds both the folders'
    // names and their order.
    EXPECT_EQ(layers.Out, "1: outlines\n2: centers\n");

    const auto outlines = OgrGeometries(path, "outlines");
    ASSERT_EQ(outlines.size(), AwkwardNames().size());
    for (std::size_t i = 0; i < outlines.size(); ++i)
        ExpectCorners(outlines[i], i, true, 3);
    // The driver declares no type for a folder's layer; each feature's is its own.
    const auto count = [&path](const std::string& layer, const std::string& type) {
        const TProgramRun run = RunProgram({OGRINFO_EXECUTABLE, "-ro", "-q", path, layer});
        std::size_t found = 0;
        // The line break and the two spaces before the type keep "POLYGON Z" from also matching
        // inside "MULTIPOLYGON Z".
        for (std::size_t at = run.Out.find("\n  " + type + " ("); at != std::string::npos;
             at = run.Out.find("\n  " + type + " (", at + 1))
            ++found;
        return found;
    };
    // One polygon per line; the one on the antimeridian in two parts.
    EXPECT_EQ(count("outlines", "POLYGON Z") + count("outlines", "MULTIPOLYGON Z"),
              AwkwardNames().size());
    EXPECT_EQ(count("centers", "POINT Z"), AwkwardNames().size());
    EXPECT_EQ(OgrGeometries(path, "centers").size(), AwkwardNames().size());
}

TEST(SelrectCornersConsumers, Ogr2ogrConvertsTheKmlToShapefiles) {
    REQUIRE_PROGRAM(OGRINFO_EXECUTABLE, "ogrinfo");
    // The sibling program in ogrinfo's folder: "/usr/bin/ogrinfo" gives "/usr/bin/ogr2ogr".
    // Without a slash rfind returns npos, npos + 1 wraps to 0, and the bare name is left.
    const std::string ogr2ogr =
        std::string(OGRINFO_EXECUTABLE).substr(0, std::string(OGRINFO_EXECUTABLE).rfind('/') + 1) +
        "ogr2ogr";
    const TTempFolder folder;
    const std::string path = WriteOutput(folder, "kml", "kml");
    const std::string shapes = folder.Path("shapes");
    // The target is a folder that receives one shapefile per layer. A shapefile holds a single
    // kind of geometry, so outlines and centers have to arrive as separate layers for this to
    // succeed.
    const TProgramRun convert = RunProgram({ogr2ogr, "-f", "ESRI Shapefile", shapes, path});
    ASSERT_EQ(convert.ExitCode, 0) << convert.Err;
    const auto outlines = OgrGeometries(shapes + "/outlines.shp");
    ASSERT_EQ(outlines.size(), AwkwardNames().size());
    for (std::size_t i = 0; i < outlines.size(); ++i)
        ExpectCorners(outlines[i], i, true, 3);
    EXPECT_EQ(OgrGeometries(shapes + "/centers.shp").size(), AwkwardNames().size());
}

TEST(SelrectCornersConsumers, XmllintAcceptsTheKmlAndReadsTheNamesBack) {
    REQUIRE_PROGRAM(XMLLINT_EXECUTABLE, "xmllint");
    const TTempFolder folder;
    const std::string path = WriteOutput(folder, "kml", "kml");
    const TProgramRun check = RunProgram({XMLLINT_EXECUTABLE, "--noout", path});
    EXPECT_EQ(check.ExitCode, 0) << check.Err;
    // xmllint can print a warning and still exit with 0, so its error output has to be empty as
    // well.
    EXPECT_EQ(check.Err, "");

    const std::vector<std::string> names = AwkwardNames();
    for (std::size_t i = 0; i < names.size(); ++i) {
        std::string expected;
        // XML 1.0 cannot hold these control characters, so "nul\0end" is expected back as
        // "nul?end". Without the cast, Cyrillic bytes would be negative where char is signed and
        // would count as control characters.
        for (const char c : names[i])
            expected += static_cast<unsigned char>(c) < 0x20 && c != '\t' ? '?' : c;
        // XPath counts from 1, and the outer parentheses make the index run over the whole
        // document instead of within a folder. The outlines stand first, so the index meets the
        // outline of line i + 1; local-name() spares declaring the KML namespace.
        const std::string xpath = "string((//*[local-name()='Placemark'])[" +
                                  std::to_string(i + 1) + "]/*[local-name()='name'])";
        const TProgramRun name = RunProgram({XMLLINT_EXECUTABLE, "--xpath", xpath, path});
        EXPECT_EQ(name.Out, expected + "\n") << "line " << i + 1;
    }
}

TEST(SelrectCornersConsumers, GpsbabelReadsTheKml) {
    REQUIRE_PROGRAM(GPSBABEL_EXECUTABLE, "gpsbabel");
    const TTempFolder folder;
    const std::string path = WriteOutput(folder, "kml", "kml");
    const TProgramRun run =
        RunProgram({GPSBABEL_EXECUTABLE, "-i", "kml", "-f", path, "-o", "unicsv", "-F", "-"});
    EXPECT_EQ(run.ExitCode, 0) << run.Err;
    // A header and one waypoint per center.
    std::size_t lines = 0;
    for (const char c : run.Out)
        lines += c == '\n';
    EXPECT_EQ(lines, 1 + AwkwardNames().size()) << run.Out;
    // The first center, latitude first, which shows that the two were not swapped on the way.
    EXPECT_NE(run.Out.find("55.750000,37.620000"), std::string::npos) << run.Out;
}

TEST(SelrectCornersConsumers, TsvAndWktKeepOneLinePerInputLine) {
    for (const std::string format : {"tsv", "wkt"}) {
        SCOPED_TRACE(format);
        const TProgramRun run = RunCorners(AwkwardInput(), {"--format", format});
        std::size_t lines = 0;
        for (const char c : run.Out)
            lines += c == '\n';
        EXPECT_EQ(lines, AwkwardNames().size());
        // Neither format writes the name, so the run of 10,000 letters must leave no trace.
        EXPECT_EQ(run.Out.find("nnnn"), std::string::npos);
        EXPECT_EQ(run.ExitCode, 0);
    }
}

} // namespace
