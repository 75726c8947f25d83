#include "Extended.h"

#include "Errors.h"

#include <cmath>
#include <cstring>

// The 80-bit layout: the 64-bit significand with its explicit integer bit in
// the low eight bytes, then the sign bit and the 15-bit biased exponent.
static_assert(sizeof(Extended) >= 10);

namespace {
constexpr int ExponentBias = 16383;
constexpr int SignificandBits = 63; // below the explicit integer bit
} // namespace

double RoundToDouble(Extended x) {
    const double rounded = static_cast<double>(x);
    // An infinity that was already infinite is no new overflow; only a finite
    // value beyond the double range is.
    if (std::isinf(rounded) && !std::isinf(x))
        throw EOverflow();
    return rounded;
}

TExtendedParts DecomposeExtended(Extended x) {
    std::uint64_t significand = 0;
    std::uint16_t signAndExponent = 0;
    std::memcpy(&significand, &x, sizeof significand);
    std::memcpy(&signAndExponent, reinterpret_cast<const char*>(&x) + sizeof significand,
                sizeof signAndExponent);
    const int biased = signAndExponent & 0x7FFF;
    // Denormals share the smallest normal exponent.
    const int exponent = (biased == 0 ? 1 : biased) - ExponentBias - SignificandBits;
    return {significand, exponent, (signAndExponent & 0x8000) != 0};
}
