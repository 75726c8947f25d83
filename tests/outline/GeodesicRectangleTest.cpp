/*
 * Checks the rectangle's points by solving the inverse geodesic problem from the centre to each
 * corner, so distance and azimuth are measured independently of how the corners were laid out. A
 * second test covers longitudes that run past 180.
 */
#include "GeodesicRectangle.h"

#include <GeographicLib/Geodesic.hpp>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using GeographicLib::Geodesic;

constexpr double Micrometre = 1e-6;

struct TRectangleCase {
    double Lat, Lon, H, V;
};

const TRectangleCase RectangleCases[] = {
    {55.75, 37.62, 200, 200},   {55.75, 37.62, 10000, 5000}, {-33.8688, 151.2093, 1, 50000},
    {0, 179.999, 20000, 20000}, {89.9, 0, 5000, 5000},
};

} // namespace

// What makes a corner a corner: half the diagonal from the centre at the
// azimuth atan2(H, V) turned into each quadrant.
TEST(GeodesicRectangle, PutsEachCornerHalfTheDiagonalAwayAtItsAzimuth) {
    for (const TRectangleCase& c : RectangleCases) {
        SCOPED_TRACE(std::to_string(c.Lat) + " " + std::to_string(c.Lon));
        const auto points = GeodesicRectangle({c.Lat, c.Lon}, c.H, c.V);
        const double a = std::atan2(c.H, c.V) * 180 / 3.141592653589793;
        // Clockwise from north, in the order of the points: for H = V, a is 45 and the corners lie
        // at -45, 225, 45 and 135.
        const double azimuths[] = {-a, 180 + a, a, 180 - a};
        for (std::size_t i = 0; i < 4; ++i) {
            double distance = 0, azimuth = 0, unused = 0;
            Geodesic::WGS84().Inverse(c.Lat, c.Lon, points[i].Lat, points[i].Lon, distance, azimuth,
                                      unused);
            EXPECT_NEAR(distance, std::hypot(c.H, c.V) / 2, Micrometre);
            // Inverse reports azimuths within -180 to 180, so 225 comes back as -135; remainder
            // removes that full turn.
            EXPECT_NEAR(std::remainder(azimuth - azimuths[i], 360.0), 0, 1e-7);
        }
        // The fifth point is the centre itself, returned exactly.
        EXPECT_EQ(points[4].Lat, c.Lat);
        EXPECT_EQ(points[4].Lon, c.Lon);
    }
}

TEST(GeodesicRectangle, UnrollsLongitudesFromTheCentreAcrossTheAntimeridian) {
    const auto points = GeodesicRectangle({0, 179.999}, 20000, 20000);
    EXPECT_GT(points[2].Lon, 180); // north-east, past the antimeridian
    EXPECT_LT(points[0].Lon, 180);
}
