// Sides that pass a pole within metres: there a straight line in longitude
// and latitude swings through half a turn of longitude in a few metres, and
// the outline must still follow the arc to the tolerance. A cap on halving
// that suited every other side once stopped them short, some 20 times the
// tolerance off near the pole.

#include "CornersRun.h"
#include "OutlineStraying.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The outline's points are rounded to doubles and the check runs on the C
// library's sines: a relative slack far below the bound's own margin.
constexpr double Slack = 1e-3;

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
        const std::vector<TLonLatPoint> ring = WktRing(run.Out);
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
