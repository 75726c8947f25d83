#pragma once
// Angle units in degrees and the one rule for bringing a longitude into range,
// defined once for every library that works in degrees.

#include <cmath>
#include <numbers>

constexpr double QuarterTurn = 90;
constexpr double HalfTurn = 180;
constexpr double FullTurn = 360;
constexpr double DegreesPerRadian = HalfTurn / std::numbers::pi;

// The same longitude in [-180, 180): 180 and -180 are one meridian, given as
// -180 so that a zone or a sheet is found the same way from either side.
inline double NormalizedLongitude(double lon) {
    const double r = std::remainder(lon, FullTurn);
    return r >= HalfTurn ? r - FullTurn : r;
}
