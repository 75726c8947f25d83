#pragma once
// A center coordinate as the corner tool's input gives it.

#include <string>
#include <string_view>

// True when `field` is a DMS text rather than decimal degrees: it holds a
// degree, minute or second mark (the degree mark in UTF-8).
bool IsDMSCenterText(std::string_view field);

// The hemisphere letters of one axis: N and S for a latitude, E and W for a
// longitude.
struct TCenterAxis {
    char Positive;
    char Negative;
    std::string_view Name; // "latitude", "longitude"
};
constexpr TCenterAxis LatitudeAxis = {'N', 'S', "latitude"};
constexpr TCenterAxis LongitudeAxis = {'E', 'W', "longitude"};

// The decimal-degree text the window's decimal field holds after `field` is
// typed into the DMS text field of `axis`: the marks cut it into degrees,
// minutes and seconds in any order, the positive letter is dropped from the
// degrees, and the sum is written with 8 decimals.
// "N55\xC2\xB0" "45'20.5\"" -> "55.75569444". Throws EConvertError quoting
// the part that is not a number, as the window does: "N55x'1\"" -> "'55x'1".
//
// Beyond the window, the hemisphere may also be a letter after the last of
// three marks, and a southern or western letter may stand first; either
// negates the whole angle: "33\xC2\xB0" "52'7.68\"S" and "S33\xC2\xB0" "52'7.68\""
// -> "-33.86880000". Throws ECornersInput, quoting the field, for a letter of
// the other axis first or last ("E33\xC2\xB0" "52'7.68\"" as a latitude), for
// any other text after the third mark ("55\xC2\xB0" "45'20.5\"xyz"), and for
// a letter at both ends.
std::string DMSCenterToDecimal(std::string_view field, const TCenterAxis& axis,
                               char decimalSeparator);
