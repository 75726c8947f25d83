#include "Wgs84Corners.h"

#include <GeographicLib/Geodesic.hpp>
#include <GeographicLib/GeodesicLine.hpp>

#include <cmath>

namespace {

using GeographicLib::Geodesic;
using GeographicLib::GeodesicLine;

constexpr double HalfTurn = 180;
constexpr double FullTurn = 360;
constexpr double DegreesPerRadian = HalfTurn / 3.14159265358979323846;
// As on the sphere: 65,536 segments per side at most.
constexpr int MaxHalvings = 16;

TLonLat Midpoint(TLonLat a, TLonLat b) {
    return {(a.Lon + b.Lon) / 2, (a.Lat + b.Lat) / 2};
}

// The points of `line` between arc lengths s0 and s1 (metres), where `a` and
// `b` stand; the position at the middle is added wherever the straight
// segment's middle lies more than `tolerance` from it.
void AppendBetween(const GeodesicLine& line, double s0, double s1, TLonLat a, TLonLat b,
                   double tolerance, int halvings, TRing& ring) {
    if (halvings == MaxHalvings)
        return;
    const double middleDistance = (s0 + s1) / 2;
    double lat = 0, lon = 0;
    line.Position(middleDistance, lat, lon);
    TLonLat middle = {lon, lat};
    const TLonLat straight = Midpoint(a, b);
    middle.Lon += FullTurn * std::round((straight.Lon - middle.Lon) / FullTurn);
    double offset = 0;
    Geodesic::WGS84().Inverse(straight.Lat, straight.Lon, middle.Lat, middle.Lon, offset);
    if (!(offset > tolerance))
        return;
    AppendBetween(line, s0, middleDistance, a, middle, tolerance, halvings + 1, ring);
    ring.push_back(middle);
    AppendBetween(line, middleDistance, s1, middle, b, tolerance, halvings + 1, ring);
}

} // namespace

std::array<TLonLat, 4> Wgs84Corners(double lat, double lon, double h, double v) {
    const Geodesic& earth = Geodesic::WGS84();
    const double distance = std::hypot(h, v) / 2;
    const double a = std::atan2(h, v) * DegreesPerRadian;
    // LT, LD, RT, RD: north-west, south-west, north-east, south-east.
    const double azimuths[] = {FullTurn - a, HalfTurn + a, a, HalfTurn - a};
    std::array<TLonLat, 4> corners{};
    // Longitudes unrolled from the center's, as the sphere's corners are.
    constexpr unsigned mask = Geodesic::LATITUDE | Geodesic::LONGITUDE | Geodesic::LONG_UNROLL;
    double unused = 0;
    for (std::size_t i = 0; i < corners.size(); ++i)
        earth.GenDirect(lat, lon, azimuths[i], false, distance, mask, corners[i].Lat,
                        corners[i].Lon, unused, unused, unused, unused, unused, unused);
    return corners;
}

void AppendGeodesicPoints(TLonLat from, TLonLat to, double toleranceMetres, TRing& ring) {
    const GeodesicLine line = Geodesic::WGS84().InverseLine(from.Lat, from.Lon, to.Lat, to.Lon);
    AppendBetween(line, 0, line.Distance(), from, to, toleranceMetres, 0, ring);
}
