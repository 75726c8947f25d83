/*
 * Checks that a TPlaneProjector turns the four corners and centre of a WGS 84 rectangle into
 * northings and eastings, and reports the system it settled on. Around builds the five points,
 * ParseSystemName reads the typed system, and Project takes both. The results are held against
 * fixed figures, against a table read from disk and, where SELRECT_CS2CS is defined, against
 * PROJ's cs2cs run on the same points. The centre alone decides the zone, so all five points of a
 * rectangle share one. Refusals arrive as ECrsError, and their messages are compared from the
 * start.
 */
#include "CrsError.h"
#include "PlaneCorners.h"
#include "SystemName.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#ifdef SELRECT_CS2CS
#include "ProgramRun.h"
#endif

namespace {

// In metres. The reference figures carry three decimals, so rounding alone can take up to half of
// this tolerance.
constexpr double Millimetre = 1e-3;

// The order (north-west, south-west, north-east, south-east, centre) has to match TPointIndex,
// because the tests pick LT and Centre out of the result by index. d is half a side in degrees:
// Around(55, 35.9999999, 0.5) spans longitudes 35.4999999 to 36.4999999. Nothing is wrapped or
// clamped.
std::array<TGeoPoint, RectanglePoints> Around(double lat, double lon, double d = 0.01) {
    return {{{lat + d, lon - d},
             {lat - d, lon - d},
             {lat + d, lon + d},
             {lat - d, lon + d},
             {lat, lon}}};
}

struct TReferenceCase {
    const char* System;
    const char* Code;
    int Zone;
    double North;
    double East;
    const char* Operation;
    // In metres; 0 marks a system reached without a datum shift.
    double Accuracy;
};

// cs2cs -d 3 EPSG:4326 EPSG:CODE on "55.75 37.62".
const TReferenceCase ReferenceCases[] = {
    {"sk42", "EPSG:28407", 7, 6181691.999, 7413462.200, "Pulkovo 1942 to WGS 84 (20)", 3},
    {"sk95", "EPSG:20007", 7, 6181690.129, 7413460.820, "Pulkovo 1995 to WGS 84 (2)", 1},
    {"gsk2011", "EPSG:20907", 7, 6181590.282, 7413346.066, "GSK-2011 to WGS 84 (1)", 1},
    {"utm", "EPSG:32637", 37, 6179118.147, 413380.720, "UTM zone 37N", 0},
};

} // namespace

TEST(TPlaneProjector, GivesTheReferenceDigitsNorthingAsX) {
    TPlaneProjector projector;
    for (const TReferenceCase& c : ReferenceCases) {
        SCOPED_TRACE(c.System);
        const TPlaneRectangle r =
            projector.Project(ParseSystemName(c.System), Around(55.75, 37.62));
        const TPlanePoint& centre = r.Points[static_cast<std::size_t>(TPointIndex::Centre)];
        EXPECT_NEAR(centre.North, c.North, Millimetre);
        EXPECT_NEAR(centre.East, c.East, Millimetre);
        EXPECT_EQ(r.System.Code, c.Code);
        EXPECT_EQ(r.System.Zone, c.Zone);
        EXPECT_EQ(r.System.Operation, c.Operation);
        EXPECT_EQ(r.System.AccuracyMetres, c.Accuracy);
        // The expected flag is derived from the accuracy, so only the utm row, with 0, expects no
        // shift.
        EXPECT_EQ(r.System.DatumShift, c.Accuracy != 0);
        EXPECT_FALSE(r.System.Geographic);
        // The north-west corner is north and west of the centre.
        const TPlanePoint& lt = r.Points[static_cast<std::size_t>(TPointIndex::LT)];
        EXPECT_GT(lt.North, centre.North);
        EXPECT_LT(lt.East, centre.East);
    }
}

TEST(TPlaneProjector, KeepsTheCentresZoneForCornersInTheNext) {
    TPlaneProjector projector;
    // A rectangle across 36 degrees east with its centre just west of it.
    const TPlaneRectangle r =
        projector.Project(ParseSystemName("sk42"), Around(55, 35.9999999, 0.5));
    // 35.9999999 / 6 is just under 6, which puts the centre in the sixth zone, while the eastern
    // corners at 36.4999999 would fall in zone 7 by themselves.
    EXPECT_EQ(r.System.Zone, 6);
    for (const TPlanePoint& point : r.Points) {
        // The easting carries its zone number in the millions, as 7413462.200 does for zone 7. A
        // corner projected in its own zone would therefore show 7 here.
        EXPECT_EQ(static_cast<int>(point.East / 1e6), 6);
    }
}

