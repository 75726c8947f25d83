// Sides that pass a pole within metres: there a straight line in longitude
// and latitude swings through half a turn of longitude in a few metres, and
// the outline must still follow the arc to the tolerance. A cap on halving
// that suited every other side once stopped them short, some 20 times the
// tolerance off near the pole.

#include "CornersRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr double EarthRadius = 6371000;
constexpr double DegreeRadians = 3.14159265358979323846 / 180;
constexpr int SamplesPerSegment = 39;
// The outline's points are rounded to doubles and the check runs on the C
// library's sines: a relative slack far below the bound's own margin.
constexpr double Slack = 1e-3;

struct TLonLatPoint {
    double Lon, Lat;
};

using TVector = std::array<double, 3>;

TVector Unit(TLonLatPoint p) {
    const double lat = p.Lat * DegreeRadians, lon = p.Lon * DegreeRadians;
    return {std::cos(lat) * std::cos(lon), std::cos(lat) * std::sin(lon), std::sin(lat)};
}

std::vector<TLonLatPoint> Ring(const std::string& wkt) {
    std::vector<TLonLatPoint> ring;
    std::string points = wkt.substr(wkt.find("((") + 2);
    std::replace(points.begin(), points.end(), ',', ' ');
    std::replace(points.begin(), points.end(), ')', ' ');
    std::istringstream in(points);
    for (TLonLatPoint p{}; in >> p.Lon >> p.Lat;)
        ring.push_back(p);
    return ring;
}

// The largest distance, in metres, of the straight segment from a to b in
// longitude and latitude from the great circle through a and b.
double Straying(TLonLatPoint a, TLonLatPoint b) {
    const TVector u = Unit(a), v = Unit(b);
    TVector n = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
    const double norm = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    if (norm < 1e-15)
        return 0; // one point: no arc to stray from
    double worst = 0;
    for (int i = 1; i <= SamplesPerSegment; ++i) {
        const double t = static_cast<double>(i) / (SamplesPerSegment + 1);
        const TVector p = Unit({a.Lon + (b.Lon - a.Lon) * t, a.Lat + (b.Lat - a.Lat) * t});
        const double sine = (p[0] * n[0] + p[1] * n[1] + p[2] * n[2]) / norm;
        worst = std::max(worst, std::fabs(std::asin(std::clamp(sine, -1.0, 1.0))) * EarthRadius);
    }
    return worst;
}

// The ring runs along a pole and down the antimeridian to close: those legs
// are the pole itself and a meridian.
bool AlongThePoleOrTheCut(TLonLatPoint a, TLonLatPoint b) {
    return (std::fabs(a.Lat) == 90 && std::fabs(b.Lat) == 90) ||
           (a.Lon == b.Lon && std::fabs(a.Lon) == 180);
}

TEST(SelrectCornersWkt, FollowsSidesThatPassAPoleWithinMetres) {
    const struct {
        const char* Line;
        double Tolerance;
    } cases[] = {
        {"-79.072460 14.548443 17.5 3848658.8", 1},         // a strip across the south pole
        {"-81.217013 88.014041 3326731.1 1894778.3", 0.01}, // round it, to a centimetre
        {"89.99995 -120 3 20000", 1},                       // a short strip across the north pole
        {"-89.9999999 0 0.02 20000000", 0.005},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Line);
        const TProgramRun run =
            RunCorners(std::string(c.Line) + "\n",
                       {"--format", "wkt", "--tolerance", std::to_string(c.Tolerance)});
        ASSERT_EQ(run.ExitCode, 0) << run.Err;
        const std::vector<TLonLatPoint> ring = Ring(run.Out);
        ASSERT_GE(ring.size(), 4u);
        std::istringstream fields(c.Line);
        double lat = 0, lon = 0, h = 0, v = 0;
        fields >> lat >> lon >> h >> v;
        const double tolerance = std::min(c.Tolerance, std::min(h, v) / 4);
        double worst = 0;
        for (std::size_t i = 0; i + 1 < ring.size(); ++i) {
            if (!AlongThePoleOrTheCut(ring[i], ring[i + 1]))
                worst = std::max(worst, Straying(ring[i], ring[i + 1]));
        }
        EXPECT_LE(worst, tolerance * (1 + Slack)) << ring.size() << " points";
    }
}

} // namespace
