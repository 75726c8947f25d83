#include "DoubleCorners.h"

#include "DMSWriter.h"
#include "ExtendedCorners.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

constexpr double DegreesToRadians = 0.017453292519943295;

struct TCenter {
    double lat;
    double lon;
    double h;
    double v;
};

// The fast road must be the usual one: ordinary rectangles get a bound, the
// extended values lie within it, and every text is certain.
TEST(TDoubleCorners, VouchesForTheTextsOfOrdinaryRectangles) {
    const std::vector<TCenter> centers = {
        {55.75, 37.62, 200, 200},       {-33.9, -70.5, 300, 100},   {10.123456, 20.654321, 5000, 1},
        {0.000001, 179.9995, 200, 200}, {-71.5, 3.25, 250000, 1e6}, {80.5, -120.5, 1000, 3000},
    };
    for (const TCenter& c : centers) {
        SCOPED_TRACE(testing::Message() << c.lat << " " << c.lon << " " << c.h << " " << c.v);
        const double phi1 = c.lat * DegreesToRadians;
        const double lambda1 = c.lon * DegreesToRadians;
        const TDoubleCorners fast(phi1, lambda1, c.h, c.v);
        const TExtendedCorners exact(phi1, lambda1, c.h, c.v);
        for (const TCorner corner : {TCorner::LT, TCorner::LD, TCorner::RT, TCorner::RD}) {
            TBoundedCorner bounded{};
            ASSERT_TRUE(fast.Corner(corner, bounded));
            const TExtendedPoint degrees = exact.Degrees(corner);
            EXPECT_LE(std::fabs(bounded.Lat.Value - static_cast<double>(degrees.Lat)),
                      bounded.Lat.Bound);
            EXPECT_LE(std::fabs(bounded.Lon.Value - static_cast<double>(degrees.Lon)),
                      bounded.Lon.Bound);
            TDMSText text;
            EXPECT_TRUE(TryWriteDMS(bounded.Lat.Value, bounded.Lat.Bound, '.', text));
            EXPECT_TRUE(TryWriteDMS(bounded.Lon.Value, bounded.Lon.Bound, '.', text));
        }
    }
}

// Where the bound would not hold or would be useless, the corner is left to
// the extended computation.
TEST(TDoubleCorners, LeavesToTheExtendedPathWhatItCannotBound) {
    const std::vector<TCenter> centers = {
        {90, 0, 200, 200},   // on the pole: the longitudes' atan2 has no direction
        {89.99999, 0, 0, 2}, // the northern corners within metres of the pole
        {0, 1e8, 200, 200},  // longitude beyond the range of the integer texts
        {0, 0, 4e7, 4e7},    // half diagonal beyond 4 radians
        {0, 0, NAN, 200},    // no half diagonal at all
        {0, 0, 1e-300, 0},   // a half diagonal too small for the quotients
    };
    for (const TCenter& c : centers) {
        SCOPED_TRACE(testing::Message() << c.lat << " " << c.lon << " " << c.h << " " << c.v);
        const TDoubleCorners fast(c.lat * DegreesToRadians, c.lon * DegreesToRadians, c.h, c.v);
        TBoundedCorner bounded{};
        EXPECT_FALSE(fast.Corner(TCorner::LT, bounded));
    }
}

} // namespace