TEST(TPlaneProjector, TakesARegionalSystemAsAProjString) {
    TPlaneProjector projector;
    const std::string msk =
        "+proj=tmerc +lat_0=0 +lon_0=38.48333333333 +k=1 +x_0=1250000 "
        "+y_0=-5412900.566 +ellps=krass +towgs84=23.57,-140.95,-79.8,0,0.35,0.79,-0.22 "
        "+units=m +no_defs";
    const TPlaneRectangle r = projector.Project(ParseSystemName(msk), Around(55.75, 37.62));
    // A PROJ string has neither an EPSG code nor a family zone, so both stay at their empty
    // values.
    EXPECT_EQ(r.System.Code, "");
    EXPECT_EQ(r.System.Zone, 0);
    // The centre lies about 0.863 degrees west of lon_0. At this latitude a degree of longitude is
    // some 62.7 km, which gives the 54000 m taken off the false easting below.
    const TPlanePoint& centre = r.Points[static_cast<std::size_t>(TPointIndex::Centre)];
    // Near the system's origin meridian, the easting is near its false easting.
    EXPECT_NEAR(centre.East, 1250000 - 54000, 2000);
    EXPECT_NEAR(centre.North, 6181000 - 5412900, 5000);
}

TEST(TPlaneProjector, GivesDegreesForAGeographicSystem) {
    TPlaneProjector projector;
    EXPECT_TRUE(projector.IsGeographic(ParseSystemName("EPSG:4284"), 55.75, 37.62));
    EXPECT_FALSE(projector.IsGeographic(ParseSystemName("sk42"), 55.75, 37.62));
    const TPlaneRectangle r = projector.Project(ParseSystemName("EPSG:4284"), Around(55.75, 37.62));
    const TPlanePoint& centre = r.Points[static_cast<std::size_t>(TPointIndex::Centre)];
    EXPECT_TRUE(r.System.Geographic);
    // For a geographic system North holds the latitude and East the longitude, both in degrees.
    // The tolerance leaves room for the shift between the two datums, yet swapped axes would miss
    // by 18 degrees.
    EXPECT_NEAR(centre.North, 55.75, 0.01);
    EXPECT_NEAR(centre.East, 37.62, 0.01);
}

TEST(TPlaneProjector, RefusesWithAReasonNamingTheSystem) {
    struct TRefusal {
        const char* System;
        double Lat;
        double Lon;
        // Only the beginning is compared, since PROJ's own wording may follow it.
        const char* Start;
    };
    // The rows fail for different reasons: a code and a string PROJ rejects, a longitude west of
    // the family's first zone at 18 degrees east, a latitude past UTM's northern limit of 84, and
    // a geocentric system, which has no plane or geographic coordinates.
    const TRefusal refusals[] = {
        {"EPSG:999999", 55, 37, "coordinate system 'EPSG:999999' is refused by PROJ: "},
        {"+proj=nosuch +type=crs", 55, 37,
         "coordinate system '+proj=nosuch +type=crs' is refused by PROJ: "},
        {"sk42", 55, 10, "the centre is outside the zones of СК-42"},
        {"utm", 85, 37, "the centre 85.000000 37.000000 is outside the area of utm (EPSG:32637)"},
        {"EPSG:4978", 55, 37, "'EPSG:4978' is not a projected or geographic coordinate system"},
    };
    TPlaneProjector projector;
    for (const TRefusal& c : refusals) {
        SCOPED_TRACE(c.System);
        try {
            projector.Project(ParseSystemName(c.System), Around(c.Lat, c.Lon));
            ADD_FAILURE() << "accepted";
        } catch (const ECrsError& error) {
            // Searching backwards from position 0 can match only at the start, so the result is 0
            // for a matching prefix and npos otherwise.
            EXPECT_EQ(error.Message().rfind(c.Start, 0), 0u) << error.Message();
        }
    }
}

