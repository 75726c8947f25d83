#pragma once
// Inputs of the corner computation for comparing its paths: centers and
// extents of every scale, and inputs moved onto the points where a corner
// text changes.

#include "Corners.h"

#include <cstdint>
#include <random>

struct TCornerCase {
    TGeoPoint Center; // radians
    double H;
    double V;
    char Separator;
};

enum class TCaseKind {
    Anywhere,         // the whole globe, extents from centimetres to 20,000 km
    NearPole,         // centers down to 10^-9 degrees from a pole, and on it
    NearAntimeridian, // longitudes around +-180 degrees and beyond
    OddInputs,        // zero, negative, tiny and huge extents; centers out of range
    OnRounding,       // a corner within a few ulp of a change of its text
};
constexpr int CaseKindCount = 5;

class TCornerCaseSource {
public:
    explicit TCornerCaseSource(std::uint64_t seed) : m_random(seed) {}

    TCornerCase Next(TCaseKind kind);

private:
    double Uniform(double low, double high);
    double Extent();
    TCornerCase Around(double latDegrees, double lonDegrees);
    TCornerCase Anywhere();
    TCornerCase NearPole();
    TCornerCase NearAntimeridian();
    TCornerCase OddInputs();
    TCornerCase OnRounding();

    std::mt19937_64 m_random;
};
