#include "GreatCircle.h"

#include "Corners.h"
#include "PoleOutline.h"
#include "Wgs84Corners.h"
#include "DoubleMath.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double DegreeRadians = std::numbers::pi / 180;
constexpr double FullTurn = 360;
constexpr double HalfTurn = 180;
constexpr double QuarterTurn = 90;
// Halving a side this often gives 65,536 segments: enough for half a great
// circle to 1 mm; only a side through a pole, where longitude means nothing,
// would go on.
constexpr int MaxHalvings = 16;
// Below this the two ends are antipodal and no arc is defined.
constexpr double MinMidpointNorm = 1e-12;
// sin t (2 - sin^2 t), which bounds the bending below, is largest where
// sin^2 t = 2/3.
constexpr double SteepestBendSine2 = 2.0 / 3;
// The bound below holds for arcs up to 2 radians; a longer segment is halved.
constexpr double LongestBoundedLength = 2;
// Covers the rounding of the few operations that form the bound.
constexpr double BoundMargin = 1.001;

// A point of the outline with the sine and cosine of its latitude and,
// once a side through it is halved, the rest of its unit vector.
struct TArcPoint {
    TLonLat Degrees;
    double SinLat;
    double CosLat;
    double X = 0, Y = 0;
    bool Placed = false;
};

// Through the project's own sine and cosine, not the C library's, so that
// every platform writes the same outline.
TArcPoint ArcPoint(TLonLat point) {
    const TSinCosDouble lat = SinCosDouble(point.Lat * DegreeRadians);
    return {point, lat.Sin, lat.Cos};
}

void Place(TArcPoint& point) {
    if (point.Placed)
        return;
    const TSinCosDouble lon = SinCosDouble(point.Degrees.Lon * DegreeRadians);
    point.X = point.CosLat * lon.Cos;
    point.Y = point.CosLat * lon.Sin;
    point.Placed = true;
}

// Whether the straight segment from a to b in longitude and latitude may
// stray from the great circle through a and b by an angle whose sine
// exceeds `sinTolerance`; false only where a bound shows it cannot.
//
// On the unit sphere let f(s) be the sine of that angle at arc length s
// along the segment, signed: the component of its point along the circle's
// unit normal. Then f'' + f is the segment's geodesic curvature times a
// cosine, and f vanishes at both ends, so |f| <= k (sec(L/2) - 1) for a
// segment of length L < Pi whose curvature is at most k (compare f with the
// solution of g'' + g = -k). Where a segment whose longitude and latitude
// change at constant rates is at latitude p, heading at the angle t from
// the meridian, its geodesic curvature is tan p sin t (1 + cos^2 t) =
// tan p G(sin t) with G(x) = x (2 - x^2), largest at sin^2 t = 2/3. Along
// it the latitude moves linearly, so |p| is largest at an end (the far one)
// and cos p is largest at the near one, or 1 where the segment crosses the
// equator; sin t, which grows with cos p, lies between its values for those
// two cosines, and L is at most the length at the larger. Finally
// sec x - 1 <= x^2 (1 + x^2) / 2 for x <= 1. The bound is sharp along a
// parallel: a rectangle's north and south sides get the points they need,
// and no more.
//
// It needs no sine or cosine beyond the ends' own, and it shrinks with the
// square of the segment's length, so halving meets any tolerance that the
// rounding of the points allows. It is compared squared, so that it takes
// one division and no square root: it runs for every segment.
bool MayStray(const TArcPoint& a, const TArcPoint& b, double sinTolerance) {
    if (sinTolerance >= 1)
        return false; // no sine exceeds it
    const double dLon = (b.Degrees.Lon - a.Degrees.Lon) * DegreeRadians;
    const double dLat = (b.Degrees.Lat - a.Degrees.Lat) * DegreeRadians;
    const bool aFar = std::fabs(a.SinLat) >= std::fabs(b.SinLat);
    const double sinFar = aFar ? a.SinLat : b.SinLat;
    const double cosFar = aFar ? a.CosLat : b.CosLat;
    const double cosNear = (a.SinLat < 0) != (b.SinLat < 0) ? 1 : aFar ? b.CosLat : a.CosLat;
    const double lat2 = dLat * dLat;
    const double farLon2 = cosFar * cosFar * dLon * dLon;
    const double nearLon2 = cosNear * cosNear * dLon * dLon;
    const double longest2 = lat2 + nearLon2;
    if (dLon == 0)
        return false; // along a meridian, itself a great circle, or no segment at all
    if (!(cosFar > 0 && longest2 <= LongestBoundedLength * LongestBoundedLength))
        return true;
    if (farLon2 == 0)
        return false; // shorter than 10^-150 of a radian
    // sin^2 t at the far end, at the near end, or 2/3 between them.
    const double sine2 = 3 * farLon2 > 2 * (lat2 + farLon2)     ? farLon2 / (lat2 + farLon2)
                         : 3 * nearLon2 > 2 * (lat2 + nearLon2) ? SteepestBendSine2
                                                                : nearLon2 / longest2;
    const double bend2 = sine2 * (2 - sine2) * (2 - sine2);
    const double half2 = longest2 / 4;
    const double arc = half2 / 2 * (1 + half2) * BoundMargin;
    // tan^2 p G^2 arc^2 > sinTolerance^2, with tan p's cosine moved across.
    return sinFar * sinFar * bend2 * arc * arc > sinTolerance * sinTolerance * cosFar * cosFar;
}

