#pragma once
// A rectangle whose outline the drawing formats cannot give: too small for
// doubles of degrees to draw, needing more points than one line may cost, or
// one that no polygon in longitude and latitude encloses. The line fails;
// the lines after it go on.

#include "Errors.h"

#include <cstddef>
#include <string_view>

class EOutlineError : public EAppError {
public:
    using EAppError::EAppError;
};

// "V 7e-28 m: an outline needs extents of at least 4e-06 m"
EOutlineError ExtentTooSmall(std::string_view name, double metres, double minMetres);
// "the outline needs more than 1000000 points at a tolerance of 1e-06 m"
EOutlineError TooManyPoints(std::size_t maxPoints, double toleranceMetres);
// "the rectangle holds both poles: no polygon in longitude and latitude
// outlines it"
EOutlineError BothPoles();
// "the sides are too long to draw: the outline would not hold the center",
// for corners so far apart that a side between them is no longer the
// rectangle's
EOutlineError SidesTooLong();
// "two corners fall together: the rectangle is too small for its nearness to
// a pole"
EOutlineError CornersTogether();
