#include "GreatCircle.h"

#include "Corners.h"
#include "PoleOutline.h"
#include "Wgs84Corners.h"

#include <array>
#include <cmath>
#include <numbers>

namespace {

constexpr double DegreeRadians = std::numbers::pi / 180;
constexpr double FullTurn = 360;
constexpr double HalfTurn = 180;
constexpr double QuarterTurn = 90;
// Where the straight segment is checked against the arc, as fractions of it:
// a segment strays most near its middle, but a side bent by a nearby pole
// can stray more to one end.
constexpr std::array<double, 3> CheckedFractions = {0.25, 0.5, 0.75};
// Halving a side this often gives 65,536 segments: enough for half a great
// circle to 1 mm; only a side through a pole, where longitude means nothing,
// would go on.
constexpr int MaxHalvings = 16;
// Below this the two ends are antipodal or the same and no arc is defined.
constexpr double MinMidpointNorm = 1e-12;

struct TVector {
    double X, Y, Z;
};

TVector UnitVector(TLonLat point) {
    const double lat = point.Lat * DegreeRadians;
    const double lon = point.Lon * DegreeRadians;
    return {std::cos(lat) * std::cos(lon), std::cos(lat) * std::sin(lon), std::sin(lat)};
}

double Dot(TVector a, TVector b) {
    return a.X * b.X + a.Y * b.Y + a.Z * b.Z;
}

TVector Cross(TVector a, TVector b) {
    return {a.Y * b.Z - a.Z * b.Y, a.Z * b.X - a.X * b.Z, a.X * b.Y - a.Y * b.X};
}

double Norm(TVector v) {
    return std::sqrt(Dot(v, v));
}

TLonLat Between(TLonLat a, TLonLat b, double t) {
    return {a.Lon + (b.Lon - a.Lon) * t, a.Lat + (b.Lat - a.Lat) * t};
}

// Whether the straight segment strays from the great circle through its
// ends, whose unit normal is `normal`, by more than the angle whose sine is
// `sinTolerance`: the sine of a point's angular distance from the circle is
// its unit vector's component along the normal.
bool Strays(TLonLat a, TLonLat b, TVector normal, double sinTolerance) {
    for (const double t : CheckedFractions) {
        if (std::fabs(Dot(UnitVector(Between(a, b, t)), normal)) > sinTolerance)
            return true;
    }
    return false;
}

// The points strictly between a and b, whose unit vectors va and vb are
// handed down so that each point's trigonometry is done once.
void AppendBetween(TLonLat a, TVector va, TLonLat b, TVector vb, double sinTolerance, int halvings,
                   TRing& ring) {
    if (halvings == MaxHalvings)
        return;
    const TVector normal = Cross(va, vb);
    const double normalNorm = Norm(normal);
    const TVector sum = {va.X + vb.X, va.Y + vb.Y, va.Z + vb.Z};
    const double sumNorm = Norm(sum);
    if (normalNorm < MinMidpointNorm || sumNorm < MinMidpointNorm)
        return;
    const TVector unitNormal = {normal.X / normalNorm, normal.Y / normalNorm,
                                normal.Z / normalNorm};
    if (!Strays(a, b, unitNormal, sinTolerance))
        return;
    // The arc's midpoint, its longitude taken in the turn of the segment's
    // own middle so that the ring stays unwrapped.
    const double straightLon = (a.Lon + b.Lon) / 2;
    TLonLat middle = {std::atan2(sum.Y, sum.X) / DegreeRadians,
                      std::atan2(sum.Z, std::hypot(sum.X, sum.Y)) / DegreeRadians};
    middle.Lon += FullTurn * std::round((straightLon - middle.Lon) / FullTurn);
    const TVector vm = {sum.X / sumNorm, sum.Y / sumNorm, sum.Z / sumNorm};
    AppendBetween(a, va, middle, vm, sinTolerance, halvings + 1, ring);
    ring.push_back(middle);
    AppendBetween(middle, vm, b, vb, sinTolerance, halvings + 1, ring);
}

} // namespace

void AppendArcPoints(TLonLat from, TLonLat to, double toleranceMetres, TRing& ring) {
    // A tolerance past a quarter of the globe lets every segment through.
    const double sinTolerance =
        std::sin(std::fmin(toleranceMetres / EarthRadius, QuarterTurn * DegreeRadians));
    AppendBetween(from, UnitVector(from), to, UnitVector(to), sinTolerance, 0, ring);
}

TRing DensifiedOutline(const TCornersResult& result, double toleranceMetres, TEarthModel earth) {
    const bool sphere = earth == TEarthModel::Sphere;
    const double h = std::fabs(result.H.value_or(0));
    const double v = std::fabs(result.V.value_or(0));
    const double centerLat = result.CenterLat.value_or(0);
    // At a pole the window's bearings have no north to count from; the
    // outline is that of a center just short of it. GeographicLib's
    // azimuths there already count from the center's meridian.
    const TRing corners = sphere && std::fabs(centerLat) == QuarterTurn
                              ? PoleCenterCorners(centerLat, result.CenterLon.value_or(0), h, v)
                              : OutlineRing(result);
    // The outline must hold its center: no side may stray by as much as the
    // center lies inside it.
    const double tolerance = std::fmin(toleranceMetres, std::fmin(h, v) / 4);
    // Each point within half a turn of the one before, so that a path round
    // a pole shows as a whole turn gained or lost; the corners of any other
    // rectangle keep their longitudes as computed.
    TRing path;
    path.reserve(corners.size());
    path.push_back(corners.front());
    for (std::size_t i = 1; i < corners.size(); ++i) {
        TLonLat next = corners[i];
        next.Lon += FullTurn * std::round((path.back().Lon - next.Lon) / FullTurn);
        if (sphere)
            AppendArcPoints(path.back(), next, tolerance, path);
        else
            AppendGeodesicPoints(path.back(), next, tolerance, path);
        path.push_back(next);
    }
    if (std::fabs(path.back().Lon - path.front().Lon) > HalfTurn)
        return RingAroundPole(path);
    path.back() = path.front();
    return path;
}
