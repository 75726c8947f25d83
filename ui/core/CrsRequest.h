#pragma once
// What the window hands the coordinate-systems dialog: the rectangle as the
// Calculate command would read it now, or why it cannot be read.

#include "Corners.h"

#include <string>

struct TCrsRequest {
    bool Valid = false;
    TGeoPoint Centre{};
    double H = 0;                // east-west extent, metres
    double V = 0;                // north-south extent, metres
    std::string Problem;         // UTF-8, when not valid
    char DecimalSeparator = '.'; // the window's, for the numbers shown
};
