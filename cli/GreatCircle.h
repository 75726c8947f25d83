#pragma once
// The rectangle's sides as they lie on the sphere: great-circle arcs between
// adjacent corners, drawn in longitude and latitude with as many points as
// keep the straight segments between them near the arc.

#include "LonLatRing.h"

// Appends the points strictly between `from` and `to` (degrees, longitudes
// unwrapped as the corners give them) that keep every straight segment in
// longitude and latitude within `toleranceMetres` of the great-circle arc
// from `from` to `to` on the sphere of EarthRadius. A side short enough to
// stay within the tolerance gets none.
void AppendArcPoints(TLonLat from, TLonLat to, double toleranceMetres, TRing& ring);

// The closed outline (north-west, south-west, south-east, north-east,
// north-west, as OutlineRing) with each side densified to `toleranceMetres`:
// along great-circle arcs on the sphere, along geodesics on WGS84. One that
// holds a pole is closed along it (RingAroundPole).
TRing DensifiedOutline(const TCornersResult& result, double toleranceMetres, TEarthModel earth);
