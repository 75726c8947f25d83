#pragma once
// One known calculation: center 55.75, 37.62 with extents 200 and 200, as the
// Calculate command writes its corners under either decimal separator.

#include "KmlDocument.h"

#include <string>

// Byte strings split at the degree mark keep one text a line.
// clang-format off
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

inline const std::string MoscowRing = "37.61840278,55.75090000,0 37.61840278,55.74910000,0 "
                                      "37.62159722,55.74910000,0 37.62159722,55.75090000,0 "
                                      "37.61840278,55.75090000,0";

// The bytes of the file saved as ".../area" for center 55.75, 37.62.
inline const std::string MoscowFile =
    "\xEF\xBB\xBF" // UTF-8 byte-order mark
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
    "<kml xmlns=\"http://www.opengis.net/kml/2.2\"><Document><name>SelRect</name>\r\n"
    "<Style id=\"poly\"><LineStyle><color>f0ffed42</color></LineStyle>\r\n"
    "</Style>\r\n"
    "<styleUrl>#poly</styleUrl><Placemark><name>area</name><Point><coordinates>"
    "37.62,55.75,0</coordinates></Point></Placemark>\r\n"
    "<Placemark><LineString><tessellate>1</tessellate>\r\n"
    "<coordinates>37.61840278,55.75090000,0 37.61840278,55.74910000,0 "
    "37.62159722,55.74910000,0 37.62159722,55.75090000,0 "
    "37.61840278,55.75090000,0</coordinates></LineString>\r\n"
    "</Placemark></Document></kml>\r\n";
// clang-format on
