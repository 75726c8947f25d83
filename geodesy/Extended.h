#pragma once
// The 80-bit extended format in which every angle and distance is computed.

#include <cstdint>
#include <limits>

using Extended = long double;
static_assert(std::numeric_limits<Extended>::digits == 64,
              "the extended format needs a 64-bit significand (x87 80-bit long double)");

// Rounds an extended value to a double at the points the algorithms name;
// a finite value beyond the double range raises EOverflow.
double RoundToDouble(Extended x);

// A finite extended value as |x| = Significand * 2^Exponent, read from its
// bits: exact, and far cheaper than converting through the x87 stack.
struct TExtendedParts {
    std::uint64_t Significand;
    int Exponent;
    bool Negative;
};
TExtendedParts DecomposeExtended(Extended x);
