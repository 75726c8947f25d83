#pragma once
// Plane coordinates as both programs write them: metres to the millimetre.

#include <string>

// The nearest millimetre, halves away from zero, for writers of shortest
// numbers (WKT).
double ToMillimetre(double metres);

// "6181691.999", with `decimalSeparator` for the point: the window's own
// fixed-point text (FormatFixed), rounded half away from zero.
std::string MetresText(double metres, char decimalSeparator);
