// --ellipsoid wgs84: every corner where GeographicLib's direct problem on
// WGS84 puts it, the texts formatted from those values, and the outline drawn
// along the geodesics.

#include "CornersRun.h"

#include <GeographicLib/Geodesic.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace {

using GeographicLib::Geodesic;

// On the ground, some 9e-12 of a degree of latitude, so the csv degrees must carry about eleven
// decimals to pass.
constexpr double MaxMetres = 1e-6;

struct TCenter {
    double Lat, Lon, H, V;
};

// Among these, the square at 179.9995 reaches about 0.0009 degrees either way, so its east corners
// lie past the antimeridian. At the two poles the center's longitude still matters, as the
// azimuths are counted from its meridian.
const std::vector<TCenter> Centers = {
    {55.75, 37.62, 200, 200}, {55.75, 37.62, 10000, 10000}, {-33.8679, 151.2086, 500, 1e3},
    {0, 179.9995, 200, 200},  {64.1, -21.9, 2e6, 3e5},      {-89.5, 45, 2e5, 2e5},
    {90, 10, 1000, 2000},     {-90, -170, 5e4, 5e4},        {1, 2, 1e7, 1e7},
};

// Seventeen significant digits bring a double back unchanged, so the program reads the same center
// and extents the test computes with.
std::string Number(double value) {
    std::ostringstream text;
    text.precision(17);
    text << value;
    return text.str();
}

// The csv row's fields, none of them quoted with a comma inside in these rows.
std::vector<std::string> Fields(const std::string& row) {
    std::vector<std::string> fields;
    std::string field;
    bool quoted = false;
    for (const char c : row) {
        // The quotes stay in the field. A doubled quote flips the state twice and so leaves it as
        // it was.
        if (c == '"')
            quoted = !quoted;
        if (c == ',' && !quoted) {
            fields.push_back(field);
            field.clear();
        } else {
            field += c;
        }
    }
    fields.push_back(field);
    return fields;
}

TEST(SelrectCornersWgs84, PutsEachCornerWhereTheDirectProblemDoes) {
    std::string input;
    for (const TCenter& c : Centers)
        input += Number(c.Lat) + " " + Number(c.Lon) + " " + Number(c.H) + " " + Number(c.V) + "\n";
    const TProgramRun run = RunCorners(input, {"--ellipsoid", "wgs84", "--format", "csv"});
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    std::istringstream rows(run.Out);
    std::string row;
    std::getline(rows, row); // the header
    const Geodesic& earth = Geodesic::WGS84();
    for (const TCenter& c : Centers) {
        SCOPED_TRACE(Number(c.Lat) + " " + Number(c.Lon));
        ASSERT_TRUE(std::getline(rows, row));
        const std::vector<std::string> fields = Fields(row);
        // Corner i has its latitude in field 14 + 2i and its longitude in 15 + 2i, so the last one
        // read is 21.
        ASSERT_GE(fields.size(), 22u);
        // A corner lies half the diagonal from the center, at the angle whose tangent is H / V,
        // east or west of north or south. For 500 by 1000 m that is 559.02 m and a = 26.57
        // degrees, which gives the azimuths 333.43, 206.57, 26.57 and 153.43.
        const double half = std::hypot(c.H, c.V) / 2;
        const double a = std::atan2(c.H, c.V) * 180 / 3.14159265358979323846;
        // LT, LD, RT, RD: north-west, south-west, north-east, south-east.
        const double azimuths[] = {360 - a, 180 + a, a, 180 - a};
        for (int i = 0; i < 4; ++i) {
            double lat = 0, lon = 0;
            earth.Direct(c.Lat, c.Lon, azimuths[i], half, lat, lon);
            const double gotLat = std::stod(fields[14 + 2 * i]);
            const double gotLon = std::stod(fields[15 + 2 * i]);
            double metres = 0;
            // Compared as a distance, not as degrees: longitudes of -180 and 180 name one place,
            // and near a pole a large difference in longitude may be a tiny one on the ground.
            earth.Inverse(lat, lon, gotLat, gotLon, metres);
            EXPECT_LT(metres, MaxMetres) << "corner " << i << ": " << gotLat << " " << gotLon;
        }
    }
}

// Texts and outline follow the ellipsoid; the sphere's stay the window's. The
// two differ by metres to tens of metres for a 10 km square.
TEST(SelrectCornersWgs84, DiffersFromTheSphereByTheEllipsoidsShape) {
    const std::string line = "55.75 37.62 10000 10000\n";
    const TProgramRun sphere = RunCorners(line, {"--format", "csv"});
    const TProgramRun wgs84 = RunCorners(line, {"--format", "csv", "--ellipsoid=wgs84"});
    // Drops the header up to its CR LF. The row's own line end stays on its last field.
    const auto second = [](const std::string& out) {
        return Fields(out.substr(out.find("\r\n") + 2));
    };
    const std::vector<std::string> s = second(sphere.Out), w = second(wgs84.Out);
    ASSERT_GE(s.size(), 22u);
    ASSERT_GE(w.size(), 22u);
    double largest = 0;
    for (int i = 0; i < 4; ++i) {
        double metres = 0;
        Geodesic::WGS84().Inverse(std::stod(s[14 + 2 * i]), std::stod(s[15 + 2 * i]),
                                  std::stod(w[14 + 2 * i]), std::stod(w[15 + 2 * i]), metres);
        largest = std::max(largest, metres);
        // The texts must change along with the degrees: were they still made from the sphere's
        // corners, the two runs would agree here.
        EXPECT_NE(s[6 + 2 * i], w[6 + 2 * i]) << "corner text " << i;
    }
    // The corners are 7,071 m from the center, so the upper bound is about 1.4% of that. A largest
    // shift near zero would mean that the option had not reached the degrees.
    EXPECT_GT(largest, 5);
    EXPECT_LT(largest, 100);
}

// A bad line gives the same message and exit code 1 whatever the format, while a bad option value
// gives 2.
TEST(SelrectCornersWgs84, RefusesLinesNoCornersCanBeFoundForInEveryFormat) {
    for (const std::string format : {"tsv", "csv", "wkt"}) {
        SCOPED_TRACE(format);
        const TProgramRun run =
            RunCorners("91 0 200 200\n", {"--ellipsoid", "wgs84", "--format", format});
        EXPECT_EQ(run.Err, "line 1: latitude 91 is outside -90..90\n");
        EXPECT_EQ(run.ExitCode, 1);
    }
    // The input is empty, so the failure can only come from the arguments.
    const TProgramRun unknown = RunCorners("", {"--ellipsoid", "grs80"});
    EXPECT_NE(unknown.Err.find("unknown ellipsoid 'grs80'"), std::string::npos);
    EXPECT_EQ(unknown.ExitCode, 2);
}

} // namespace
