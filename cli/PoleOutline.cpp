#include "PoleOutline.h"

#include "Corners.h"
#include "DoubleMath.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double HalfTurn = 180;
constexpr double FullTurn = 360;
constexpr double QuarterTurn = 90;
constexpr double DegreeRadians = std::numbers::pi / 180;

TLonLat Crossing(TLonLat a, TLonLat b, double lon) {
    const double t = (lon - a.Lon) / (b.Lon - a.Lon);
    return {lon, a.Lat + (b.Lat - a.Lat) * t};
}

} // namespace

TCornerRing PoleCenterCorners(double poleLat, double lon, double h, double v) {
    // Square root and the project's arctangent, not the C library's hypot
    // and atan2: the same outline on every platform. Extents are at most
    // half a great circle, far from overflowing their squares.
    const double distance = std::sqrt(h * h + v * v) / 2 / EarthRadius / DegreeRadians;
    const double a = Atan2Double(h, v) / DegreeRadians;
    // From a point just short of the north pole, a bearing θ ends on the
    // meridian lon + 180 - θ; from one just short of the south pole, on lon + θ.
    const bool north = poleLat > 0;
    const double lat = north ? QuarterTurn - distance : distance - QuarterTurn;
    const double bearings[] = {FullTurn - a, HalfTurn + a, HalfTurn - a, a};
    TCornerRing corners{};
    for (std::size_t i = 0; i < std::size(bearings); ++i)
        corners[i] = {north ? lon + HalfTurn - bearings[i] : lon + bearings[i], lat};
    corners.back() = corners.front();
    return corners;
}

TRing RingAroundPole(const TRing& path) {
    const bool north = path.back().Lon > path.front().Lon;
    // The antimeridian the path reaches on its way round: going east, 180.
    const double edge = north ? HalfTurn : -HalfTurn;
    // Turned so that it starts on this side of that edge, within a turn of it.
    const double shift = north ? FullTurn * std::floor((path.front().Lon + HalfTurn) / FullTurn)
                               : FullTurn * std::ceil((path.front().Lon - HalfTurn) / FullTurn);
    TRing turned(path);
    for (TLonLat& point : turned)
        point.Lon -= shift;
    const auto reached = [north, edge](double lon) { return north ? lon >= edge : lon <= edge; };
    std::size_t cut = 1;
    while (cut + 1 < turned.size() && !reached(turned[cut].Lon))
        ++cut;
    const TLonLat crossing = Crossing(turned[cut - 1], turned[cut], edge);

    // From the edge's other side round to the edge again.
    TRing ring;
    const double back = north ? -FullTurn : FullTurn;
    ring.push_back({-edge, crossing.Lat});
    for (std::size_t i = cut; i + 1 < turned.size(); ++i) {
        if (turned[i].Lon != edge)
            ring.push_back({turned[i].Lon + back, turned[i].Lat});
    }
    for (std::size_t i = 0; i < cut; ++i)
        ring.push_back(turned[i]);
    if (ring.back().Lon != crossing.Lon || ring.back().Lat != crossing.Lat)
        ring.push_back(crossing);
    // Along the pole's latitude back to where the ring began.
    const double pole = north ? QuarterTurn : -QuarterTurn;
    ring.push_back({edge, pole});
    ring.push_back({-edge, pole});
    ring.push_back(ring.front());
    return ring;
}
