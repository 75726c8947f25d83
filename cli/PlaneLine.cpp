#include "PlaneLine.h"

#include "CrsError.h"

#include <charconv>
#include <cmath>

namespace {

constexpr double MillimetresPerMetre = 1000;
constexpr int MillimetreDecimals = 3;

} // namespace

double ToMillimetre(double metres) {
    return std::round(metres * MillimetresPerMetre) / MillimetresPerMetre;
}

void ProjectCornersLine(TPlaneProjector& projector, const TSystemName& system, bool withOutline,
                        TCornersResult& result) {
    result.Projected = false;
    result.PlaneOutline.clear();
    if (result.Failed() || result.DegreeCount < CornerFieldCount || !result.CenterLat ||
        !result.CenterLon) {
        return;
    }
    // Degrees hold LTLat LTLon LDLat LDLon RTLat RTLon RDLat RDLon.
    std::array<TGeoPoint, RectanglePoints> points{};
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
            for (const TPlanePoint& point : projector.ProjectMore(outline)) {
                result.PlaneOutline.push_back(
                    {ToMillimetre(point.East), ToMillimetre(point.North)});
            }
        }
        result.Projected = true;
    } catch (const ECrsError& error) {
        result.Error = error.Message();
        result.Outline.clear();
    }
}

void AppendMillimetres(std::string& output, double metres, char decimalSeparator) {
    char text[64];
    double value = ToMillimetre(metres);
    if (value == 0) {
        value = 0; // -0 would be written "-0.000"
    }
    const auto end =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, MillimetreDecimals)
            .ptr;
    const std::size_t start = output.size();
    output.append(text, end);
    if (const auto point = output.find('.', start); point != std::string::npos) {
        output[point] = decimalSeparator;
    }
}

void AppendPlaneCorners(std::string& output, const TPlaneRectangle& plane, char separator,
                        char decimalSeparator, bool withCenter) {
    const std::size_t count = withCenter ? RectanglePoints : RectanglePoints - 1;
    for (std::size_t i = 0; i < count; ++i) {
        output += separator;
        AppendMillimetres(output, plane.Points[i].North, decimalSeparator);
        output += separator;
        AppendMillimetres(output, plane.Points[i].East, decimalSeparator);
    }
}
