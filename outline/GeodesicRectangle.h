#pragma once
// The rectangle's construction on the WGS 84 ellipsoid: each corner half the
// diagonal from the centre along the geodesic whose azimuth from north is
// atan2(H, V) (north-east), 180 degrees minus it (south-east), 180 plus it
// (south-west) and 360 minus it (north-west). Solved with GeographicLib.

#include "Corners.h"

#include <array>

// LT, LD, RT, RD: north-west, south-west, north-east, south-east, then the
// centre, in degrees; longitudes unrolled from the centre's (no wrapping at
// 180), as the sphere's corners are. The extents in metres: h east-west, v
// north-south.
std::array<TGeoPoint, 5> GeodesicRectangle(TGeoPoint centre, double h, double v);
