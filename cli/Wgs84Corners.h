#pragma once
// The rectangle's construction on the WGS84 ellipsoid: each corner half the
// diagonal from the center along the geodesic whose azimuth from north is
// atan2(H, V) (north-east), 180 degrees minus it (south-east), 180 plus it
// (south-west) and 360 minus it (north-west). Solved with GeographicLib.

#include "LonLatRing.h"

#include <array>

// The corners in the order the Calculate command writes them (LT, LD, RT, RD)
// in degrees, longitudes unrolled from the center's as on the sphere (no
// wrapping at 180). The center in degrees, the extents in metres.
std::array<TLonLat, 4> Wgs84Corners(double lat, double lon, double h, double v);

// Appends the points strictly between `from` and `to` that keep every
// straight segment in longitude and latitude within `toleranceMetres` of the
// geodesic from `from` to `to`; longitudes continue from `from`'s. Throws
// EOutlineError where the ring would grow past MaxOutlinePoints.
void AppendGeodesicPoints(TLonLat from, TLonLat to, double toleranceMetres, TRing& ring);
