#include "GreatCircle.h"

#include "Corners.h"
#include "OutlineError.h"
#include "PoleOutline.h"
#include "Wgs84Corners.h"
#include "DoubleMath.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <tuple>

namespace {

constexpr double DegreeRadians = std::numbers::pi / 180;
constexpr double FullTurn = 360;
constexpr double HalfTurn = 180;
constexpr double QuarterTurn = 90;
// Halving goes on only where a segment may still stray. Near a pole, where a
// straight line in longitude sweeps through half a turn within metres, a
// side is halved until its segments are about as short as the geometric
// mean of the tolerance and its distance from the pole, which is at least
// the tolerance (a side nearer is drawn through the pole): 45 halvings take
// half a great circle to MinToleranceMetres. A side that still strays past
// this many fails its line rather than stray.
constexpr int MaxHalvings = 64;
// Below this the two ends are antipodal and no arc is defined.
constexpr double MinMidpointNorm = 1e-12;
// sin t (2 - sin^2 t), which bounds the bending below, is largest where
// sin^2 t = 2/3.
constexpr double SteepestBendSine2 = 2.0 / 3;
// The bound below holds for arcs up to 2 radians; a longer segment is halved.
constexpr double LongestBoundedLength = 2;
// Covers the rounding of the few operations that form the bound.
constexpr double BoundMargin = 1.001;
constexpr double Unbounded = std::numeric_limits<double>::infinity();
// See DensifyOutline: a quarter of a great circle, in metres.
const double LongestUncheckedDiagonal = QuarterTurn * DegreeRadians * EarthRadius;
// See AppendSide: with a margin over the square root of 2.
constexpr double PoleEndCosines = 2;

// What every side of one outline is held to.
struct TSideLimits {
    double SinTolerance;
    double ToleranceMetres; // for the message of a line that fails
};

// A point more; a line may not cost more than MaxOutlinePoints.
void AddPoint(TRing& ring, TLonLat point, const TSideLimits& limits) {
    if (ring.size() >= MaxOutlinePoints)
        throw TooManyPoints(MaxOutlinePoints, limits.ToleranceMetres);
    ring.push_back(point);
}

// A point of the outline with the sine and cosine of its latitude and,
// once a side through it is halved, the rest of its unit vector.
struct TArcPoint {
    TLonLat Degrees;
    double SinLat;
    double CosLat;
    double X = 0, Y = 0;
    bool Placed = false;
};

// SinCosDouble's bits; the short angles of steps and sides, most of them,
// skip its reduction.
TSinCosDouble SinCos(double x) {
    return std::fabs(x) <= SinCosNearZeroLimit ? SinCosNearZeroDouble(x) : SinCosDouble(x);
}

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

// G(x)^2 for x^2 = sine2.
double Bend2(double sine2) {
    return sine2 * (2 - sine2) * (2 - sine2);
}

// The tail of StrayExcess: tan^2 p G^2 arc^2 against sinTolerance^2, with
// tan p's cosine moved across; divided only where it exceeds, as few
// segments do.
double BoundExcess(double sinFar, double cosFar, double bend2, double longest2,
                   double sinTolerance) {
    const double half2 = longest2 / 4;
    const double arc = half2 / 2 * (1 + half2) * BoundMargin;
    const double bound2 = sinFar * sinFar * bend2 * arc * arc;
    const double limit2 = sinTolerance * sinTolerance * cosFar * cosFar;
    return bound2 > limit2 ? bound2 / limit2 : 0;
}

// How far the straight segment from a to b in longitude and latitude may
// stray from the great circle through a and b: the square of the ratio of a
// bound on that angle's sine to `sinTolerance` where that exceeds 1 and the
// segment may stray further; 0 where the bound shows it cannot; Unbounded
// where no bound is at hand.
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
// square of the segment's length, so cutting meets any tolerance that the
// rounding of the points allows. It is kept squared, without a square root,
// and divided out only where it exceeds: it runs for every segment.
double StrayExcess(const TArcPoint& a, const TArcPoint& b, double sinTolerance) {
    if (sinTolerance >= 1)
        return 0; // no sine exceeds it
    const double dLon = (b.Degrees.Lon - a.Degrees.Lon) * DegreeRadians;
    if (dLon == 0)
        return 0; // along a meridian, itself a great circle, or no segment at all
    const double dLat = (b.Degrees.Lat - a.Degrees.Lat) * DegreeRadians;
    if (dLat == 0) {
        // Along a parallel, as a rectangle's north and south sides run: one
        // latitude throughout, heading east or west (sin t = 1, G = 1).
        const double lon2 = a.CosLat * a.CosLat * dLon * dLon;
        if (!(a.CosLat > 0 && lon2 <= LongestBoundedLength * LongestBoundedLength))
            return Unbounded;
        if (lon2 == 0)
            return 0; // shorter than 10^-150 of a radian
        return BoundExcess(a.SinLat, a.CosLat, 1, lon2, sinTolerance);
    }
    // Within some 10^-8 of a radian of a pole the sines of latitude round to
    // 1 alike, and the wrong end taken for the far one bounds the bend by
    // the flatter end's: the cosines still tell them apart.
    const bool aFar =
        a.CosLat < b.CosLat || (a.CosLat == b.CosLat && std::fabs(a.SinLat) >= std::fabs(b.SinLat));
    const double sinFar = aFar ? a.SinLat : b.SinLat;
    const double cosFar = aFar ? a.CosLat : b.CosLat;
    const double cosNear = (a.SinLat < 0) != (b.SinLat < 0) ? 1 : aFar ? b.CosLat : a.CosLat;
    const double lat2 = dLat * dLat;
    const double farLon2 = cosFar * cosFar * dLon * dLon;
    const double nearLon2 = cosNear * cosNear * dLon * dLon;
    const double longest2 = lat2 + nearLon2;
    if (!(cosFar > 0 && longest2 <= LongestBoundedLength * LongestBoundedLength))
        return Unbounded;
    if (farLon2 == 0)
        return 0; // shorter than 10^-150 of a radian
    // sin^2 t at the far end, at the near end, or 2/3 between them.
    const double sine2 = 3 * farLon2 > 2 * (lat2 + farLon2)     ? farLon2 / (lat2 + farLon2)
                         : 3 * nearLon2 > 2 * (lat2 + nearLon2) ? SteepestBendSine2
                                                                : nearLon2 / longest2;
    return BoundExcess(sinFar, cosFar, Bend2(sine2), longest2, sinTolerance);
}

bool MayStray(const TArcPoint& a, const TArcPoint& b, double sinTolerance) {
    return StrayExcess(a, b, sinTolerance) > 1;
}

// Appends the points strictly between a and b that keep every straight
// segment within the angle whose sine is `sinTolerance` of its arc.
void AppendBetween(TArcPoint& a, TArcPoint& b, const TSideLimits& limits, int halvings,
                   TRing& ring) {
    const double sinTolerance = limits.SinTolerance;
    if (!MayStray(a, b, sinTolerance))
        return;
    if (halvings == MaxHalvings)
        throw TooManyPoints(MaxOutlinePoints, limits.ToleranceMetres);
    Place(a);
    Place(b);
    const double x = a.X + b.X, y = a.Y + b.Y, z = a.SinLat + b.SinLat;
    const double equatorial = std::sqrt(x * x + y * y);
    const double norm = std::sqrt(x * x + y * y + z * z);
    if (norm < MinMidpointNorm)
        throw SidesTooLong();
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
    AppendBetween(a, middle, limits, halvings + 1, ring);
    AddPoint(ring, middle.Degrees, limits);
    AppendBetween(middle, b, limits, halvings + 1, ring);
}

// A side that needs points is cut into equal steps of longitude, as few as
// keep every step within the tolerance: halving would give up to twice as
// many points, each costing a line of output. Along a great circle that is
// no meridian, tan(lat) = tan(lat_a) cos(lon - lon_a) + k sin(lon - lon_a)
// with k = (tan(lat_b) - tan(lat_a) cos(lon_b - lon_a)) / sin(lon_b -
// lon_a), so a point's longitude takes no arctangent and its latitude only
// the short one of its step from the point before (TStepLatitudes). The
// steps' sines and cosines come from the angle-sum formulas, restarted now
// and then so that their rounding cannot pile up.
//
// Cutting by longitude is well-conditioned while the side spans less than a
// quarter turn of longitude away from the poles; other sides are halved
// along the arc as before.
constexpr double LongestEqualStepSide = 90; // degrees of longitude
// Equal steps of longitude are equal steps along the side only where the
// cosine of the latitude changes little along it: near a pole the side's
// arc per degree of longitude shrinks with the square of that cosine, and
// steps fitted to its worst part would crowd the rest.
constexpr double SmallestEqualStepCosine = 1e-3; // of an end's latitude: some 89.94 degrees
constexpr double LargestCosineRatio2 = 2;
// Equal steps serve sides away from the poles: this many take half a great
// circle to 1 mm.
constexpr int MaxEqualSteps = 1 << 16;
constexpr int StepsPerRestart = 32;
// A first count that fell short is raised to the worst step's own estimate,
// which is seldom short again; a side that the estimates do not settle in
// a few tries is halved instead.
constexpr int MaxStepTries = 4;
constexpr double RadianDegrees = 180 / std::numbers::pi;
// Up to this tangent of a step in latitude the arctangent's series to the
// seventh power leaves out less than 2^-59 of it; longer steps take the
// full arctangent.
constexpr double LargestSeriesTangent = 1.0 / 128;

// The count the bound asks for: it shrinks with the fourth power of a
// step's length in its squared form.
int EstimatedSteps(double excess, int steps) {
    const double estimate = std::ceil(steps * std::sqrt(std::sqrt(excess)));
    return estimate < MaxEqualSteps ? static_cast<int>(estimate) : MaxEqualSteps;
}

// A side cut into equal steps of longitude: its ends, the tangents of their
// latitudes, and the sine and cosine of its span in longitude.
struct TStepSide {
    const TArcPoint& A;
    const TArcPoint& B;
    double TanA, TanB;
    TSinCosDouble Span;
};

// The tangents of the latitudes of `steps` equal steps of longitude along a
// side, one point at a time.
class TLongitudeSteps {
public:
    TLongitudeSteps(const TStepSide& side, int steps)
        : m_lon(side.A.Degrees.Lon), m_stepLon((side.B.Degrees.Lon - side.A.Degrees.Lon) / steps),
          m_tanA(side.TanA), m_k((side.TanB - side.TanA * side.Span.Cos) / side.Span.Sin),
          m_step(SinCos(m_stepLon * DegreeRadians)) {}

