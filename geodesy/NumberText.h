#pragma once
// The only conversions between numbers and texts. Each takes the decimal
// separator explicitly: nothing here reads the process locale.

#include "Extended.h"

#include <string>
#include <string_view>

// Reads optional spaces, an optional sign, digits with at most one decimal
// separator, an optional exponent, optional spaces. Legal (separator "."):
// " -12.5e3 ". Illegal: "1,5", "inf", "0x10", "- 5", "1E5000".
// Throws EConvertError quoting the whole text.
Extended ParseNumber(std::string_view text, char decimalSeparator);

// Shortest text with at most `precision` significant digits (clamped to 2..18):
// 55 -> "55", 0.00001 -> "1E-5", 1e15 -> "1E15". Never throws.
std::string FormatGeneral(Extended x, int precision, char decimalSeparator);

// Fixed-point text with exactly `decimals` decimals (clamped to 0..18), rounded
// half away from zero: (0.125, 10, 2) -> "0.13", (-0.004, 10, 2) -> "0.00".
// Falls back to FormatGeneral when the integer part exceeds `precision` digits.
std::string FormatFixed(Extended x, int precision, int decimals, char decimalSeparator);
