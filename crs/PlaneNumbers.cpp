#include "PlaneNumbers.h"

#include "NumberText.h"

#include <cmath>

namespace {

constexpr double MillimetresPerMetre = 1000;
constexpr int MillimetreDecimals = 3;
// Every digit a coordinate of a few thousand kilometres has, and no exponent.
constexpr int AllDigits = 18;

} // namespace

double ToMillimetre(double metres) {
    return std::round(metres * MillimetresPerMetre) / MillimetresPerMetre;
}

std::string MetresText(double metres, char decimalSeparator) {
    return FormatFixed(metres, AllDigits, MillimetreDecimals, decimalSeparator);
}