    double StepRadians() const { return m_stepLon * DegreeRadians; }

    double Longitude(int i) const { return m_lon + i * m_stepLon; }

    // The i-th point's, i from 1, in order.
    double Tangent(int i) {
        if (i % StepsPerRestart == 0) {
            m_along = SinCos(i * m_stepLon * DegreeRadians);
        } else {
            m_along = {m_along.Sin * m_step.Cos + m_along.Cos * m_step.Sin,
                       m_along.Cos * m_step.Cos - m_along.Sin * m_step.Sin};
        }
        return m_tanA * m_along.Cos + m_k * m_along.Sin;
    }

private:
    double m_lon, m_stepLon;
    double m_tanA, m_k;
    TSinCosDouble m_step;
    TSinCosDouble m_along = {0, 1}; // of i steps
};

// The latitudes, in degrees, of a side's points in order, from their
// tangents. Neighbours differ by the angle whose tangent is
// (t - t0) / (1 + t t0), small between close points, where a few terms of
// its series serve: the full arctangent, with its divisions, table and
// quadrants, is left to every StepsPerRestart-th point and to steps too
// long for the series. Its fresh value there keeps the sums' roundings,
// half an ulp of the latitude each, from piling up past some 4e-15 of a
// radian; the tangents' own errors do not add up, as the steps' angles
// telescope.
class TStepLatitudes {
public:
    TStepLatitudes(double lat, double tanLat) : m_lat(lat), m_tan(tanLat) {}

