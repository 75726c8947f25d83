/*
 * Builds the errors for rectangles that cannot be outlined. The functions return the exception, so
 * throwing it is left to the caller, and limits come in as arguments for the message to name.
 */
#include "OutlineError.h"

#include <charconv>
#include <string>

namespace {

std::string Shortest(double value) {
    char text[32];
    const auto [end, error] = std::to_chars(text, text + sizeof text, value);
    return std::string(text, end);
}

} // namespace

// For "width", 0.5 and 1: "width 0.5 m: an outline needs extents of at least 1 m".
EOutlineError ExtentTooSmall(std::string_view name, double metres, double minMetres) {
    return EOutlineError(std::string(name) + " " + Shortest(metres) +
                         " m: an outline needs extents of at least " + Shortest(minMetres) + " m");
}

EOutlineError TooManyPoints(std::size_t maxPoints, double toleranceMetres) {
    char count[24];
    const auto [end, error] = std::to_chars(count, count + sizeof count, maxPoints);
    return EOutlineError("the outline needs more than " + std::string(count, end) +
                         " points at a tolerance of " + Shortest(toleranceMetres) + " m");
}

EOutlineError BothPoles() {
    return EOutlineError(
        "the rectangle holds both poles: no polygon in longitude and latitude outlines it");
}

EOutlineError SidesTooLong() {
    return EOutlineError("the sides are too long to draw: the outline would not hold the center");
}

// Names no minimum, since what is too small depends on the distance to the pole.
EOutlineError CornersTogether() {
    return EOutlineError(
        "two corners fall together: the rectangle is too small for its nearness to a pole");
}
