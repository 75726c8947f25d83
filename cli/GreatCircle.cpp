#include "GreatCircle.h"

#include "Corners.h"
#include "PoleOutline.h"
#include "Wgs84Corners.h"
#include "DoubleMath.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

constexpr double DegreeRadians = std::numbers::pi / 180;
constexpr double FullTurn = 360;
constexpr double HalfTurn = 180;
constexpr double QuarterTurn = 90;
// Halving goes on only where a segment may still stray. Near a pole, where a
// straight line in longitude sweeps through half a turn within metres, a
// side is halved until its segments are about as short as its distance from
// the pole: 32 halvings take half a great circle below 5 mm, a few points
// more per side for each. Only a side right through a pole, where longitude
// means nothing, would go on.
constexpr int MaxHalvings = 32;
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
        return 0; // along a meridian, itself a great circle, or no segment at all
    if (!(cosFar > 0 && longest2 <= LongestBoundedLength * LongestBoundedLength))
        return Unbounded;
    if (farLon2 == 0)
        return 0; // shorter than 10^-150 of a radian
    // sin^2 t at the far end, at the near end, or 2/3 between them.
    const double sine2 = 3 * farLon2 > 2 * (lat2 + farLon2)     ? farLon2 / (lat2 + farLon2)
                         : 3 * nearLon2 > 2 * (lat2 + nearLon2) ? SteepestBendSine2
                                                                : nearLon2 / longest2;
    const double bend2 = sine2 * (2 - sine2) * (2 - sine2);
    const double half2 = longest2 / 4;
    const double arc = half2 / 2 * (1 + half2) * BoundMargin;
    // tan^2 p G^2 arc^2 against sinTolerance^2, with tan p's cosine moved
    // across; divided only where it exceeds, as few segments do.
    const double bound2 = sinFar * sinFar * bend2 * arc * arc;
    const double limit2 = sinTolerance * sinTolerance * cosFar * cosFar;
    return bound2 > limit2 ? bound2 / limit2 : 0;
}

