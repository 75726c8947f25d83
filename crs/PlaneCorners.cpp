/*
 * Finds how PROJ gets from WGS 84 to a named system and puts points through it. Project resolves
 * the name to a definition, and Target builds or finds the cached list of candidate operations for
 * it. Best then picks one operation for the whole rectangle, which is remembered so that
 * ProjectMore can send further points the same way. Project itself uses ProjectMore for the
 * corners and the centre, so both share one path for axis order and errors.
 */
#include "PlaneCorners.h"

#include "AngleUnits.h"
#include "CrsError.h"
#include "ZoneChoice.h"

#include <proj.h>

#include <cmath>
#include <charconv>
#include <limits>

namespace {

// An area of use in degrees; west greater than east across the antimeridian.
// Unknown, it holds every point.
struct TArea {
    bool Known = false;
    double West = 0, South = 0, East = 0, North = 0;

    bool Holds(const TGeoPoint& point) const {
        if (!Known)
            return true;
        // Corner longitudes may run on past 180, while the bounds do not, so the longitude is
        // normalized before the comparison.
        const double lon = NormalizedLongitude(point.Lon);
        // With West 170 and East -170, 175 passes the first test of the second form and -175 the
        // other, while 0 fails both.
        const bool inLon =
            West <= East ? (lon >= West && lon <= East) : (lon >= West || lon <= East);
        return inLon && point.Lat >= South && point.Lat <= North;
    }
};

} // namespace

// One way from WGS 84 to a target system. A negative Accuracy means that none is stated.
struct TCandidate {
    TProjObject Operation; // normalised: longitude, latitude in; east, north out
    TArea Area;
    std::string Name;
    double Accuracy = -1;
    bool DatumShift = false;
};

// What is kept for one definition string. It lives on the heap and is not removed before the
// projector goes, so a pointer to one of its candidates stays good between calls.
struct TPlaneProjector::TTarget {
    TProjObject Crs;
    std::string Code;
    std::string Name;
    bool Geographic = false;
    TArea Area;
    std::string AreaName;
    std::vector<std::unique_ptr<TCandidate>> Candidates;
};

namespace {

constexpr std::string_view InversePrefix = "Inverse of ";
// PROJ marks an unknown bound of an area of use so.
constexpr double UnknownBound = -1000;
// A point in a message: a micrometre of a degree, about 0.1 m.
constexpr int DegreeDecimals = 6;

// Not snprintf: the window runs in the user's locale, whose decimal comma
// would come into the message.
std::string Degrees(double value) {
    // Degrees with six decimals fit easily: "-180.000000" takes 11 characters. to_chars writes no
    // terminating zero, so the string is built up to result.ptr.
    char text[32];
    const auto result =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, DegreeDecimals);
    return std::string(text, result.ptr);
}

std::string PointText(const TGeoPoint& point) {
    return Degrees(point.Lat) + " " + Degrees(point.Lon);
}

bool IsGeographicType(PJ_TYPE type) {
    return type == PJ_TYPE_GEOGRAPHIC_2D_CRS || type == PJ_TYPE_GEOGRAPHIC_3D_CRS;
}

TArea AreaOf(PJ_CONTEXT* context, const PJ* object, std::string* name) {
    TArea area;
    const char* areaName = nullptr;
    // Where the call fails or the west bound is unknown, a fresh area is returned, which holds
    // every point, and not the one the call may have filled.
    if (proj_get_area_of_use(context, object, &area.West, &area.South, &area.East, &area.North,
                             &areaName) == 0 ||
        area.West == UnknownBound)
        return {};
    area.Known = true;
    if (name != nullptr && areaName != nullptr)
        *name = areaName;
    return area;
}

// Users ask which datum shift their corners went through, not for PROJ's
// whole chain (axis swaps and the map projection), so the transformation
// step is named; a chain without one is a change of projection only.
void NameDatumShift(PJ_CONTEXT* context, const PJ* operation, TCandidate& candidate) {
    candidate.Accuracy = proj_coordoperation_get_accuracy(context, operation);
    std::string name = proj_get_name(operation);
    if (proj_get_type(operation) == PJ_TYPE_CONCATENATED_OPERATION) {
        std::string shifts;
        const int steps = proj_concatoperation_get_step_count(context, operation);
        for (int i = 0; i < steps; ++i) {
            const TProjObject step(proj_concatoperation_get_step(context, operation, i));
            if (step && proj_get_type(step.get()) == PJ_TYPE_TRANSFORMATION) {
                // Two transformation steps A and B are named "A + B"; other steps are left out.
                shifts += (shifts.empty() ? "" : " + ") + std::string(proj_get_name(step.get()));
            }
        }
        if (!shifts.empty()) {
            name = shifts;
            candidate.DatumShift = true;
        }
    }
    if (name.starts_with(InversePrefix)) {
        name.erase(0, InversePrefix.size());
    }
    // A transformation that stands alone has no steps to go through, so its own type sets the flag
    // here.
    candidate.DatumShift =
        candidate.DatumShift || proj_get_type(operation) == PJ_TYPE_TRANSFORMATION;
    // A change of projection on the same datum moves nothing.
    if (proj_get_type(operation) == PJ_TYPE_CONVERSION && candidate.Accuracy < 0) {
        // Left negative, it would rank as infinity in Best and lose to every operation with a
        // stated accuracy.
        candidate.Accuracy = 0;
    }
    candidate.Name = name;
}

