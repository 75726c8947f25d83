// The points a side gets lie on the side's own great circle, not merely near
// it: each one's latitude is the sum of the short steps from the point
// before, and a sum that drifted would still pass the straying checks,
// which allow a millimetre, while walking points off the arc. Checked in
// long double against the plane through the side's two corners. And sides
// that run north and south, whose steps one bound for the whole side would
// have to cover, still keep to the tolerance.

#include "CornersRun.h"
#include "OutlineStraying.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr long double DegreeRadians = 3.141592653589793238462643383279502884L / 180;
// Far below any tolerance a user can give, and some ten times what the
// rounding of the points' own doubles accounts for.
constexpr long double LargestOffArc = 1e-14L; // radians
// Between a corner's neighbours the turn of the outline puts it at least
// this far from their plane; a point of a side lies within LargestOffArc.
constexpr long double SmallestCornerOffset = 1e-9L;
constexpr std::size_t Corners = 4;
// The outline's points are rounded to doubles and the straying check runs
// on the C library's sines: a relative slack far below the bound's margin.
constexpr double Slack = 1e-3;

using TVector = std::array<long double, 3>;

TVector Unit(long double lon, long double lat) {
    lat *= DegreeRadians;
    lon *= DegreeRadians;
    return {std::cos(lat) * std::cos(lon), std::cos(lat) * std::sin(lon), std::sin(lat)};
}

TVector Cross(const TVector& u, const TVector& v) {
    return {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
}

// The angle between p and the plane through the origin, u and v.
long double OffPlane(const TVector& u, const TVector& v, const TVector& p) {
    const TVector n = Cross(u, v);
    const long double norm = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    return std::fabs(std::asin((n[0] * p[0] + n[1] * p[1] + n[2] * p[2]) / norm));
}

std::vector<TVector> Ring(const std::string& wkt) {
    std::vector<TVector> ring;
    for (const TLonLatPoint p : WktRing(wkt))
        ring.push_back(Unit(p.Lon, p.Lat));
    return ring;
}

// The indices of the ring's four corners and of its closing point.
std::vector<std::size_t> CornerIndices(const std::vector<TVector>& ring) {
    std::vector<std::size_t> corners = {0};
    for (std::size_t i = 1; i + 1 < ring.size(); ++i) {
        if (OffPlane(ring[i - 1], ring[i + 1], ring[i]) > SmallestCornerOffset)
            corners.push_back(i);
    }
    corners.push_back(ring.size() - 1);
    return corners;
}

TEST(SelrectCornersWkt, PutsTheirSidesPointsOnTheSidesGreatCircles) {
    const struct {
        const char* Line;
        const char* Tolerance;
    } cases[] = {
        {"45 10 50000 50000", "0.001"},         // hundreds of points a side
        {"-62.5 -170 30000 80000", "0.001"},    // the south
        {"80 100 40000 20000", "0.001"},        // near a pole
        {"0.001 0 20000 20000", "0.001"},       // at the equator
        {"0 30 10000 3000000", "0.001"},        // sides across the equator
        {"60 20 2000000 3000000", "1000"},      // steps of degrees
        {"-35 140 900000 700000", "0.05"},      // long sides, many points
        {"-71.25 -45.5 420000 2500000", "0.2"}, // long sides near a pole
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Line);
        const TProgramRun run =
            RunCorners(std::string(c.Line) + "\n", {"--format", "wkt", "--tolerance", c.Tolerance});
        ASSERT_EQ(run.ExitCode, 0) << run.Err;
        const std::vector<TVector> ring = Ring(run.Out);
        ASSERT_GT(ring.size(), 2 * (Corners + 1));
        const std::vector<std::size_t> corners = CornerIndices(ring);
        ASSERT_EQ(corners.size(), Corners + 1);
        long double worst = 0;
        for (std::size_t side = 0; side < Corners; ++side) {
            const TVector& a = ring[corners[side]];
            const TVector& b = ring[corners[side + 1]];
            for (std::size_t i = corners[side] + 1; i < corners[side + 1]; ++i)
                worst = std::max(worst, OffPlane(a, b, ring[i]));
        }
        EXPECT_LE(worst, LargestOffArc) << ring.size() << " points";
    }
}

TEST(SelrectCornersWkt, KeepsSidesThatRunNorthAndSouthWithinTheTolerance) {
    const struct {
        const char* Line;
        double Tolerance;
    } cases[] = {
        {"82 10 5000 40000", 0.01},
        {"-75 -120 2000 60000", 0.01},
        {"-80.781643 -92.0565 31335 25012", 1},
        {"-80.781643 -92.0565 31335 25012", 0.01},
        {"45 100 3000 2000000", 1},
        {"45 100 3000 2000000", 0.01},
        // Their first count of steps falls short.
        {"-77.033949 -88.152801 2575601.5 453733.4", 1},
        {"84.989887 -119.998381 656001.0 32918.6", 0.01},
        {"-80.663903 -75.383161 809673.3 107037.6", 0.01},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Line + std::string(" to ") + std::to_string(c.Tolerance));
        const TProgramRun run =
            RunCorners(std::string(c.Line) + "\n",
                       {"--format", "wkt", "--tolerance", std::to_string(c.Tolerance)});
        ASSERT_EQ(run.ExitCode, 0) << run.Err;
        const std::vector<TLonLatPoint> points = WktRing(run.Out);
        const std::vector<std::size_t> corners = CornerIndices(Ring(run.Out));
        ASSERT_EQ(corners.size(), Corners + 1);
        // The west and east sides, the first and the third, have points.
        EXPECT_GT(corners[1] - corners[0], 1u);
        EXPECT_GT(corners[3] - corners[2], 1u);
        double worst = 0;
        for (std::size_t i = 0; i + 1 < points.size(); ++i)
            worst = std::max(worst, Straying(points[i], points[i + 1]));
        EXPECT_LE(worst, c.Tolerance * (1 + Slack)) << points.size() << " points";
    }
}

} // namespace
