#pragma once
// What the tool does with one line after reading it: the corners, then the
// outline for the formats that draw one, then the plane coordinates for
// --crs. Shared by the program and the fuzz target of its line, so that both
// fail a line the same way.

#include "CornersLine.h"
#include "PlaneCorners.h"
#include "SystemName.h"

struct TLineStep {
    TCornersSettings Settings;
    double ToleranceMetres = 1;
    // Both set for --crs; PlaneOutline when the format draws the outline in
    // the plane system.
    TPlaneProjector* Projector = nullptr;
    const TSystemName* System = nullptr;
    bool PlaneOutline = false;
};

// A failure of any step ends in result.Error; nothing is thrown for a line.
void RunLineStep(const TLineStep& step, const TCornersInput& input, TCornersResult& result);
