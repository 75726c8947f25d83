/*
 * Checks that ResolveSystem picks the zone from the centre's longitude and turns a family into one
 * EPSG definition, while a name that is already a definition passes through with zone 0.
 */
#include "CrsError.h"
#include "SystemName.h"
#include "ZoneChoice.h"

#include <gtest/gtest.h>

namespace {

struct TZoneCase {
    const char* System;
    double Lat;
    double Lon;
    const char* Definition;
    int Zone;
};

// Gauss-Krueger zones count from Greenwich: -168.0001 is 191.9999 east, hence zone 32. UTM counts
// from 180 west: (151.21 + 180) / 6 is 55.2, hence zone 56, with 327 in place of 326 south of the
// equator. Latitude 0 counts as north.
const TZoneCase ZoneCases[] = {
    {"sk42", 55.75, 37.62, "EPSG:28407", 7},
    // The boundary belongs to the zone east of it.
    {"sk42", 55, 35.9999999, "EPSG:28406", 6},
    {"sk42", 55, 36, "EPSG:28407", 7},
    {"sk42", 55, 18, "EPSG:28404", 4},
    {"sk95", 60, 179.9999, "EPSG:20030", 30},
    // Chukotka: east of the antimeridian, zones 31 and 32.
    {"sk95", 65, -180, "EPSG:20031", 31},
    {"sk95", 65, 180, "EPSG:20031", 31},
    {"gsk2011", 65, -168.0001, "EPSG:20932", 32},
    {"utm", 55.75, 37.62, "EPSG:32637", 37},
    {"utm", -33.87, 151.21, "EPSG:32756", 56},
    {"utm", 0, -180, "EPSG:32601", 1},
    {"utm", -0.0001, 179.9999, "EPSG:32760", 60},
    {"EPSG:3857", 10, 10, "EPSG:3857", 0},
};

} // namespace

TEST(ResolveSystem, TakesTheZoneOfTheCentre) {
    for (const TZoneCase& c : ZoneCases) {
        SCOPED_TRACE(std::string(c.System) + " " + std::to_string(c.Lon));
        const TResolvedSystem resolved = ResolveSystem(ParseSystemName(c.System), c.Lat, c.Lon);
        EXPECT_EQ(resolved.Definition, c.Definition);
        EXPECT_EQ(resolved.Zone, c.Zone);
    }
}

TEST(ResolveSystem, RefusesACentreOutsideTheFamilysZones) {
    // The first and last values lie just outside zones 4 and 32.
    for (const double lon : {17.9999, 10.0, -10.0, -167.9999}) {
        SCOPED_TRACE(lon);
        try {
            ResolveSystem(ParseSystemName("sk42"), 55, lon);
            ADD_FAILURE() << "accepted";
        } catch (const ECrsError& error) {
            EXPECT_EQ(error.Message(), "the centre is outside the zones of СК-42 (18° E – 168° W)");
        }
    }
}
