// The fast corner computation against the reference: the same writes in the
// same order and the same failure, for centers and extents taken as raw
// doubles, as scaled values over the globe, or from the case generator of
// the regression test with a fuzzed seed.
#include "CornerCases.h"
#include "CornersRun.h"
#include "FuzzSupport.h"
#include "FuzzTargets.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

constexpr double DegreesToRadians = 0.017453292519943295;
constexpr double TwoTo32 = 4294967296.0;
// Extents from 1 cm to 40,000 km on a logarithmic scale.
constexpr double SmallestExtentPower = -2;
constexpr double ExtentPowerSpan = 9.6;

enum TMode : std::uint8_t { RawDoubles, ScaledValues, GeneratedCase, ModeCount };

double Fraction(TFuzzInput& input) {
    return input.TakeRaw<std::uint32_t>() / TwoTo32;
}

double ScaledExtent(TFuzzInput& input) {
    const auto bits = input.TakeRaw<std::uint16_t>();
    if ((bits & 0xF) == 0)
        return 0;
    const double magnitude =
        std::pow(10.0, SmallestExtentPower + (bits >> 4) / 4096.0 * ExtentPowerSpan);
    return (bits & 0x10) != 0 ? -magnitude : magnitude;
}

// A few ulp either way, so that values next to a scaled one are reached too.
double Nudged(double x, std::int8_t ulps) {
    const double toward = ulps < 0 ? -std::numeric_limits<double>::infinity()
                                   : std::numeric_limits<double>::infinity();
    for (int i = 0; i < std::abs(static_cast<int>(ulps)) && std::isfinite(x); ++i)
        x = std::nextafter(x, toward);
    return x;
}

} // namespace

int FuzzCornerPaths(const std::uint8_t* data, std::size_t size) {
    TFuzzInput input(data, size);
    const std::uint8_t options = input.TakeByte();
    const char separator = (options & 1) != 0 ? ',' : '.';
    TCornerCase c{};
    switch ((options >> 1) % ModeCount) {
    case RawDoubles:
        c = {{input.TakeRaw<double>(), input.TakeRaw<double>()},
             input.TakeRaw<double>(),
             input.TakeRaw<double>(),
             separator};
        break;
    case ScaledValues: {
        const double lat = (Fraction(input) * 180 - 90) * DegreesToRadians;
        const double lon = (Fraction(input) * 360 - 180) * DegreesToRadians;
        const double h = ScaledExtent(input);
        const double v = ScaledExtent(input);
        c = {{Nudged(lat, input.TakeRaw<std::int8_t>()), Nudged(lon, input.TakeRaw<std::int8_t>())},
             h,
             v,
             separator};
        break;
    }
    default: {
        const auto kind = static_cast<TCaseKind>(input.TakeByte() % CaseKindCount);
        TCornerCaseSource source(input.TakeRaw<std::uint64_t>());
        c = source.Next(kind);
        c.Separator = separator;
        break;
    }
    }
    const std::string difference = CheckCornerPaths(c.Center, c.H, c.V, c.Separator, true);
    if (!difference.empty())
        FailProperty("the fast corner texts differ from the reference", difference);
    return 0;
}
