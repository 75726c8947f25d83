#pragma once
// One input line of the corner tool: its fields and what was computed from them.

#include "Corners.h"
#include "PlaneCorners.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Fields of a corner line: lat lon H V, separated by runs of spaces or tabs,
// then optionally the rectangle's name: the rest of the line. A line whose
// first non-blank character is "#" is a comment and counts as blank.
constexpr std::size_t CornersInputFieldCount = 4;

struct TCornersInput {
    std::size_t Number = 0; // line number, from 1
    std::array<std::string_view, CornersInputFieldCount> Fields{};
    std::size_t FieldCount = 0; // fields found, at most CornersInputFieldCount
    std::string_view Name;      // empty when the line has none
    bool TooLong = false;       // refused unread
    bool Blank() const { return FieldCount == 0 && !TooLong; }
};

// Views into `line`, which must outlive them. Fields past the fourth are the
// name, so nothing beyond four views is ever kept.
TCornersInput SplitCornersLine(std::size_t number, std::string_view line, bool tooLong);

struct TLonLat {
    double Lon;
    double Lat;
};

// Reused from line to line, so a long run allocates nothing once warm.
struct TCornersResult {
    // In the order LTLat LTLon LDLat LDLon RTLat RTLon RDLat RDLon, degree
    // marks in UTF-8; those at TextCount and after were not computed, or
    // not asked for (TCornersSettings::Texts).
    std::array<std::string, CornerFieldCount> Texts;
    std::size_t TextCount = 0;
    // The values the texts were formatted from, in degrees; only for the
    // corners whose two texts were written.
    std::array<double, CornerFieldCount> Degrees{};
    std::size_t DegreeCount = 0;
    std::optional<double> CenterLat, CenterLon; // degrees, as the window holds them
    std::optional<double> H, V;                 // metres
    std::string Error;                          // empty on success; always UTF-8
    // The closed outline for the formats that draw one, its sides densified;
    // empty otherwise.
    std::vector<TLonLat> Outline;
    // With --crs: the corners and the center in the chosen system, and the
    // outline there as easting (Lon) and northing (Lat) in metres, rounded
    // to the millimetre, for the formats that draw it.
    bool Projected = false;
    TPlaneRectangle Plane;
    std::vector<TLonLat> PlaneOutline;
    bool Failed() const { return !Error.empty(); }
};

enum class TEarthModel {
    Sphere, // the window's: radius EarthRadius
    Wgs84,  // the WGS84 ellipsoid, through GeographicLib
};

struct TCornersSettings {
    char DecimalSeparator = '.';
    // A line no outline can be drawn for fails once its fields have read: a center latitude outside
    // -90..90, or an extent that is not more than 0 m or is longer than half a great circle (every
    // corner would then lie beyond the antipode).
    bool ForOutline = false;
    // On the sphere the texts are the window's; on WGS84 every line is held
    // to the outline's limits, since the window has no texts to keep.
    TEarthModel Earth = TEarthModel::Sphere;
    // Without texts only the degrees are computed (WriteCornerDegrees): the
    // same values, the same failures, Texts left empty.
    bool Texts = true;
};

// Computes the corners of a non-blank line as the window's Calculate command
// would from the same field texts, on the chosen earth. Failures end up in
// result.Error.
void ComputeCornersLine(const TCornersInput& input, const TCornersSettings& settings,
                        TCornersResult& result);