// Appends the points strictly between a and b that keep every straight
// segment within the angle whose sine is `sinTolerance` of its arc.
void AppendBetween(TArcPoint& a, TArcPoint& b, double sinTolerance, int halvings, TRing& ring) {
    if (halvings == MaxHalvings || !MayStray(a, b, sinTolerance))
        return;
    Place(a);
    Place(b);
    const double x = a.X + b.X, y = a.Y + b.Y, z = a.SinLat + b.SinLat;
    const double equatorial = std::sqrt(x * x + y * y);
    const double norm = std::sqrt(x * x + y * y + z * z);
    if (norm < MinMidpointNorm)
        return;
    // The arc's midpoint, its longitude taken in the turn of the segment's
    // own middle so that the ring stays unwrapped.
    const double scale = 1 / norm;
    TArcPoint middle = {
        {Atan2Double(y, x) / DegreeRadians, Atan2Double(z, equatorial) / DegreeRadians},
        z * scale,
        equatorial * scale,
        x * scale,
        y * scale,
        true};
    const double straightLon = (a.Degrees.Lon + b.Degrees.Lon) / 2;
    middle.Degrees.Lon += FullTurn * std::round((straightLon - middle.Degrees.Lon) / FullTurn);
    AppendBetween(a, middle, sinTolerance, halvings + 1, ring);
    ring.push_back(middle.Degrees);
    AppendBetween(middle, b, sinTolerance, halvings + 1, ring);
}

} // namespace

void DensifyOutline(const TCornersResult& result, double toleranceMetres, TEarthModel earth,
                    TRing& outline) {
    const bool sphere = earth == TEarthModel::Sphere;
    const double h = std::fabs(result.H.value_or(0));
    const double v = std::fabs(result.V.value_or(0));
    const double centerLat = result.CenterLat.value_or(0);
    // At a pole the window's bearings have no north to count from; the
    // outline is that of a center just short of it. GeographicLib's
    // azimuths there already count from the center's meridian.
    const TCornerRing corners =
        sphere && std::fabs(centerLat) == QuarterTurn
            ? PoleCenterCorners(centerLat, result.CenterLon.value_or(0), h, v)
            : OutlineRing(result);
    // The outline must hold its center: no side may stray by as much as the
    // center lies inside it.
    const double tolerance = std::fmin(toleranceMetres, std::fmin(h, v) / 4);
    // A tolerance past a quarter of the globe lets every segment through.
    const double sinTolerance =
        SinCosDouble(std::fmin(tolerance / EarthRadius, QuarterTurn * DegreeRadians)).Sin;
    // Each point within half a turn of the one before, so that a path round
    // a pole shows as a whole turn gained or lost; the corners of any other
    // rectangle keep their longitudes as computed.
    outline.clear();
    outline.push_back(corners.front());
    TArcPoint from = ArcPoint(corners.front());
    for (std::size_t i = 1; i < corners.size(); ++i) {
        TLonLat next = corners[i];
        next.Lon += FullTurn * std::round((outline.back().Lon - next.Lon) / FullTurn);
        if (sphere) {
            TArcPoint to = ArcPoint(next);
            AppendBetween(from, to, sinTolerance, 0, outline);
            from = to;
        } else {
            AppendGeodesicPoints(outline.back(), next, tolerance, outline);
        }
        outline.push_back(next);
    }
    if (std::fabs(outline.back().Lon - outline.front().Lon) > HalfTurn)
        outline = RingAroundPole(outline);
    else
        outline.back() = outline.front();
}
