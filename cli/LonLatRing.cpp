#include "LonLatRing.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double HalfTurn = 180.0;
constexpr double FullTurn = 360.0;
constexpr double MaxExtraBands = 2;
// A closed ring around some area: three corners and the first again.
constexpr std::size_t MinRingPoints = 4;

// Positions of the corners in TCornersResult::Degrees, latitude first.
constexpr std::size_t LT = 0, LD = 2, RT = 4, RD = 6;

TLonLat Corner(const TCornersResult& result, std::size_t at) {
    return {result.Degrees[at + 1], result.Degrees[at]};
}

// Taken about the first point: about the origin, the products of a
// centimetre's ring at longitude 150 are some 10^4 and their sum 10^-14, far
// below what their rounding leaves of it.
double SignedArea(const TRing& ring) {
    const TLonLat origin = ring.front();
    double twice = 0;
    for (std::size_t i = 1; i + 2 < ring.size(); ++i) {
        const double lon = ring[i].Lon - origin.Lon, lat = ring[i].Lat - origin.Lat;
        const double nextLon = ring[i + 1].Lon - origin.Lon, nextLat = ring[i + 1].Lat - origin.Lat;
        twice += lon * nextLat - nextLon * lat;
    }
    return twice / 2;
}

TLonLat Crossing(TLonLat a, TLonLat b, double lon) {
    const double t = (lon - a.Lon) / (b.Lon - a.Lon);
    return {lon, a.Lat + (b.Lat - a.Lat) * t};
}

// One half-plane step of polygon clipping on an open ring: keeps the part
// where keep(lon) holds, with the edge's crossing of `lon` where it leaves or enters.
template <class TKeep>
std::vector<TLonLat> Clip(const std::vector<TLonLat>& points, double lon, TKeep keep) {
    std::vector<TLonLat> kept;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const TLonLat a = points[i];
        const TLonLat b = points[(i + 1) % points.size()];
        if (keep(a.Lon))
            kept.push_back(a);
        if (keep(a.Lon) != keep(b.Lon))
            kept.push_back(Crossing(a, b, lon));
    }
    return kept;
}

TRing Closed(std::vector<TLonLat> points) {
    const auto same = [](TLonLat a, TLonLat b) { return a.Lon == b.Lon && a.Lat == b.Lat; };
    points.erase(std::unique(points.begin(), points.end(), same), points.end());
    while (points.size() > 1 && same(points.front(), points.back()))
        points.pop_back();
    if (!points.empty())
        points.push_back(points.front());
    return points;
}

} // namespace

TCornerRing OutlineRing(const TCornersResult& result) {
    return {Corner(result, LT), Corner(result, LD), Corner(result, RD), Corner(result, RT),
            Corner(result, LT)};
}

double NormalLongitude(double lon) {
    // remainder() is exact, so a longitude already in range is kept bit for
    // bit; most are, and skip its call. At +-180 the quotient's tie goes to
    // the even 0, so those are kept as well.
    return std::fabs(lon) <= HalfTurn ? lon : std::remainder(lon, FullTurn);
}

std::span<const TRing> SplitAtAntimeridian(const TRing& outline, std::vector<TRing>& parts) {
    // Band 0 and counter-clockwise: what the steps below would give back
    // unchanged, the band's shift being by 0.
    const auto [westmost, eastmost] = std::minmax_element(
        outline.begin(), outline.end(), [](TLonLat a, TLonLat b) { return a.Lon < b.Lon; });
    if (westmost->Lon >= -HalfTurn && westmost->Lon < HalfTurn && eastmost->Lon <= HalfTurn &&
        SignedArea(outline) >= 0)
        return {&outline, 1};
    // The rest that stay in one band: their copy reuses the storage of the
    // line before, so that a long run allocates nothing for them.
    parts.resize(1);
    TRing& ring = parts.front();
    ring.assign(outline.begin(), outline.end());
    // Negative extents swap the sides of the rectangle and turn the ring round.
    if (SignedArea(ring) < 0)
        std::reverse(ring.begin(), ring.end());
    const auto [west, east] = std::minmax_element(
        ring.begin(), ring.end(), [](TLonLat a, TLonLat b) { return a.Lon < b.Lon; });
    // Band k holds the longitudes from -180 + 360 k to 180 + 360 k. Each corner
    // lies within half a turn of the center, so a ring reaches three bands at most.
    const double firstBand = std::floor((west->Lon + HalfTurn) / FullTurn);
    const double lastBand = std::clamp(std::ceil((east->Lon + HalfTurn) / FullTurn) - 1, firstBand,
                                       firstBand + MaxExtraBands);
    if (firstBand == lastBand) {
        for (TLonLat& point : ring)
            point.Lon -= firstBand * FullTurn;
        return parts;
    }

    const std::vector<TLonLat> open(ring.begin(), ring.end() - 1);
    parts.clear();
    for (double band = firstBand; band <= lastBand; ++band) {
        const double low = band * FullTurn - HalfTurn;
        const double high = band * FullTurn + HalfTurn;
        std::vector<TLonLat> part = Clip(open, low, [low](double lon) { return lon >= low; });
        part = Clip(part, high, [high](double lon) { return lon <= high; });
        for (TLonLat& point : part)
            point.Lon -= band * FullTurn;
        TRing closed = Closed(std::move(part));
        // A band that the ring only touches adds no area.
        if (closed.size() >= MinRingPoints)
            parts.push_back(std::move(closed));
    }
    return parts;
}

bool IsClosing(const TRing& ring, std::size_t i) {
    return i > 0 && i + 1 == ring.size() && ring[i].Lon == ring.front().Lon &&
           ring[i].Lat == ring.front().Lat;
}

namespace {

constexpr std::string_view WktHead = "POLYGON ((", WktTail = "))", WktSeparator = ", ";

} // namespace

std::size_t WktPolygonRoom(const TRing& ring) {
    return WktHead.size() + RingPointsRoom(ring, WktSeparator) + WktTail.size();
}

char* WriteWktPolygon(char* out, const TRing& ring, TNumberTexts& numbers) {
    std::memcpy(out, WktHead.data(), WktHead.size());
    out += WktHead.size();
    out = WriteRingPoints(out, ring, WktSeparator, [&numbers](char* at, const TLonLat& point) {
        at = numbers.Write(at, point.Lon);
        *at++ = ' ';
        return numbers.Write(at, point.Lat);
    });
    std::memcpy(out, WktTail.data(), WktTail.size());
    return out + WktTail.size();
}

void AppendWktPolygon(std::string& output, const TRing& ring, TNumberTexts& numbers) {
    const std::size_t start = output.size();
    output.resize(start + WktPolygonRoom(ring));
    char* const end = WriteWktPolygon(output.data() + start, ring, numbers);
    output.resize(static_cast<std::size_t>(end - output.data()));
}
