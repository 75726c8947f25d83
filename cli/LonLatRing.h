#pragma once
// The outline of a computed rectangle as a ring of longitude, latitude points.

#include "CornersLine.h"
#include "NumberTexts.h"

#include <array>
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
std::vector<TRing> SplitAtAntimeridian(TRing ring);

// Shortest text that reads back as the same double, with ".": 55.75 -> "55.75".
void AppendShortest(std::string& output, double value);

// Whether ring[i] is the last point and the same as the first: the one a
// writer may copy the first point's text for.
bool IsClosing(const TRing& ring, std::size_t i);

// "POLYGON ((lon lat, lon lat, ...))" with shortest numbers, through
// `numbers` where the line has written some of them before.
void AppendWktPolygon(std::string& output, const TRing& ring, TNumberTexts* numbers = nullptr);