// Stated accuracy first, an unstated one last; PROJ's own order breaks ties.
const TCandidate* Best(const std::vector<std::unique_ptr<TCandidate>>& candidates,
                       const std::array<TGeoPoint, RectanglePoints>& points, bool wholeRectangle) {
    // Stays null when no candidate's area holds the tested points, which Project takes as the sign
    // to try the centre alone and then to give up.
    const TCandidate* best = nullptr;
    const auto rank = [](const TCandidate& c) {
        return c.Accuracy < 0 ? std::numeric_limits<double>::infinity() : c.Accuracy;
    };
    for (const auto& candidate : candidates) {
        bool holds = true;
        for (std::size_t i = 0; i < points.size() && holds; ++i) {
            if (wholeRectangle || i == static_cast<std::size_t>(TPointIndex::Centre)) {
                holds = candidate->Area.Holds(points[i]);
            }
        }
        // Strictly less, so the earlier of two equals stays: accuracies 2, unstated, 1, 1 give the
        // third candidate.
        if (holds && (best == nullptr || rank(*candidate) < rank(*best))) {
            best = candidate.get();
        }
    }
    return best;
}

} // namespace

// The context is declared before m_wgs84 and m_targets, so it is made before the PROJ objects that
// use it and destroyed after them.
TPlaneProjector::TPlaneProjector() : m_wgs84(proj_create(m_context.Get(), "EPSG:4326")) {
    if (!m_wgs84) {
        throw ECrsError("PROJ cannot find WGS 84 (EPSG:4326) in its database: " +
                        m_context.LastReason());
    }
}

// Defined here because destroying m_targets needs the complete TTarget.
TPlaneProjector::~TPlaneProjector() = default;

TPlaneProjector::TTarget& TPlaneProjector::Target(const std::string& definition,
                                                  const std::string& label) {
    // The definition alone is the key; the label serves only the messages. A definition that
    // throws below is not stored, so the next call tries it again.
    if (const auto found = m_targets.find(definition); found != m_targets.end()) {
        return *found->second;
    }
    PJ_CONTEXT* context = m_context.Get();
    // Drops the log line of an earlier system, which would otherwise be quoted as the reason for
    // this one.
    m_context.ForgetReason();
    auto target = std::make_unique<TTarget>();
    target->Crs.reset(proj_create(context, definition.c_str()));
    if (!target->Crs) {
        throw ECrsError("coordinate system '" + label +
                        "' is refused by PROJ: " + m_context.LastReason());
    }
    PJ_TYPE type = proj_get_type(target->Crs.get());
    // A bound system is a base system with a transformation attached, so the base decides whether
    // it is projected or geographic. Without a base the type is unknown and refused below.
    if (type == PJ_TYPE_BOUND_CRS) {
        const TProjObject base(proj_get_source_crs(context, target->Crs.get()));
        type = base ? proj_get_type(base.get()) : PJ_TYPE_UNKNOWN;
    }
    if (type != PJ_TYPE_PROJECTED_CRS && !IsGeographicType(type)) {
        throw ECrsError("'" + label + "' is not a projected or geographic coordinate system");
    }
    target->Geographic = IsGeographicType(type);
    target->Name = proj_get_name(target->Crs.get());
    if (const char* authority = proj_get_id_auth_name(target->Crs.get(), 0)) {
        target->Code = std::string(authority) + ":" + proj_get_id_code(target->Crs.get(), 0);
    }
    target->Area = AreaOf(context, target->Crs.get(), &target->AreaName);

    PJ_OPERATION_FACTORY_CONTEXT* factory = proj_create_operation_factory_context(context, nullptr);
    // An operation whose grid is not installed would fail at the first point.
    proj_operation_factory_context_set_grid_availability_use(
        context, factory, PROJ_GRID_AVAILABILITY_DISCARD_OPERATION_IF_MISSING_GRID);
    proj_operation_factory_context_set_spatial_criterion(
        context, factory, PROJ_SPATIAL_CRITERION_PARTIAL_INTERSECTION);
    PJ_OBJ_LIST* list = proj_create_operations(context, m_wgs84.get(), target->Crs.get(), factory);
    proj_operation_factory_context_destroy(factory);
    // No list counts as an empty one and ends in the error about no transformation.
    const int count = list == nullptr ? 0 : proj_list_get_count(list);
    for (int i = 0; i < count; ++i) {
        const TProjObject operation(proj_list_get(context, list, i));
        if (!operation || proj_coordoperation_is_instantiable(context, operation.get()) == 0) {
            continue;
        }
        auto candidate = std::make_unique<TCandidate>();
        // PROJ follows the axis order of each system's authority, which may put latitude or
        // northing first. ProjectMore relies on the normalised order, longitude and easting first,
        // for every candidate.
        candidate->Operation.reset(proj_normalize_for_visualization(context, operation.get()));
        if (!candidate->Operation) {
            continue;
        }
        candidate->Area = AreaOf(context, operation.get(), nullptr);
        NameDatumShift(context, operation.get(), *candidate);
        target->Candidates.push_back(std::move(candidate));
    }
    proj_list_destroy(list);
    if (target->Candidates.empty()) {
        throw ECrsError("PROJ knows no transformation from WGS 84 to '" + label + "'" +
                        (m_context.LastReason().empty() ? "" : ": " + m_context.LastReason()));
    }
    return *m_targets.emplace(definition, std::move(target)).first->second;
}

