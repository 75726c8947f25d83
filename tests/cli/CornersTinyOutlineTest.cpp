// Outlines of rectangles from a centimetre to a few metres. Their sides are
// far too short to stray from their arcs, so each keeps its four corners;
// a measure of the straying that rounding does not let shrink once drew
// thousands of points for some of them, depending on the last bit of a sine.

#include "CornersRun.h"
#include "ExpectedCorners.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr double EarthRadius = 6371000;
constexpr double DegreeRadians = 3.14159265358979323846 / 180;
constexpr double DefaultTolerance = 1;
// The midpoints here are computed with the C library and the outline's
// points are rounded to doubles: a few nanometres apart at most.
constexpr double MidpointSlack = 1e-6; // metres

struct TTinyRow {
    std::string Lat, Lon;
    double H, V;
};

std::vector<TTinyRow> TinyRows() {
    const std::vector<std::string> latitudes = {
        "-89.99",  "-89.9", "-85",  "-75.25", "-60", "-45.5",    "-39.7042", "-30",
        "-15.125", "-1e-9", "0",    "0.25",   "10",  "22.5",     "33.3",     "45",
        "55",      "61.75", "66.5", "72",     "80",  "86.00001", "89.9",     "89.99"};
    // A center longitude past 180 is refused; these rows once gave them as
    // 283.2383, 219.3591, 314.9384, 241.5841 and 1000.
    const std::vector<std::string> longitudes = {
        "-7.67617e+01", "-120.5", "0", "179.99999999", "37.62", "-179.9999999", "-80"};
    const std::vector<std::pair<double, double>> extents = {
        {0.04, 1.6492}, {0.01, 0.01}, {0.01, 3}, {3, 0.01}, {1, 1}, {2.5, 0.3}, {4, 4}, {0.2, 5}};
    // Each of these once drew from 2,000 to 94,000 points.
    std::vector<TTinyRow> rows = {
        {"-39.7042", "-7.67617e+01", 0.04, 1.6492}, {"30.4549", "-140.6409", 0.213, 0.01292},
        {"27.0635", "-45.0616", 0.01504, 0.1265},   {"-49.5115", "-118.4159", 0.01038, 0.1171},
        {"34.7357", "-63.8265", 0.1216, 0.01044},   {"-38.4588", "-129.5085", 0.2518, 0.01102},
    };
    std::size_t lon = 0;
    for (const std::string& lat : latitudes)
        for (const auto& [h, v] : extents)
            rows.push_back({lat, longitudes[lon++ % longitudes.size()], h, v});
    return rows;
}

std::vector<TPoint> ParseWkt(const std::string& line) {
    std::vector<TPoint> ring;
    const std::size_t open = line.find("((");
    if (line.rfind("POLYGON ((", 0) != 0 || open == std::string::npos)
        return ring;
    std::istringstream points(line.substr(open + 2));
    for (TPoint p{}; points >> p.Lon >> p.Lat;) {
        ring.push_back(p);
        points.ignore(1); // the comma, or the first closing parenthesis
    }
    return ring;
}

// Metres east and north of `origin`, on the plane that touches the sphere
// there: true to far below a nanometre over a few metres.
struct TLocal {
    double X, Y;
};
TLocal Local(TPoint origin, TPoint p) {
    return {(p.Lon - origin.Lon) * DegreeRadians * EarthRadius *
                std::cos(origin.Lat * DegreeRadians),
            (p.Lat - origin.Lat) * DegreeRadians * EarthRadius};
}

double Cross(TLocal o, TLocal a, TLocal b) {
    return (a.X - o.X) * (b.Y - o.Y) - (a.Y - o.Y) * (b.X - o.X);
}

// Twice the signed area: positive counter-clockwise.
double TwiceSignedArea(const std::vector<TLocal>& ring) {
    double twice = 0;
    for (std::size_t i = 0; i + 1 < ring.size(); ++i)
        twice += ring[i].X * ring[i + 1].Y - ring[i + 1].X * ring[i].Y;
    return twice;
}

bool SegmentsCross(TLocal a, TLocal b, TLocal c, TLocal d) {
    return Cross(a, b, c) * Cross(a, b, d) < 0 && Cross(c, d, a) * Cross(c, d, b) < 0;
}

