#pragma once
// The corner values a line's output must carry, straight from the geodesy code:
// the values the window's texts are formatted from.

#include <array>
#include <string>

struct TPoint {
    double Lon;
    double Lat;
};

// North-west, south-west, south-east, north-east, from decimal center texts.
std::array<TPoint, 4> ExpectedCorners(const std::string& lat, const std::string& lon, double h,
                                      double v);
