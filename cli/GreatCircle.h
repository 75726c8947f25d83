#pragma once
// The rectangle's sides as they lie on the sphere: great-circle arcs between
// adjacent corners, drawn in longitude and latitude with as many points as
// keep the straight segments between them near the arc.

#include "LonLatRing.h"

// The closed outline (north-west, south-west, south-east, north-east,
// north-west, as OutlineRing) with each side densified to `toleranceMetres`:
// along great-circle arcs on the sphere, so that every straight segment in
// longitude and latitude stays within the tolerance of its arc (a side
// short enough gets no points), along geodesics on WGS84. One that holds a
// pole is closed along it (RingAroundPole). Written into `outline`, whose
// storage is reused from line to line.
void DensifyOutline(const TCornersResult& result, double toleranceMetres, TEarthModel earth,
                    TRing& outline);