    // The i-th point's, i from 1, in order.
    double Next(int i, double tanLat) {
        const double d = (tanLat - m_tan) / (1 + tanLat * m_tan);
        m_tan = tanLat;
        if (i % StepsPerRestart != 0 && std::fabs(d) <= LargestSeriesTangent) {
            const double z = d * d;
            m_lat += (d + d * z * (-1 / 3.0 + z * (1 / 5.0 + z * (-1 / 7.0)))) * RadianDegrees;
        } else {
            m_lat = Atan2Double(tanLat, 1) * RadianDegrees;
        }
        return m_lat;
    }

private:
    double m_lat, m_tan;
};

// What the side's bound takes from its points: the extremes of their
// latitudes' tangents and of their steps in latitude, in degrees.
struct TStepExtremes {
    double LowestTan, HighestTan;
    double LongestLatStep, ShortestLatStep;
};

// Appends points 1 to `last` of the side's steps, widening `extremes` to
// them where `Track`; returns the last one's tangent.
template <bool Track>
double AppendStepPoints(const TStepSide& side, TLongitudeSteps& points, int last,
                        TStepExtremes& extremes, TRing& ring) {
    TStepLatitudes latitudes(side.A.Degrees.Lat, side.TanA);
    double previousLat = side.A.Degrees.Lat;
    double tanLat = side.TanA;
    for (int i = 1; i <= last; ++i) {
        tanLat = points.Tangent(i);
        const double lat = latitudes.Next(i, tanLat);
        if constexpr (Track) {
            extremes.LowestTan = std::min(extremes.LowestTan, tanLat);
            extremes.HighestTan = std::max(extremes.HighestTan, tanLat);
            const double latStep = std::fabs(lat - previousLat);
            extremes.LongestLatStep = std::max(extremes.LongestLatStep, latStep);
            extremes.ShortestLatStep = std::min(extremes.ShortestLatStep, latStep);
            previousLat = lat;
        }
        ring.push_back({points.Longitude(i), lat});
    }
    return tanLat;
}

// Appends the points strictly between the side's ends for `steps` equal
// steps of longitude. Returns the StrayExcess of one bound for all steps at
// once, from the side's extremes: the steepest tangent of latitude, the
// largest step in latitude, the largest cosine, and the largest factor G^2
// of the bend that the steps' headings allow. It is never below a step's
// own bound, so passing it passes every step; it spares the bound per step,
// which costs more than the point.
double AppendEqualSteps(const TStepSide& side, int steps, double sinTolerance, TRing& ring) {
    constexpr double SteepestBend2 = 32.0 / 27;
    TLongitudeSteps points(side, steps);
    TStepExtremes extremes = {std::min(side.TanA, side.TanB), std::max(side.TanA, side.TanB), 0,
                              Unbounded};
    const std::size_t start = ring.size();
    if (side.A.Degrees.Lat == side.B.Degrees.Lat) {
        // Ends at one latitude, as a rectangle's north and south sides have,
        // make the arc symmetric about its middle meridian, where it comes
        // nearest to the pole, its latitude's slope growing towards the
        // ends: the middle-most point is the steepest, the first step the
        // longest in latitude, the middle one the shortest, and the second
        // half of the points takes the first half's latitudes.
        const double middleTan = AppendStepPoints<false>(side, points, steps / 2, extremes, ring);
        extremes.LowestTan = std::min(extremes.LowestTan, middleTan);
        extremes.HighestTan = std::max(extremes.HighestTan, middleTan);
        extremes.LongestLatStep = std::fabs(ring[start].Lat - side.A.Degrees.Lat);
        extremes.ShortestLatStep = 0;
        for (int i = steps / 2 + 1; i < steps; ++i)
            ring.push_back({points.Longitude(i), ring[start + (steps - i) - 1].Lat});
    } else {
        AppendStepPoints<true>(side, points, steps - 1, extremes, ring);
        const double lastLatStep = std::fabs(side.B.Degrees.Lat - ring.back().Lat);
        extremes.LongestLatStep = std::max(extremes.LongestLatStep, lastLatStep);
        extremes.ShortestLatStep = std::min(extremes.ShortestLatStep, lastLatStep);
    }
    const double lowestTan = extremes.LowestTan, highestTan = extremes.HighestTan;
    const double latStep = extremes.LongestLatStep * DegreeRadians;
    const double shortLatStep = extremes.ShortestLatStep * DegreeRadians;
    const double steepest2 = std::max(lowestTan * lowestTan, highestTan * highestTan);
    // Where the side crosses the equator its nearest cosine is 1.
    const double flattest2 = (lowestTan < 0) != (highestTan < 0)
                                 ? 0
                                 : std::min(lowestTan * lowestTan, highestTan * highestTan);
    const double lonStep2 = points.StepRadians() * points.StepRadians();
    const double lat2 = latStep * latStep;
    const double flatLon2 = lonStep2 / (1 + flattest2);
    const double longest2 = lat2 + flatLon2;
    if (!(longest2 <= LongestBoundedLength * LongestBoundedLength))
        return Unbounded;
    // No step's far end has a smaller cosine than the steepest point, so
    // none heads at a smaller sin^2 t than the first below; no near end has
    // a larger cosine than the flattest point, nor a shorter step in
    // latitude than the shortest, so none heads at a larger sin^2 t than the
    // second. G grows up to sin^2 t = 2/3 and falls past it: beyond 2/3 G at
    // the first bounds every step, as along a side near a parallel, where it
    // is near 1; below it G at the second, as along a side near a meridian.
    const double steepLon2 = lonStep2 / (1 + steepest2);
    const double shortLat2 = shortLatStep * shortLatStep;
    const double bend2 =
        3 * steepLon2 > 2 * (lat2 + steepLon2)       ? Bend2(steepLon2 / (lat2 + steepLon2))
        : 3 * flatLon2 <= 2 * (shortLat2 + flatLon2) ? Bend2(flatLon2 / (shortLat2 + flatLon2))
                                                     : SteepestBend2;
    const double half2 = longest2 / 4;
    const double arc = half2 / 2 * (1 + half2) * BoundMargin;
    const double bound2 = steepest2 * bend2 * arc * arc;
    const double limit2 = sinTolerance * sinTolerance;
    return bound2 > limit2 ? bound2 / limit2 : 0;
}

// The largest StrayExcess of the steps' own bounds, for the points that
// AppendEqualSteps wrote from ring[start]: their tangents again, not their
// arctangents.
double WorstStepExcess(const TStepSide& side, int steps, double sinTolerance, const TRing& ring,
                       std::size_t start) {
    TLongitudeSteps points(side, steps);
    double worst = 0;
    TArcPoint previous = side.A;
    for (int i = 1; i < steps; ++i) {
        const double tanLat = points.Tangent(i);
        const double cosLat = 1 / std::sqrt(1 + tanLat * tanLat);
        const TArcPoint point = {ring[start + i - 1], tanLat * cosLat, cosLat};
        worst = std::max(worst, StrayExcess(previous, point, sinTolerance));
        previous = point;
    }
    return std::max(worst, StrayExcess(previous, side.B, sinTolerance));
}

// Whether the squared cosines of latitude over the two ends and the point
// half way in longitude, where a side that bulges towards a pole comes
// nearest to it, lie within LargestCosineRatio2 of each other. The middle's
// is 4 cos^2(span/2) / (4 cos^2(span/2) + (tan(lat_a) + tan(lat_b))^2),
// compared with its denominator moved across.
bool EvenCosines(const TStepSide& side) {
    const double cosA2 = side.A.CosLat * side.A.CosLat;
    const double cosB2 = side.B.CosLat * side.B.CosLat;
    const double largest2 = std::max(cosA2, cosB2);
    const double halfSpan2 = 2 * (1 + side.Span.Cos); // 4 cos^2(span/2)
    const double tanSum = side.TanA + side.TanB;
    return largest2 <= LargestCosineRatio2 * std::min(cosA2, cosB2) &&
           largest2 * (halfSpan2 + tanSum * tanSum) <= LargestCosineRatio2 * halfSpan2;
}

// Appends the fewest equal steps of longitude that the estimates find
// within the tolerance in a few tries; false, with the ring as it was,
// where they find none.
bool AppendFewestEqualSteps(const TStepSide& side, double excess, double sinTolerance,
                            TRing& ring) {
    const std::size_t start = ring.size();
    int steps = EstimatedSteps(excess, 1);
    for (int tries = 0; tries < MaxStepTries && steps > 1; ++tries) {
        if (!(AppendEqualSteps(side, steps, sinTolerance, ring) > 1))
            return true;
        // The side's bound is the looser: the steps' own may still pass.
        const double worst = WorstStepExcess(side, steps, sinTolerance, ring, start);
        if (!(worst > 1))
            return true;
        ring.resize(start);
        if (steps == MaxEqualSteps || worst == Unbounded)
            break;
        steps = std::max(EstimatedSteps(worst, steps), steps + 1);
        steps = std::min(steps, MaxEqualSteps);
    }
    return false;
}

// Whether the arc from a to b, between its ends, passes a pole so closely
// that its drawing through the pole stays within the tolerance: 1 for the
// north pole, -1 for the south, 0 for neither. The sine of the pole's
// distance from the arc's circle is the polar part of the circle's unit
// normal; the meridians from the ends to the pole stray from the arc by no
// more than that distance, or by the distance over the cosine of an end's
// latitude where that end lies beyond the equator.
int PolePassed(TArcPoint& a, TArcPoint& b, double sinTolerance) {
    Place(a);
    Place(b);
    const double nx = a.Y * b.SinLat - a.SinLat * b.Y;
    const double ny = a.SinLat * b.X - a.X * b.SinLat;
    const double nz = a.X * b.Y - a.Y * b.X;
    const double n2 = nx * nx + ny * ny + nz * nz;
    const double nz2 = nz * nz;
    if (!(n2 > 0) || nz2 > sinTolerance * sinTolerance * n2)
        return 0;
    // The circle's point nearest the north pole, the pole's direction less
    // its part along the normal (scaled by n2); the arc runs from a to b
    // about the normal, so a point p lies on it where (a x p).n and
    // (p x b).n are both positive.
    const double cx = -nz * nx, cy = -nz * ny, cz = n2 - nz2;
    const auto along = [nx, ny, nz](double ux, double uy, double uz, double wx, double wy,
                                    double wz) {
        return (uy * wz - uz * wy) * nx + (uz * wx - ux * wz) * ny + (ux * wy - uy * wx) * nz;
    };
    const double fromA = along(a.X, a.Y, a.SinLat, cx, cy, cz);
    const double toB = along(cx, cy, cz, b.X, b.Y, b.SinLat);
    const int pole = fromA > 0 && toB > 0 ? 1 : fromA < 0 && toB < 0 ? -1 : 0;
    for (const TArcPoint* end : {&a, &b}) {
        if (pole * end->SinLat < 0 &&
            nz2 > sinTolerance * sinTolerance * end->CosLat * end->CosLat * n2)
            return 0;
    }
    return pole;
}

// Appends the arc from a to b drawn through `pole`, and turns b's longitude
// to where it comes up from it. Going round the ring the rectangle lies on
// the left: along the south pole eastward, along the north pole westward,
// half a turn of longitude either way, so that the pole stays outside and
// the polygon touches it along one edge.
void AppendThroughPole(const TArcPoint& a, TArcPoint& b, int pole, const TSideLimits& limits,
                       TRing& ring) {
    const double halfTurn = pole > 0 ? -HalfTurn : HalfTurn;
    const double rest = std::remainder(b.Degrees.Lon - a.Degrees.Lon - halfTurn, FullTurn);
    b.Degrees.Lon = a.Degrees.Lon + halfTurn + rest;
    const double lat = pole * QuarterTurn;
    if (a.Degrees.Lat != lat)
        AddPoint(ring, {a.Degrees.Lon, lat}, limits);
    if (b.Degrees.Lat != lat)
        AddPoint(ring, {b.Degrees.Lon, lat}, limits);
}

// Appends the points strictly between a and b that keep every straight
// segment within the angle whose sine is `sinTolerance` of its arc. A side
// drawn through a pole turns b's longitude (AppendThroughPole).
void AppendSide(TArcPoint& a, TArcPoint& b, const TSideLimits& limits, TRing& ring) {
    const double sinTolerance = limits.SinTolerance;
    const double excess = StrayExcess(a, b, sinTolerance);
    if (!(excess > 1))
        return;
    const double dLon = b.Degrees.Lon - a.Degrees.Lon;
    // An arc that passes a pole within the tolerance swings by more than a
    // quarter turn of longitude unless an end lies within some 1.4 times
    // that distance of the pole: every other side is spared the test.
    if (std::fabs(dLon) > QuarterTurn ||
        std::min(a.CosLat, b.CosLat) <= PoleEndCosines * sinTolerance) {
        if (const int pole = PolePassed(a, b, sinTolerance)) {
            AppendThroughPole(a, b, pole, limits, ring);
            return;
        }
    }
    if (std::fabs(dLon) <= LongestEqualStepSide && a.CosLat >= SmallestEqualStepCosine &&
        b.CosLat >= SmallestEqualStepCosine && excess != Unbounded) {
        const TStepSide side = {a, b, a.SinLat / a.CosLat, b.SinLat / b.CosLat,
                                SinCos(dLon * DegreeRadians)};
        if (EvenCosines(side) && AppendFewestEqualSteps(side, excess, sinTolerance, ring))
            return;
    }
    AppendBetween(a, b, limits, 0, ring);
}

// Whether the rectangle holds the pole beyond its center as well as the
// near one, or passes it within the tolerance, as no polygon in longitude
// and latitude can show. Its side across the center's meridian on the far
// pole's side lies at the arc m from the center, tan m = tan d cos a for the
// half-diagonal d and the bearing a = atan2(H, V) of the corners; beyond a
// quarter circle only where d is.
bool HoldsBothPoles(double centerLat, double h, double v, double tolerance) {
    const double nearest = 2 * (QuarterTurn * DegreeRadians * EarthRadius - tolerance);
    if (h * h + v * v <= nearest * nearest)
        return false;
    const double halfDiagonal = std::sqrt(h * h + v * v) / 2;
    const double farPole = (QuarterTurn + std::fabs(centerLat)) * DegreeRadians * EarthRadius;
    const TSinCosDouble d = SinCosDouble(halfDiagonal / EarthRadius);
    const double cosA = v / (2 * halfDiagonal);
    const double m = Atan2Double(d.Sin * cosA, d.Cos) * EarthRadius;
    return m >= farPole - tolerance;
}

// Whether two corners are one point in doubles of degrees, as the window's
// are for a rectangle of centimetres within centimetres of a pole: its
// polygon would fold onto itself.
bool CornersMeet(const TCornerRing& corners) {
    for (std::size_t i = 0; i + 1 < corners.size(); ++i) {
        for (std::size_t j = i + 1; j + 1 < corners.size(); ++j) {
            // Every corner lies within half a turn of the center.
            const double apart = std::fabs(corners[i].Lon - corners[j].Lon);
            if (corners[i].Lat == corners[j].Lat &&
                (apart == 0 || apart == FullTurn || std::fabs(corners[i].Lat) == QuarterTurn))
                return true;
        }
    }
    return false;
}

// Whether the point, its longitude taken in the ring's own turn, lies inside
// the ring: the crossings of a ray towards the east.
bool RingHolds(const TRing& ring, TLonLat point) {
    double west = ring.front().Lon;
    for (const TLonLat& p : ring)
        west = std::min(west, p.Lon);
    point.Lon -= FullTurn * std::floor((point.Lon - west) / FullTurn);
    bool inside = false;
    for (std::size_t i = 0; i + 1 < ring.size(); ++i) {
        const TLonLat a = ring[i], b = ring[i + 1];
        if ((a.Lat > point.Lat) != (b.Lat > point.Lat) &&
            point.Lon < a.Lon + (point.Lat - a.Lat) / (b.Lat - a.Lat) * (b.Lon - a.Lon))
            inside = !inside;
    }
    return inside;
}

} // namespace

