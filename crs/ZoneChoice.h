#pragma once
// Which concrete system a name means for a rectangle: the Gauss-Krueger or
// UTM zone of its centre, or the definition as given. Every corner is then
// given in that one zone, even where the rectangle reaches into the next, as
// survey practice does.

#include "SystemName.h"

#include <string>

struct TResolvedSystem {
    std::string Definition; // as PROJ takes it: "EPSG:28407", a PROJ string, WKT
    int Zone = 0;           // 0 when the system has no zones
};

// The centre in degrees on WGS 84. Throws ECrsError when the centre lies
// outside a family's zones ("sk42" at 10 degrees east).
TResolvedSystem ResolveSystem(const TSystemName& system, double centreLat, double centreLon);

// The zone of a 6-degree system (Gauss-Krueger numbering from Greenwich
// eastward, 1 to 60) for a longitude in degrees.
int SixDegreeZoneFromGreenwich(double lon);
