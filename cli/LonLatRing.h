#pragma once
// The outline of a computed rectangle as a ring of longitude, latitude points.

#include "CornersLine.h"
#include "NumberTexts.h"
#include "ShortestText.h"

#include <array>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Closed: the first point is repeated at the end.
using TRing = std::vector<TLonLat>;

// The four corners and the first again.
using TCornerRing = std::array<TLonLat, 5>;

// The window's ring order: north-west, south-west, south-east, north-east,
// north-west, longitudes as computed. Needs all eight corner degrees.
TCornerRing OutlineRing(const TCornersResult& result);

// The same longitude in -180..180: 190 -> -170, 180 stays 180, -180 stays -180.
double NormalLongitude(double lon);

// The ring as polygons inside -180..180 that run counter-clockwise: one where
// the ring stays inside one 360-degree band, else one per band it reaches,
// cut along the antimeridian. Together they hold every corner of the ring.
// A ring already inside -180..180 and counter-clockwise, as most are, is
// its own polygon and is not copied; the others are written into `parts`,
// whose storage is reused from line to line. Either way the polygons are
// returned, valid until `ring` or `parts` change.
std::span<const TRing> SplitAtAntimeridian(const TRing& ring, std::vector<TRing>& parts);

// Whether ring[i] is the last point and the same as the first: the one a
// writer may copy the first point's text for.
bool IsClosing(const TRing& ring, std::size_t i);

// The most one point's text takes: two numbers and a few characters around them.
constexpr std::size_t MaxPointChars = 2 * LongestShortestText + 8;
// A number's writer stores past its text's end; the last point's may reach
// this far past its room.
constexpr std::size_t PointOverrun = MaxShortestChars - LongestShortestText + 8;

// The ring's points, `separator` between them, each written by
// `writePoint(out, point)` (at most MaxPointChars, returning the end), into
// `out`, which must hold RingPointsRoom; returns the end. The closing point
// repeats the first one's text rather than format the same two numbers again.
template <class TWritePoint>
char* WriteRingPoints(char* out, const TRing& ring, std::string_view separator,
                      TWritePoint&& writePoint) {
    const char* first = out;
    std::size_t firstLength = 0;
    for (std::size_t i = 0; i < ring.size(); ++i) {
        if (i > 0) {
            std::memcpy(out, separator.data(), separator.size());
            out += separator.size();
        }
        if (IsClosing(ring, i)) {
            std::memcpy(out, first, firstLength);
            out += firstLength;
            continue;
        }
        char* const pointStart = out;
        out = writePoint(out, ring[i]);
        if (i == 0)
            firstLength = static_cast<std::size_t>(out - pointStart);
    }
    return out;
}

inline std::size_t RingPointsRoom(const TRing& ring, std::string_view separator) {
    return ring.size() * (MaxPointChars + separator.size()) + PointOverrun;
}

// The same appended, written in place into room made once and trimmed
// after: a point costs no appends of its own.
template <class TWritePoint>
void AppendRingPoints(std::string& output, const TRing& ring, std::string_view separator,
                      TWritePoint&& writePoint) {
    const std::size_t start = output.size();
    output.resize(start + RingPointsRoom(ring, separator));
    char* const end = WriteRingPoints(output.data() + start, ring, separator,
                                      std::forward<TWritePoint>(writePoint));
    output.resize(static_cast<std::size_t>(end - output.data()));
}

// "POLYGON ((lon lat, lon lat, ...))" with shortest numbers, through
// `numbers`, which keeps those written before.
void AppendWktPolygon(std::string& output, const TRing& ring, TNumberTexts& numbers);

// The same into `out`, which must hold WktPolygonRoom; returns the end.
char* WriteWktPolygon(char* out, const TRing& ring, TNumberTexts& numbers);
std::size_t WktPolygonRoom(const TRing& ring);
