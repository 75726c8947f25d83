/*
 * Fixes one worked example as shared constants: the same eight corner texts with a point and with
 * a comma, and the closed ring of decimal degrees they convert to.
 */
#pragma once
// One known calculation: center 55.75, 37.62 with extents 200 and 200, as the
// Calculate command writes its corners under either decimal separator.

#include "KmlDocument.h"

#include <string>

// Each literal is split after \xB0 because a hex escape would otherwise swallow the digits that
// follow.
inline const TCornerTexts MoscowCorners{
    .LTLat = "N55\xB0" "45'3.24\"",
    .LTLon = "E37\xB0" "37'6.25\"",
    .LDLat = "N55\xB0" "44'56.76\"",
    .LDLon = "E37\xB0" "37'6.25\"",
    .RTLat = "N55\xB0" "45'3.24\"",
    .RTLon = "E37\xB0" "37'17.75\"",
    .RDLat = "N55\xB0" "44'56.76\"",
    .RDLon = "E37\xB0" "37'17.75\"",
};

inline const TCornerTexts MoscowCornersComma{
    .LTLat = "N55\xB0" "45'3,24\"",
    .LTLon = "E37\xB0" "37'6,25\"",
    .LDLat = "N55\xB0" "44'56,76\"",
    .LDLon = "E37\xB0" "37'6,25\"",
    .RTLat = "N55\xB0" "45'3,24\"",
    .RTLon = "E37\xB0" "37'17,75\"",
    .RDLat = "N55\xB0" "44'56,76\"",
    .RDLon = "E37\xB0" "37'17,75\"",
};

// Runs LT, LD, RD, RT and back to LT, longitude first: 37 + 37/60 + 6.25/3600 gives 37.61840278.
inline const std::string MoscowRing = "37.61840278,55.75090000,0 37.61840278,55.74910000,0 "
                                      "37.62159722,55.74910000,0 37.62159722,55.75090000,0 "
                                      "37.61840278,55.75090000,0";