bool Holds(const std::vector<TLocal>& ring, TLocal p) {
    bool inside = false;
    for (std::size_t i = 0; i + 1 < ring.size(); ++i) {
        const TLocal a = ring[i], b = ring[i + 1];
        if ((a.Y > p.Y) != (b.Y > p.Y) && p.X < a.X + (p.Y - a.Y) / (b.Y - a.Y) * (b.X - a.X))
            inside = !inside;
    }
    return inside;
}

double DistanceToRing(const std::vector<TLocal>& ring, TLocal p) {
    double best = INFINITY;
    for (std::size_t i = 0; i + 1 < ring.size(); ++i) {
        const TLocal a = ring[i], b = ring[i + 1];
        const double dx = b.X - a.X, dy = b.Y - a.Y;
        const double length2 = dx * dx + dy * dy;
        const double t =
            length2 == 0
                ? 0
                : std::fmax(0, std::fmin(1, ((p.X - a.X) * dx + (p.Y - a.Y) * dy) / length2));
        best = std::fmin(best, std::hypot(a.X + t * dx - p.X, a.Y + t * dy - p.Y));
    }
    return best;
}

// The great-circle midpoint of a and b, in the turn of a's longitude.
TPoint ArcMiddle(TPoint a, TPoint b) {
    const auto unit = [](TPoint p) {
        const double lat = p.Lat * DegreeRadians, lon = p.Lon * DegreeRadians;
        return std::array<double, 3>{std::cos(lat) * std::cos(lon), std::cos(lat) * std::sin(lon),
                                     std::sin(lat)};
    };
    const auto u = unit(a), w = unit(b);
    const double x = u[0] + w[0], y = u[1] + w[1], z = u[2] + w[2];
    TPoint m = {std::atan2(y, x) / DegreeRadians, std::atan2(z, std::hypot(x, y)) / DegreeRadians};
    m.Lon += 360 * std::round((a.Lon - m.Lon) / 360);
    return m;
}

TEST(SelrectCornersWkt, KeepsTheFourCornersOfRectanglesFromACentimetreToAFewMetres) {
    const std::vector<TTinyRow> rows = TinyRows();
    std::string input;
    for (const TTinyRow& row : rows)
        input += row.Lat + " " + row.Lon + " " + std::to_string(row.H) + " " +
                 std::to_string(row.V) + "\n";
    const TProgramRun run = RunCorners(input, {"--format", "wkt"});
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    std::istringstream lines(run.Out);
    for (const TTinyRow& row : rows) {
        SCOPED_TRACE(row.Lat + " " + row.Lon + " " + std::to_string(row.H) + " " +
                     std::to_string(row.V));
        std::string line;
        ASSERT_TRUE(std::getline(lines, line));
        const std::vector<TPoint> ring = ParseWkt(line);
        ASSERT_EQ(ring.size(), 5u) << line;
        EXPECT_EQ(ring.front().Lon, ring.back().Lon);
        EXPECT_EQ(ring.front().Lat, ring.back().Lat);
        std::vector<TLocal> local;
        for (const TPoint& p : ring)
            local.push_back(Local(ring.front(), p));
        EXPECT_GT(TwiceSignedArea(local), 0) << "counter-clockwise";
        // Valid: no side crosses the opposite one.
        EXPECT_FALSE(SegmentsCross(local[0], local[1], local[2], local[3]));
        EXPECT_FALSE(SegmentsCross(local[1], local[2], local[3], local[4]));
        TPoint center = {std::strtod(row.Lon.c_str(), nullptr),
                         std::strtod(row.Lat.c_str(), nullptr)};
        center.Lon += 360 * std::round((ring.front().Lon - center.Lon) / 360);
        EXPECT_TRUE(Holds(local, Local(ring.front(), center)));

        const double tolerance = std::fmin(DefaultTolerance, std::fmin(row.H, row.V) / 4);
        const auto corners = ExpectedCorners(row.Lat, row.Lon, row.H, row.V);
        for (std::size_t i = 0; i < corners.size(); ++i) {
            const TPoint a = corners[i], b = corners[(i + 1) % corners.size()];
            EXPECT_EQ(ring[i].Lon, a.Lon + 360 * std::round((ring[i].Lon - a.Lon) / 360));
            EXPECT_EQ(ring[i].Lat, a.Lat);
            const TPoint middle = ArcMiddle(a, b);
            TPoint shifted = middle;
            shifted.Lon += 360 * std::round((ring.front().Lon - middle.Lon) / 360);
            EXPECT_LE(DistanceToRing(local, Local(ring.front(), shifted)),
                      tolerance + MidpointSlack)
                << "side " << i;
        }
    }
}

} // namespace