bool MayStray(const TArcPoint& a, const TArcPoint& b, double sinTolerance) {
    return StrayExcess(a, b, sinTolerance) > 1;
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

// A side that needs points is cut into equal steps of longitude, as few as
// keep every step within the tolerance: halving would give up to twice as
// many points, each costing a line of output. Along a great circle that is
// no meridian, tan(lat) = (tan(lat_a) sin(lon_b - lon) + tan(lat_b)
// sin(lon - lon_a)) / sin(lon_b - lon_a), so each point takes one arctangent,
// its longitude none. The steps' sines come from the angle-sum formulas,
// restarted now and then so that their rounding cannot pile up.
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

// The count the bound asks for: it shrinks with the fourth power of a
// step's length in its squared form.
int EstimatedSteps(double excess, int steps) {
    const double estimate = std::ceil(steps * std::sqrt(std::sqrt(excess)));
    return estimate < MaxEqualSteps ? static_cast<int>(estimate) : MaxEqualSteps;
}

// The points of `steps` equal steps of longitude from a to b, one at a time.
class TLongitudeSteps {
public:
    TLongitudeSteps(const TArcPoint& a, const TArcPoint& b, TSinCosDouble side, int steps)
        : m_lon(a.Degrees.Lon), m_stepLon((b.Degrees.Lon - a.Degrees.Lon) / steps),
          m_tanA(a.SinLat / a.CosLat), m_tanB(b.SinLat / b.CosLat), m_side(side),
          m_step(SinCosDouble(m_stepLon * DegreeRadians)) {}

    double StepRadians() const { return m_stepLon * DegreeRadians; }

    // The i-th point, i from 1, in order; its latitude's tangent in `tanLat`.
    TLonLat Next(int i, double& tanLat) {
        if (i % StepsPerRestart == 0) {
            m_along = SinCosDouble(i * m_stepLon * DegreeRadians);
        } else {
            m_along = {m_along.Sin * m_step.Cos + m_along.Cos * m_step.Sin,
                       m_along.Cos * m_step.Cos - m_along.Sin * m_step.Sin};
        }
        // sin(lon_b - lon) = sin(side - i steps).
        const double toB = m_side.Sin * m_along.Cos - m_side.Cos * m_along.Sin;
        tanLat = (m_tanA * toB + m_tanB * m_along.Sin) / m_side.Sin;
        return {m_lon + i * m_stepLon, Atan2Double(tanLat, 1) / DegreeRadians};
    }

private:
    double m_lon, m_stepLon, m_tanA, m_tanB;
    TSinCosDouble m_side, m_step;
    TSinCosDouble m_along = {0, 1}; // of i steps
};

// Appends the points strictly between a and b for `steps` equal steps of
// longitude; returns the largest StrayExcess of the steps.
double AppendEqualSteps(const TArcPoint& a, const TArcPoint& b, TSinCosDouble side, int steps,
                        double sinTolerance, TRing& ring) {
    TLongitudeSteps points(a, b, side, steps);
    double worst = 0;
    TArcPoint previous = a;
    for (int i = 1; i < steps; ++i) {
        double tanLat = 0;
        const TLonLat degrees = points.Next(i, tanLat);
        const double cosLat = 1 / std::sqrt(1 + tanLat * tanLat);
        const TArcPoint point = {degrees, tanLat * cosLat, cosLat};
        worst = std::fmax(worst, StrayExcess(previous, point, sinTolerance));
        ring.push_back(point.Degrees);
        previous = point;
    }
    return std::fmax(worst, StrayExcess(previous, b, sinTolerance));
}

// The same points with one bound for all steps at once, from the side's
// extremes: the steepest tangent of latitude, the largest step in latitude,
// the largest cosine, and the bend's largest factor G^2 = 32/27. It is never
// below a step's own bound, so passing it passes every step; it spares the
// bound per step, which costs as much as the point. Returns its StrayExcess.
double AppendEqualStepsBounded(const TArcPoint& a, const TArcPoint& b, TSinCosDouble side,
                               int steps, double sinTolerance, TRing& ring) {
    constexpr double SteepestBend2 = 32.0 / 27;
    TLongitudeSteps points(a, b, side, steps);
    const double tanA = a.SinLat / a.CosLat, tanB = b.SinLat / b.CosLat;
    double lowestTan = std::fmin(tanA, tanB), highestTan = std::fmax(tanA, tanB);
    double previousLat = a.Degrees.Lat;
    double latStep = 0; // degrees
    for (int i = 1; i < steps; ++i) {
        double tanLat = 0;
        const TLonLat point = points.Next(i, tanLat);
        lowestTan = std::fmin(lowestTan, tanLat);
        highestTan = std::fmax(highestTan, tanLat);
        latStep = std::fmax(latStep, std::fabs(point.Lat - previousLat));
        previousLat = point.Lat;
        ring.push_back(point);
    }
    latStep = std::fmax(latStep, std::fabs(b.Degrees.Lat - previousLat)) * DegreeRadians;
    const double steepest2 = std::fmax(lowestTan * lowestTan, highestTan * highestTan);
    // Where the side crosses the equator its nearest cosine is 1.
    const double flattest2 = (lowestTan < 0) != (highestTan < 0)
                                 ? 0
                                 : std::fmin(lowestTan * lowestTan, highestTan * highestTan);
    const double lonStep = points.StepRadians();
    const double longest2 = latStep * latStep + lonStep * lonStep / (1 + flattest2);
    if (!(longest2 <= LongestBoundedLength * LongestBoundedLength))
        return Unbounded;
    const double half2 = longest2 / 4;
    const double arc = half2 / 2 * (1 + half2) * BoundMargin;
    const double bound2 = steepest2 * SteepestBend2 * arc * arc;
    const double limit2 = sinTolerance * sinTolerance;
    return bound2 > limit2 ? bound2 / limit2 : 0;
}

// Over the two ends and the point half way in longitude, where a side that
// bulges towards a pole comes nearest to it.
double CosineRatio2(const TArcPoint& a, const TArcPoint& b, TSinCosDouble side) {
    const double tanMiddle =
        (a.SinLat / a.CosLat + b.SinLat / b.CosLat) / (2 * std::sqrt((1 + side.Cos) / 2));
    const double cosMiddle = 1 / std::sqrt(1 + tanMiddle * tanMiddle);
    const double ratio =
        std::fmax(a.CosLat, b.CosLat) / std::fmin(cosMiddle, std::fmin(a.CosLat, b.CosLat));
    return ratio * ratio;
}

// Appends the points strictly between a and b that keep every straight
// segment within the angle whose sine is `sinTolerance` of its arc.
void AppendSide(TArcPoint& a, TArcPoint& b, double sinTolerance, TRing& ring) {
    const double excess = StrayExcess(a, b, sinTolerance);
    if (!(excess > 1))
        return;
    const double dLon = b.Degrees.Lon - a.Degrees.Lon;
    const bool byLongitude = std::fabs(dLon) <= LongestEqualStepSide &&
                             a.CosLat >= SmallestEqualStepCosine &&
                             b.CosLat >= SmallestEqualStepCosine && excess != Unbounded;
    const TSinCosDouble side =
        byLongitude ? SinCosDouble(dLon * DegreeRadians) : TSinCosDouble{0, 1};
    if (byLongitude && CosineRatio2(a, b, side) <= LargestCosineRatio2) {
        const std::size_t sideStart = ring.size();
        int steps = EstimatedSteps(excess, 1);
        for (int tries = 0; tries < MaxStepTries && steps > 1; ++tries) {
            if (!(AppendEqualStepsBounded(a, b, side, steps, sinTolerance, ring) > 1))
                return;
            ring.resize(sideStart);
            // The side's bound is the looser: the steps' own may still pass.
            const double worst = AppendEqualSteps(a, b, side, steps, sinTolerance, ring);
            if (!(worst > 1))
                return;
            ring.resize(sideStart);
            if (steps == MaxEqualSteps || worst == Unbounded)
                break;
            steps = std::max(EstimatedSteps(worst, steps), steps + 1);
            steps = std::min(steps, MaxEqualSteps);
        }
    }
    AppendBetween(a, b, sinTolerance, 0, ring);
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
    // The north corners share a latitude, as do the south ones, and the ring
    // ends where it starts: two sines and cosines serve all five points.
    std::array<TArcPoint, 2> known = {from, from};
    for (std::size_t i = 1; i < corners.size(); ++i) {
        TLonLat next = corners[i];
        next.Lon += FullTurn * std::round((outline.back().Lon - next.Lon) / FullTurn);
        if (sphere) {
            TArcPoint to;
            if (next.Lat == known[0].Degrees.Lat || next.Lat == known[1].Degrees.Lat) {
                to = next.Lat == known[0].Degrees.Lat ? known[0] : known[1];
                to.Degrees = next;
                to.Placed = false;
            } else {
                to = ArcPoint(next);
                known[1] = to;
            }
            AppendSide(from, to, sinTolerance, outline);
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
