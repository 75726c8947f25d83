#include "Wgs84Corners.h"

#include "AngleUnits.h"
#include "GeodesicRectangle.h"
#include "GreatCircle.h"
#include "OutlineError.h"

#include <GeographicLib/Geodesic.hpp>
#include <GeographicLib/GeodesicLine.hpp>

#include <array>
#include <cmath>

namespace {

using GeographicLib::Geodesic;
using GeographicLib::GeodesicLine;

// Halving goes on while a segment strays. Near a pole, where a straight line
// in longitude sweeps through half a turn within metres, segments must come
// down to about the geometric mean of the tolerance and the distance from
// the pole; past this many halvings the line fails rather than stray.
constexpr int MaxHalvings = 64;
// The straight segment is held to the geodesic at its middle and, near a
// pole where it bends most away from the middle, at its quarters.
constexpr double MiddleFraction = 0.5;
constexpr std::array<double, 2> QuarterFractions = {0.25, 0.75};
constexpr double DegreeRadians = 1 / DegreesPerRadian;

TLonLat Between(TLonLat a, TLonLat b, double t) {
    return {a.Lon + (b.Lon - a.Lon) * t, a.Lat + (b.Lat - a.Lat) * t};
}

// Whether the straight segment from a to b in longitude and latitude strays
// more than `tolerance` from `line` between arc lengths s0 and s1: at its
// middle, measured to the geodesic's own middle; at its quarters, measured
// across the geodesic from its point at the same share of the length, so
// that a point that merely lags along it does not count.
bool Strays(const GeodesicLine& line, double s0, double s1, TLonLat a, TLonLat b,
            double tolerance) {
    double lat = 0, lon = 0, azimuth = 0;
    line.Position(s0 + (s1 - s0) * MiddleFraction, lat, lon);
    const TLonLat middle = Between(a, b, MiddleFraction);
    double offset = 0;
    Geodesic::WGS84().Inverse(middle.Lat, middle.Lon, lat, lon, offset);
    if (!(offset <= tolerance))
        return true;
    for (const double t : QuarterFractions) {
        line.Position(s0 + (s1 - s0) * t, lat, lon, azimuth);
        const TLonLat straight = Between(a, b, t);
        double toStraight = 0, outward = 0, unused = 0;
        Geodesic::WGS84().Inverse(lat, lon, straight.Lat, straight.Lon, toStraight, outward,
                                  unused);
        const double across = toStraight * std::fabs(std::sin((outward - azimuth) * DegreeRadians));
        if (!(across <= tolerance))
            return true;
    }
    return false;
}

// The points of `line` between arc lengths s0 and s1 (metres), where `a` and
// `b` stand; the position at the middle is added wherever the straight
// segment strays.
void AppendBetween(const GeodesicLine& line, double s0, double s1, TLonLat a, TLonLat b,
                   double tolerance, int halvings, TRing& ring) {
    if (!Strays(line, s0, s1, a, b, tolerance))
        return;
    if (halvings == MaxHalvings)
        throw TooManyPoints(MaxOutlinePoints, tolerance);
    const double middleDistance = (s0 + s1) / 2;
    double lat = 0, lon = 0;
    line.Position(middleDistance, lat, lon);
    TLonLat middle = {lon, lat};
    const TLonLat straight = Between(a, b, MiddleFraction);
    middle.Lon += FullTurn * std::round((straight.Lon - middle.Lon) / FullTurn);
    AppendBetween(line, s0, middleDistance, a, middle, tolerance, halvings + 1, ring);
    if (ring.size() >= MaxOutlinePoints)
        throw TooManyPoints(MaxOutlinePoints, tolerance);
    ring.push_back(middle);
    AppendBetween(line, middleDistance, s1, middle, b, tolerance, halvings + 1, ring);
}

} // namespace

std::array<TLonLat, 4> Wgs84Corners(double lat, double lon, double h, double v) {
    const auto points = GeodesicRectangle({lat, lon}, h, v);
    std::array<TLonLat, 4> corners{};
    for (std::size_t i = 0; i < corners.size(); ++i)
        corners[i] = {points[i].Lon, points[i].Lat};
    return corners;
}

void AppendGeodesicPoints(TLonLat from, TLonLat to, double toleranceMetres, TRing& ring) {
    const GeodesicLine line = Geodesic::WGS84().InverseLine(from.Lat, from.Lon, to.Lat, to.Lon);
    AppendBetween(line, 0, line.Distance(), from, to, toleranceMetres, 0, ring);
}
