#pragma once
// The KML document the Save command writes: its numbers, outline, name and lines.
// Texts are bytes of the window's 8-bit code page unless said otherwise.

#include "KmlParts.h"

#include <string>
#include <string_view>
#include <vector>

// The first decimal separator replaced by ".": ("55,7512", ',') -> "55.7512".
std::string ToKmlNumber(std::string_view text, char decimalSeparator);

// A corner text read back and rewritten with 8 decimals and ".":
// "N37\xB0" "30'0.00\"" -> "37.50000000". EConvertError propagates.
std::string CornerKmlNumber(std::string_view cornerText, char decimalSeparator);

struct TCornerTexts {
    std::string LTLat, LTLon, LDLat, LDLon, RTLat, RTLon, RDLat, RDLon;
};

// "LTLon,LTLat,0 LDLon,LDLat,0 RDLon,RDLat,0 RTLon,RTLat,0 LTLon,LTLat,0",
// converting LTLon, LTLat, LDLon, LDLat, RDLon, RDLat, RTLon, RTLat, LTLon, LTLat in that order.
std::string BuildOutlineRing(const TCornerTexts& corners, char decimalSeparator);

struct TKmlTarget {
    std::string Name; // placemark name: file-name part with its first ".kml" removed
    std::string Path; // folder part + Name + ".kml"
};

// Splits where the system's file name begins (FileNames.h): "/maps/my.kmlx" ->
// name "myx", path "/maps/myx.kml". Works on the path's own bytes, whatever
// their encoding. On Windows the name is first cut as the system stores it and
// ".kml" found in any case: "C:\\maps\\area.KML." -> name "area", path
// "C:\\maps\\area.KML".
TKmlTarget SplitKmlTarget(std::string_view chosenPath);

// The eight lines; name and center texts escaped so that the document is
// well-formed XML whatever they hold.
std::vector<std::string> BuildKmlLines(std::string_view name, std::string_view lonText,
                                       std::string_view latText, std::string_view ring);
