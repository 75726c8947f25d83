#pragma once
// A line's corners in the plane system of --crs: the corners computed on
// WGS 84 and transformed through PROJ, one operation for the whole
// rectangle.

#include "CornersLine.h"
#include "PlaneCorners.h"
#include "SystemName.h"

// Fills result.Plane (and result.PlaneOutline when `withOutline`) from the
// corner degrees and the center; a system that cannot take the rectangle
// (its center outside the system's area, a point PROJ cannot transform)
// fails the line with PROJ's or the system's reason.
void ProjectCornersLine(TPlaneProjector& projector, const TSystemName& system, bool withOutline,
                        TCornersResult& result);

// Each corner's northing and easting in the order LT, LD, RT, RD (then the
// center's with `withCenter`), `separator` before each.
void AppendPlaneCorners(std::string& output, const TPlaneRectangle& plane, char separator,
                        char decimalSeparator, bool withCenter);
