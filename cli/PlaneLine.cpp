/*
 * Carries a computed line's degrees into plane coordinates and prints them as columns.
 * ProjectCornersLine updates the result in place and turns an ECrsError into the line's error
 * text; AppendPlaneCorners writes the projected points in their stored order.
 */
#include "PlaneLine.h"

#include "CrsError.h"
#include "PlaneNumbers.h"

void ProjectCornersLine(TPlaneProjector& projector, const TSystemName& system, bool withOutline,
                        TCornersResult& result) {
    // Reset ahead of the early return, so a line that already failed keeps no earlier projection.
    result.Projected = false;
    result.PlaneOutline.clear();
    if (result.Failed())
        return;
    // Every line that did not fail has all its corners; were one missing, its
    // columns would be empty with nothing said.
    if (result.DegreeCount < CornerFieldCount || !result.CenterLat || !result.CenterLon) {
        result.Error = "the corners could not be computed for the coordinate system";
        return;
    }
    // Degrees hold LTLat LTLon LDLat LDLon RTLat RTLon RDLat RDLon.
    std::array<TGeoPoint, RectanglePoints> points{};
    // Stops before the last point, the center's; i = 2 reads Degrees[4] and Degrees[5], RTLat and
    // RTLon.
    for (std::size_t i = 0; i + 1 < RectanglePoints; ++i) {
        points[i] = {result.Degrees[2 * i], result.Degrees[2 * i + 1]};
    }
    points[static_cast<std::size_t>(TPointIndex::Centre)] = {*result.CenterLat, *result.CenterLon};
    try {
        result.Plane = projector.Project(system, points);
        if (withOutline) {
            std::vector<TGeoPoint> outline;
            outline.reserve(result.Outline.size());
            for (const TLonLat& point : result.Outline) {
                outline.push_back({point.Lat, point.Lon});
            }
            // ProjectMore is given no system, so it must follow the Project call that names it.
            for (const TPlanePoint& point : projector.ProjectMore(outline)) {
                result.PlaneOutline.push_back(
                    {ToMillimetre(point.East), ToMillimetre(point.North)});
            }
        }
        // Set last: a throw from either projection leaves it false, even with Plane already
        // filled.
        result.Projected = true;
    } catch (const ECrsError& error) {
        result.Error = error.Message();
        result.Outline.clear();
    }
}

void AppendPlaneCorners(std::string& output, const TPlaneRectangle& plane, char separator,
                        char decimalSeparator, bool withCenter) {
    // The center is stored last, so a count one lower leaves out just that point.
    const std::size_t count = withCenter ? RectanglePoints : RectanglePoints - 1;
    for (std::size_t i = 0; i < count; ++i) {
        output += separator;
        output += MetresText(plane.Points[i].North, decimalSeparator);
        output += separator;
        output += MetresText(plane.Points[i].East, decimalSeparator);
    }
}
