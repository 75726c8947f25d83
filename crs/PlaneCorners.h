#pragma once
// The rectangle's corners and centre in another coordinate system, through
// PROJ. The points (TGeoPoint) come in as degrees on WGS 84 (the geodesic
// corners); each rectangle is transformed with one operation, the one PROJ
// ranks best among those whose area of use holds the whole rectangle (or,
// failing that, its centre), so that a datum shift never changes between two
// corners of one area.
//
// One instance belongs to one thread (it owns a PROJ context). Systems and
// their operations are made once per zone and kept, so a run of a million
// rectangles in one zone pays PROJ's database look-ups once.

#include "Corners.h"
#include "ProjHandles.h"
#include "SystemName.h"

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

// A point in the target system: northing and easting in metres for a
// projected system (X and Y in Russian practice), latitude and longitude in
// degrees for a geographic one.
struct TPlanePoint {
    double North;
    double East;
};

struct TSystemReport {
    std::string Code;           // "EPSG:28407"; for a definition without a code, empty
    std::string Definition;     // as PROJ took it: "EPSG:28407", a PROJ string, WKT
    std::string Name;           // PROJ's name of the system
    int Zone = 0;               // 0 when the system has no zones
    bool Geographic = false;    // the points are latitude and longitude
    bool DatumShift = false;    // false: the same datum, a change of projection only
    std::string Operation;      // the datum shift used: "Pulkovo 1942 to WGS 84 (20)"
    double AccuracyMetres = -1; // stated by PROJ; negative when it states none
};

enum class TPointIndex { LT, LD, RT, RD, Centre };
constexpr std::size_t RectanglePoints = 5;

struct TPlaneRectangle {
    TSystemReport System;
    std::array<TPlanePoint, RectanglePoints> Points; // in TPointIndex order
};

class TPlaneProjector {
public:
    TPlaneProjector();
    ~TPlaneProjector();
    TPlaneProjector(const TPlaneProjector&) = delete;
    TPlaneProjector& operator=(const TPlaneProjector&) = delete;

    // Throws ECrsError naming the system: a definition PROJ refuses (with its
    // reason), a centre outside the system's area of use, no operation from
    // WGS 84 that covers the centre, a point PROJ cannot transform.
    TPlaneRectangle Project(const TSystemName& system,
                            const std::array<TGeoPoint, RectanglePoints>& points);

    // Further points (a densified outline) with the operation the last
    // Project call chose; the result is in the same order.
    std::vector<TPlanePoint> ProjectMore(const std::vector<TGeoPoint>& points);

    // Whether the system named is geographic, for front ends that take only
    // projected systems; throws as Project does for a bad definition.
    bool IsGeographic(const TSystemName& system, double centreLat, double centreLon);

    struct TTarget;

private:
    TTarget& Target(const std::string& definition, const std::string& label);

    TProjContext m_context;
    TProjObject m_wgs84;
    std::map<std::string, std::unique_ptr<TTarget>> m_targets;
    const struct TCandidate* m_lastUsed = nullptr;
    std::string m_lastLabel;
};
