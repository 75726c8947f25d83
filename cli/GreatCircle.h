#pragma once
// The rectangle's sides as they lie on the sphere: great-circle arcs between
// adjacent corners, drawn in longitude and latitude with as many points as
// keep the straight segments between them near the arc.

#include "LonLatRing.h"

#include <cstddef>

// The finest tolerance, in metres: some 300 times the spacing of doubles
// of degrees at longitude 180 (3 nm), so that rounding the points cannot
// undo what a tolerance asks. A quarter of the shorter extent serves as the
// tolerance where it is smaller, so no outline is drawn of a rectangle
// shorter than four times this.
constexpr double MinToleranceMetres = 1e-6;
constexpr double MinOutlineExtentMetres = 4 * MinToleranceMetres;
// What one line may cost: a million points take some 40 MB of text. The
// default tolerance never needs a tenth of them.
constexpr std::size_t MaxOutlinePoints = 1000000;

// The closed outline (north-west, south-west, south-east, north-east,
// north-west, as OutlineRing) with each side densified to `toleranceMetres`:
// along great-circle arcs on the sphere, so that every straight segment in
// longitude and latitude stays within the tolerance of its arc (a side
// short enough gets no points), along geodesics on WGS84. One that holds a
// pole is closed along it (RingAroundPole); a side that passes a pole within
// the tolerance is drawn through it: down its meridian, along the pole and
// up the other. Written into `outline`, whose storage is reused from line to
// line. Throws EOutlineError for an extent below MinOutlineExtentMetres, for
// an outline that needs more than MaxOutlinePoints, for a rectangle that
// holds both poles, and for sides so long that the outline would not hold
// the center.
void DensifyOutline(const TCornersResult& result, double toleranceMetres, TEarthModel earth,
                    TRing& outline);
