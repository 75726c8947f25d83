#pragma once
// A center coordinate as the corner tool's input gives it.

#include <string>
#include <string_view>

// True when `field` is a DMS text rather than decimal degrees: it holds a
// degree, minute or second mark (the degree mark in UTF-8).
bool IsDMSCenterText(std::string_view field);

// The decimal-degree text the window's decimal field holds after `field` is
// typed into the DMS text field of the axis whose letter is `letter` ('N' or
// 'E'): the marks cut it into degrees, minutes and seconds in any order, the
// letter is dropped from the degrees, and the sum is written with 8 decimals.
// "N55\xC2\xB0" "45'20.5\"" -> "55.75569444". Throws EConvertError quoting
// the part that is not a number, as the window does: "N55x'1\"" -> "'55x'1".
std::string DMSCenterToDecimal(std::string_view field, char letter, char decimalSeparator);