#ifdef SELRECT_CS2CS
namespace {

// Both programs transform the same WGS 84 points; cs2cs is PROJ's own tool.
// False when the centre lies outside the system's area (and so was refused).
bool ExpectAsCs2cs(TPlaneProjector& projector, const char* system, double lat, double lon) {
    const auto points = Around(lat, lon, 0.2);
    TPlaneRectangle r;
    try {
        r = projector.Project(ParseSystemName(system), points);
    } catch (const ECrsError& error) {
        // Only this refusal counts as a skipped draw. Any other error is passed on, so that a
        // broken system name cannot hide among the skips.
        if (error.Message().find("is outside the area of") == std::string::npos) {
            throw;
        }
        return false;
    }
    std::ostringstream input;
    // Seventeen significant digits read back as the same double, so cs2cs starts from exactly the
    // points Project was given.
    input.precision(17);
    for (const TGeoPoint& p : points) {
        input << p.Lat << ' ' << p.Lon << '\n';
    }
    // EPSG:4326 takes latitude before longitude, the order written above. Six decimals keep the
    // printed rounding far below the tolerance.
    const TProgramRun run =
        RunProgram({SELRECT_CS2CS, "-d", "6", "EPSG:4326", r.System.Code}, input.str());
    EXPECT_EQ(run.ExitCode, 0) << run.Err;
    std::istringstream out(run.Out);
    // EPSG's Gauss-Krueger systems put the northing first, its UTM ones the easting.
    const bool northFirst = r.System.Code.rfind("EPSG:32", 0) != 0;
    // cs2cs answers with one line per point in input order, so the output is read in step with
    // r.Points. The third column, the height, must be read to reach the next line but is not
    // compared.
    for (const TPlanePoint& ours : r.Points) {
        double first = 0, second = 0, height = 0;
        EXPECT_TRUE(out >> first >> second >> height) << run.Out;
        EXPECT_NEAR(ours.North, northFirst ? first : second, Millimetre);
        EXPECT_NEAR(ours.East, northFirst ? second : first, Millimetre);
    }
    // True means compared, not equal: a mismatch is recorded by the EXPECT macros and fails the
    // test by itself.
    return true;
}

} // namespace

TEST(TPlaneProjector, AgreesWithCs2csInEveryZone) {
    TPlaneProjector projector;
    std::mt19937 random(20261218);
    std::uniform_real_distribution<double> offset(-2.5, 2.5);
    std::uniform_real_distribution<double> latitude(42, 78);
    // Draws can fall outside a system's area and be skipped, so each zone gets many tries to reach
    // two comparisons.
    constexpr int Draws = 100;
    for (const char* system : {"sk42", "sk95", "gsk2011"}) {
        for (int zone = 4; zone <= 32; ++zone) {
            SCOPED_TRACE(std::string(system) + " zone " + std::to_string(zone));
            int compared = 0;
            for (int draw = 0; draw < Draws && compared < 2; ++draw) {
                // 6 * zone - 3 is the zone's central meridian, 39 for zone 7. An offset of at most
                // 2.5 plus the 0.2 margin keeps the whole rectangle inside the 6 degree zone.
                // Zones 31 and 32 give longitudes past 180, which are handed over unwrapped.
                compared += ExpectAsCs2cs(projector, system, latitude(random),
                                          6.0 * zone - 3 + offset(random));
            }
            // Without this a zone whose draws were all refused would pass untested.
            EXPECT_EQ(compared, 2);
        }
    }
    for (int i = 0; i < 20; ++i) {
        // The range stays inside UTM's limits of 80 south and 84 north, so a refusal here is a
        // failure, not a skip.
        const double lat = std::uniform_real_distribution<double>(-79, 83)(random);
        const double lon = std::uniform_real_distribution<double>(-179, 179)(random);
        SCOPED_TRACE("utm " + std::to_string(lat) + " " + std::to_string(lon));
        EXPECT_TRUE(ExpectAsCs2cs(projector, "utm", lat, lon));
    }
}
#endif

// The same transformation on every system the programs run on: PROJ takes
// its trigonometry from each system's C library, and the numbers must still
// agree far below the millimetre they are written to.
TEST(TPlaneProjector, GivesTheSameNumbersOnEverySystem) {
    std::ifstream reference(SELRECT_PLANE_REFERENCE);
    ASSERT_TRUE(reference) << SELRECT_PLANE_REFERENCE;
    constexpr double Micrometre = 1e-6;
    TPlaneProjector projector;
    std::string line;
    int compared = 0;
    while (std::getline(reference, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        std::string system;
        double lat = 0, lon = 0, north = 0, east = 0;
        // A malformed row ends the test at once instead of being compared as zeros.
        ASSERT_TRUE(fields >> system >> lat >> lon >> north >> east) << line;
        SCOPED_TRACE(line);
        const TPlaneRectangle r =
            projector.Project(ParseSystemName(system), Around(lat, lon, 1e-4));
        const TPlanePoint& centre = r.Points[static_cast<std::size_t>(TPointIndex::Centre)];
        EXPECT_NEAR(centre.North, north, Micrometre);
        EXPECT_NEAR(centre.East, east, Micrometre);
        ++compared;
    }
    // Guards against an emptied or shortened table, which would otherwise pass with few
    // comparisons or none.
    EXPECT_GE(compared, 30);
}
