#pragma once
// Angles in decimal degrees written as and read from degrees-minutes-seconds texts.
// Texts are bytes of the window's 8-bit code page: the degree mark is 0xB0.

#include "Extended.h"

#include <string>
#include <string_view>

constexpr char DegreeMark = '\xB0';
constexpr char MinuteMark = '\'';
constexpr char SecondMark = '"';

constexpr int MinutesPerDegree = 60;
constexpr int SecondsPerMinute = 60;
constexpr int SecondsPerDegree = 3600;

struct TDMSParts {
    double D; // whole degrees, carrying the angle's sign (or zero, never -0)
    double M; // whole minutes, likewise
    double S; // seconds, likewise
};

// Truncating split with no carry: 0.7 (the double below it) -> 0, 41, 59.99999999999984.
// Throws EInvalidOp for NaN, infinities and magnitudes of 2^63 or more.
TDMSParts SplitDegrees(Extended x);

// "55\xB0" "45'21.00\"" for 55.755833; "0\xB0" "-30'0.00\"" for -0.5. Throws as SplitDegrees.
std::string FormatDMS(double x, char decimalSeparator);

// The same text through SplitDegrees, FormatGeneral and FormatFixed: the
// reference for FormatDMS, which takes this road only where the seconds lie
// within 10^-12 of a change of their hundredths or |x| >= 10^9.
std::string FormatDMSReference(double x, char decimalSeparator);

// Reads what FormatDMS writes, with or without hemisphere letters; spaces ignored.
// Every capital letter is skipped wherever it stands and gives no sign: the
// texts it reads carry their sign on the numbers ("N-33\xB0" "-52'..."), so
// "S55\xB0" "45'20.50\"" reads as +55.755... like "N55\xB0" "45'20.50\"".
// Legal: "N55\xB0" "45'20.50\"". Illegal: "N55\xB0" "45'20.5" (no second mark).
// Throws EConvertError quoting the first failing part; EOverflow if the sum
// does not fit a double.
//
// This is the Save command's reading of the corner texts. The window's DMS
// text fields read their text another way, which they alone need: the three
// marks are interchangeable separators taken in any order, a missing closing
// mark is allowed, only the axis's own letter is removed and any other
// letter fails ("S55" is not a number there), and each part is written into
// its D/M/S field before it is converted.
double ParseDMSText(std::string_view text, char decimalSeparator);
