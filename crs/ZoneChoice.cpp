/*
 * Turns a parsed system name and a rectangle's centre into the definition handed to PROJ. Both
 * zoned kinds start from the same count of 6-degree zones eastward from Greenwich; UTM then
 * renumbers it and picks a hemisphere, while Gauss-Krueger checks it against the family's range. A
 * ready definition passes through with zone 0.
 */
#include "ZoneChoice.h"

#include "AngleUnits.h"
#include "CrsError.h"

#include <cmath>

namespace {

constexpr double ZoneWidth = 6;
constexpr int ZoneCount = 60;
// UTM zone 1 starts at the antimeridian, Gauss-Krueger zone 1 at Greenwich.
constexpr int UtmZoneOffset = 30;
constexpr int UtmNorthBase = 32600;
constexpr int UtmSouthBase = 32700;

std::string ZoneSpan(const TZoneFamily& family) {
    // Gives the eastern edge of a zone: zone 3 ends at 18° E, and zone 32 ends at 192, written as
    // 360 - 192 = 168° W.
    const auto edge = [](int zone) {
        const int east = static_cast<int>(ZoneWidth) * zone;
        return east <= HalfTurn ? std::to_string(east) + "° E"
                                : std::to_string(static_cast<int>(FullTurn) - east) + "° W";
    };
    // The western edge of the first zone is the eastern edge of the zone before it.
    return edge(family.FirstZone - 1) + " – " + edge(family.LastZone);
}

} // namespace

int SixDegreeZoneFromGreenwich(double lon) {
    const double normal = NormalizedLongitude(lon);
    // Western longitudes continue past 180: -177 becomes 183, which lies in zone 31.
    const double east = normal < 0 ? normal + FullTurn : normal;
    const int zone = static_cast<int>(std::floor(east / ZoneWidth)) + 1;
    // A tiny negative longitude can round to exactly 360 when the full turn is added, which would
    // give zone 61.
    return zone > ZoneCount ? ZoneCount : zone;
}

TResolvedSystem ResolveSystem(const TSystemName& system, double centreLat, double centreLon) {
    switch (system.Kind) {
    case TSystemKind::GaussKruger: {
        const TZoneFamily& family = *system.Family;
        const int zone = SixDegreeZoneFromGreenwich(centreLon);
        if (zone < family.FirstZone || zone > family.LastZone) {
            throw ECrsError("the centre is outside the zones of " + std::string(family.Name) +
                            " (" + ZoneSpan(family) + ")");
        }
        return {"EPSG:" + std::to_string(family.EpsgBase + zone), zone};
    }
    case TSystemKind::Utm: {
        // Subtracting and adding 1 keeps the result within 1 to 60: Greenwich zone 7 becomes UTM
        // 37, and zone 31 becomes UTM 1.
        const int zone =
            (SixDegreeZoneFromGreenwich(centreLon) + UtmZoneOffset - 1) % ZoneCount + 1;
        // A centre on the equator counts as northern.
        const int base = centreLat >= 0 ? UtmNorthBase : UtmSouthBase;
        return {"EPSG:" + std::to_string(base + zone), zone};
    }
    case TSystemKind::Definition:
        break;
    }
    return {system.Definition, 0};
}