void DensifyOutline(const TCornersResult& result, double toleranceMetres, TEarthModel earth,
                    TRing& outline) {
    const bool sphere = earth == TEarthModel::Sphere;
    const double h = std::fabs(result.H.value_or(0));
    const double v = std::fabs(result.V.value_or(0));
    const double centerLat = result.CenterLat.value_or(0);
    if (h < MinOutlineExtentMetres)
        throw ExtentTooSmall("H", h, MinOutlineExtentMetres);
    if (v < MinOutlineExtentMetres)
        throw ExtentTooSmall("V", v, MinOutlineExtentMetres);
    // At a pole the window's bearings have no north to count from; the
    // outline is that of a center just short of it. GeographicLib's
    // azimuths there already count from the center's meridian.
    const bool onPole = std::fabs(centerLat) == QuarterTurn;
    const TCornerRing corners =
        sphere && onPole ? PoleCenterCorners(centerLat, result.CenterLon.value_or(0), h, v)
                         : OutlineRing(result);
    if (CornersMeet(corners))
        throw CornersTogether();
    // The outline must hold its center: no side may stray by as much as the
    // center lies inside it.
    const double tolerance = std::min(toleranceMetres, std::min(h, v) / 4);
    if (sphere && HoldsBothPoles(centerLat, h, v, tolerance))
        throw BothPoles();
    // A tolerance past a quarter of the globe lets every segment through.
    const TSideLimits limits = {
        SinCos(std::min(tolerance / EarthRadius, QuarterTurn * DegreeRadians)).Sin, tolerance};
    // Each point within half a turn of the one before, so that a path round
    // a pole shows as a whole turn gained or lost; the corners of any other
    // rectangle keep their longitudes as computed.
    outline.clear();
    outline.push_back(corners.front());
    std::array<TArcPoint, std::tuple_size_v<TCornerRing>> ends;
    ends[0] = ArcPoint(corners.front());
    for (std::size_t i = 1; i < corners.size(); ++i) {
        TLonLat next = corners[i];
        // Within half a turn, as nearly always, round() would give a zero of
        // the quotient's sign, which the product gives for less.
        const double turns = (outline.back().Lon - next.Lon) / FullTurn;
        next.Lon += FullTurn * (std::fabs(turns) < 0.5 ? turns * 0 : std::round(turns));
        if (sphere) {
            // The north corners share a latitude, as do the south ones, and
            // the ring ends where it starts: two sines and cosines serve all
            // five points.
            const TArcPoint& before = ends[i - 1];
            TArcPoint& to = ends[i];
            if (next.Lat == ends[0].Degrees.Lat)
                to = {next, ends[0].SinLat, ends[0].CosLat};
            else if (next.Lat == before.Degrees.Lat)
                to = {next, before.SinLat, before.CosLat};
            else
                to = ArcPoint(next);
            AppendSide(ends[i - 1], to, limits, outline);
            next = to.Degrees;
        } else {
            AppendGeodesicPoints(outline.back(), next, tolerance, outline);
        }
        AddPoint(outline, next, limits);
    }
    if (std::fabs(outline.back().Lon - outline.front().Lon) > HalfTurn)
        outline = RingAroundPole(outline);
    else
        outline.back() = outline.front();
    // Corners nearly antipodal to one another have a shorter way between
    // them than the rectangle's side. Sides up to a quarter of a great circle
    // long, as nearly all are, are far from that and spared the test.
    if (!onPole && h * h + v * v > LongestUncheckedDiagonal * LongestUncheckedDiagonal &&
        !RingHolds(outline, {result.CenterLon.value_or(0), centerLat}))
        throw SidesTooLong();
}
