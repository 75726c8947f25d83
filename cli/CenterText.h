#pragma once
// A center coordinate as the corner tool's input gives it.

#include <string>
#include <string_view>

// True when `field` is a DMS text rather than decimal degrees: it holds a
// degree, minute or second mark (the degree mark in UTF-8; the prime U+2032
// and double prime U+2033 count as minute and second marks).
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

// The decimal-degree text, with 8 decimals, that the window's decimal field
// would hold for the angle `field` says. Three parts are cut by the marks as
// the window's DMS text field cuts them (the marks are separators in any
// order, the last may be left off, the positive letter is dropped from the
// degrees): "N55\xC2\xB0" "45'20.5\"" -> "55.75569444". Beyond the window:
// - degrees alone or degrees and minutes, their marks in that order, the
//   last mark again optional: "55\xC2\xB0", "55\xC2\xB0" "45.5'", "55\xC2\xB0" "45";
// - a hemisphere letter of either case first or last; a southern or western
//   one negates the whole angle: "s33\xC2\xB0" "52'7.68\"", "33\xC2\xB0" "52'7.68\"S";
// - a minus on the first part, or on the first part that is not zero,
//   negates the whole angle; the parts after it carry no sign or a minus
//   each: "-33\xC2\xB0" "52'7.68\"" and "N-33\xC2\xB0" "-52'-7.68\"" -> "-33.86880000";
// - the minutes must be below 60 and the seconds at most 60 (the corner
//   texts round seconds up to 60.00).
// Throws EConvertError quoting the part that is not a number, as the window
// does ("N55x'1\"" -> "'55x'..."), and ECornersInput quoting the field for
// signs that disagree ("-33\xC2\xB0" "52'-7.68\""), a minus with S or W, a
// letter of the other axis, letters at both ends, text after the third mark,
// marks out of order in a text of fewer than three parts ("45'55\xC2\xB0"),
// minutes or seconds out of range, and a sum beyond the number range.
std::string DMSCenterToDecimal(std::string_view field, const TCenterAxis& axis,
                               char decimalSeparator);
