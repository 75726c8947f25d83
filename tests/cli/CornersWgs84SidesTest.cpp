// --ellipsoid wgs84: every straight segment of the outline in
// longitude and latitude must stay within the tolerance of the geodesic
// side it stands for, all along it. Halving once stopped after 16 rounds and
// looked at a segment's middle alone, and a side 60 m from the pole strayed
// some 11 m at a tolerance of 1 cm; long sides across the equator, 4 m at
// the default.

#include "CornersRun.h"
#include "OutlineStraying.h"

#include <GeographicLib/Geocentric.hpp>
#include <GeographicLib/Geodesic.hpp>
#include <GeographicLib/GeodesicLine.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace {

using GeographicLib::Geocentric;
using GeographicLib::Geodesic;
using GeographicLib::GeodesicLine;
using TPoint3 = std::array<double, 3>;

// Along each segment, and along the stretch of its side it is compared with.
constexpr int SegmentSamples = 24;
constexpr int SideSamples = 96;
// The side is looked for this far, as a share of the stretch between the
// segment's ends, past either end: a segment that spirals round a pole
// bulges beyond them.
constexpr double StretchMargin = 0.5;
// The side's samples are joined by chords: a relative slack far above their
// sagitta and the rounding of the written points.
constexpr double Slack = 1e-3;
// The csv row: corner numbers from its 15th field, the outline in its 23rd.
constexpr std::size_t FirstDegreeField = 14;
constexpr std::size_t WktField = 22;

TPoint3 Earth(double lat, double lon) {
    TPoint3 p{};
    Geocentric::WGS84().Forward(lat, lon, 0, p[0], p[1], p[2]);
    return p;
}

double Distance(const TPoint3& p, const TPoint3& a, const TPoint3& b) {
    TPoint3 ab{}, ap{};
    double length2 = 0, along = 0;
    for (std::size_t i = 0; i < 3; ++i) {
        ab[i] = b[i] - a[i];
        ap[i] = p[i] - a[i];
        length2 += ab[i] * ab[i];
        along += ab[i] * ap[i];
    }
    const double t = length2 == 0 ? 0 : std::clamp(along / length2, 0.0, 1.0);
    double d2 = 0;
    for (std::size_t i = 0; i < 3; ++i)
        d2 += (ap[i] - t * ab[i]) * (ap[i] - t * ab[i]);
    return std::sqrt(d2);
}

bool SamePoint(TLonLatPoint a, TLonLatPoint b) {
    return a.Lat == b.Lat && std::remainder(a.Lon - b.Lon, 360) == 0;
}

// The largest distance, in metres, of the outline's segments from the
// geodesic sides between the corners (north-west, south-west, south-east,
// north-east), for an outline that holds no pole.
double WorstStraying(const std::vector<TLonLatPoint>& ring,
                     const std::array<TLonLatPoint, 4>& corners) {
    double worst = 0;
    std::size_t side = 0;
    for (std::size_t i = 0; i + 1 < ring.size(); ++i) {
        const TLonLatPoint from = corners[side], to = corners[(side + 1) % corners.size()];
        const GeodesicLine line = Geodesic::WGS84().InverseLine(from.Lat, from.Lon, to.Lat, to.Lon);
        const TLonLatPoint p = ring[i], q = ring[i + 1];
        double sp = 0, sq = 0;
        Geodesic::WGS84().Inverse(from.Lat, from.Lon, p.Lat, p.Lon, sp);
        Geodesic::WGS84().Inverse(from.Lat, from.Lon, q.Lat, q.Lon, sq);
        const double margin = (sq - sp) * StretchMargin;
        std::vector<TPoint3> stretch;
        for (int k = 0; k <= SideSamples; ++k) {
            const double s = sp - margin + (sq - sp + 2 * margin) * k / SideSamples;
            double lat = 0, lon = 0;
            line.Position(std::clamp(s, 0.0, line.Distance()), lat, lon);
            stretch.push_back(Earth(lat, lon));
        }
        for (int j = 1; j < SegmentSamples; ++j) {
            const double t = static_cast<double>(j) / SegmentSamples;
            const TPoint3 x = Earth(p.Lat + (q.Lat - p.Lat) * t, p.Lon + (q.Lon - p.Lon) * t);
            double nearest = INFINITY;
            for (std::size_t k = 0; k + 1 < stretch.size(); ++k)
                nearest = std::min(nearest, Distance(x, stretch[k], stretch[k + 1]));
            worst = std::max(worst, nearest);
        }
        if (SamePoint(q, to))
            side = std::min(side + 1, corners.size() - 1);
    }
    return worst;
}

TEST(SelrectCornersWgs84, FollowsGeodesicSidesThatPassAPoleWithinMetres) {
    const struct {
        const char* Line;
        double Tolerance;
    } cases[] = {
        {"89.999 0 5000000 100", 0.01},   // a north side 60 m from the pole
        {"89.999 0 5000000 100", 1},      // the same at the default tolerance
        {"-89.9995 120 300000 40", 0.05}, // the south side 35 m from the south pole
        {"60 10 500000 100000", 1},       // far from the poles
        // Across the equator a side's quarters strayed 4 m while its middle held.
        {"4.269633 -150.722854 1949240 1905167", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Line) + " --tolerance " + std::to_string(c.Tolerance));
        const TProgramRun run =
            RunCorners(std::string(c.Line) + "\n", {"--format", "csv", "--ellipsoid", "wgs84",
                                                    "--tolerance", std::to_string(c.Tolerance)});
        ASSERT_EQ(run.ExitCode, 0) << run.Err;
        const std::vector<std::string> rows = Split(run.Out, "\r\n");
        ASSERT_GE(rows.size(), 2u);
        const std::vector<std::string> fields = CsvFields(rows[1]);
        ASSERT_GT(fields.size(), WktField);
        std::array<double, 8> degrees{};
        for (std::size_t i = 0; i < degrees.size(); ++i)
            degrees[i] = std::stod(fields[FirstDegreeField + i]);
        // LT, LD, RT, RD in the row; the ring goes LT, LD, RD, RT.
        const std::array<TLonLatPoint, 4> corners = {TLonLatPoint{degrees[1], degrees[0]},
                                                     {degrees[3], degrees[2]},
                                                     {degrees[7], degrees[6]},
                                                     {degrees[5], degrees[4]}};
        const std::vector<TLonLatPoint> ring = WktRing(fields[WktField]);
        ASSERT_GE(ring.size(), 5u);
        std::istringstream line(c.Line);
        double lat = 0, lon = 0, h = 0, v = 0;
        line >> lat >> lon >> h >> v;
        const double tolerance = std::min(c.Tolerance, std::min(h, v) / 4);
        EXPECT_LE(WorstStraying(ring, corners), tolerance * (1 + Slack))
            << ring.size() << " points";
    }
}

} // namespace