// Leaves the remembered operation alone, so a call between Project and ProjectMore does not change
// where further points go. The target it builds is cached for a later Project call with the same
// definition.
bool TPlaneProjector::IsGeographic(const TSystemName& system, double centreLat, double centreLon) {
    const TResolvedSystem resolved = ResolveSystem(system, centreLat, centreLon);
    return Target(resolved.Definition, SystemLabel(system)).Geographic;
}

TPlaneRectangle TPlaneProjector::Project(const TSystemName& system,
                                         const std::array<TGeoPoint, RectanglePoints>& points) {
    const TGeoPoint& centre = points[static_cast<std::size_t>(TPointIndex::Centre)];
    const TResolvedSystem resolved = ResolveSystem(system, centre.Lat, centre.Lon);
    std::string label = SystemLabel(system);
    // A named system may resolve to a zone by its centre, so messages also show the definition
    // that was taken.
    if (system.Kind != TSystemKind::Definition) {
        label += " (" + resolved.Definition + ")";
    }
    TTarget& target = Target(resolved.Definition, label);
    if (!target.Area.Holds(centre)) {
        throw ECrsError("the centre " + PointText(centre) + " is outside the area of " + label +
                        (target.AreaName.empty() ? "" : " (" + target.AreaName + ")"));
    }
    // The whole rectangle is tried first, even if an operation that holds only the centre states a
    // better accuracy.
    const TCandidate* chosen = Best(target.Candidates, points, true);
    if (chosen == nullptr) {
        chosen = Best(target.Candidates, points, false);
    }
    if (chosen == nullptr) {
        throw ECrsError("no transformation from WGS 84 to " + label + " covers the centre " +
                        PointText(centre));
    }
    // Must be set before the ProjectMore call below, which reads both. A throw above this point
    // leaves the previous choice in force.
    m_lastUsed = chosen;
    m_lastLabel = label;

    TPlaneRectangle result;
    // An "EPSG:" definition is reported as it stands; for another, such as a PROJ string, the code
    // is the one PROJ gives, or empty.
    result.System.Code =
        resolved.Definition.starts_with("EPSG:") ? resolved.Definition : target.Code;
    result.System.Definition = resolved.Definition;
    result.System.Name = target.Name;
    result.System.Zone = resolved.Zone;
    result.System.Geographic = target.Geographic;
    result.System.DatumShift = chosen->DatumShift;
    result.System.Operation = chosen->Name;
    result.System.AccuracyMetres = chosen->Accuracy;
    // ProjectMore returns one point for each input or throws, so the copy fills Points exactly.
    const std::vector<TPlanePoint> plane = ProjectMore({points.begin(), points.end()});
    std::copy(plane.begin(), plane.end(), result.Points.begin());
    return result;
}

std::vector<TPlanePoint> TPlaneProjector::ProjectMore(const std::vector<TGeoPoint>& points) {
    // True until a Project call has got as far as choosing an operation.
    if (m_lastUsed == nullptr) {
        throw ECrsError("no coordinate system chosen");
    }
    PJ* operation = m_lastUsed->Operation.get();
    std::vector<TPlanePoint> result;
    result.reserve(points.size());
    for (const TGeoPoint& point : points) {
        // The error number stays on the operation, so an earlier failure would otherwise be blamed
        // on this point.
        proj_errno_reset(operation);
        const PJ_COORD out = proj_trans(operation, PJ_FWD, proj_coord(point.Lon, point.Lat, 0, 0));
        const int error = proj_errno(operation);
        // A result that is not finite counts as a failure even without an error number; the
        // message then carries no reason.
        if (error != 0 || !std::isfinite(out.xy.x) || !std::isfinite(out.xy.y)) {
            const char* reason =
                error != 0 ? proj_context_errno_string(m_context.Get(), error) : nullptr;
            throw ECrsError("the point " + PointText(point) + " cannot be transformed to " +
                            m_lastLabel +
                            (reason != nullptr ? ": " + std::string(reason) : std::string()));
        }
        // The normalised output has east in x and north in y, so they are swapped. For a
        // geographic system North thus holds the latitude.
        result.push_back({out.xy.y, out.xy.x});
    }
    return result;
}
