#pragma once
// The four corners in the extended format with the work they share done
// once: the center's sine and cosine, the angular distance with its sine and
// cosine, and the two arctangents of the half extents. Each is the value the
// one-corner computation forms from the same operands, so every corner comes
// out bit for bit as ComputeCorner gives it.

#include "Corners.h"
#include "SphereMath.h"

#include <array>

class TExtendedCorners {
public:
    // Center in radians, extents in metres. Throws nothing: the only failure
    // of the computation, the arcsine's, belongs to a corner.
    TExtendedCorners(double phi1, double lambda1, double h, double v);

    // Throws EInvalidOp where the arcsine's argument rounds past +-1.
    TExtendedPoint Degrees(TCorner corner) const;

private:
    double m_lambda1;
    Extended m_sinPhi1;
    Extended m_cosPhi1;
    Extended m_sinDelta;
    Extended m_cosDelta;
    std::array<double, 4> m_theta; // indexed by TCorner
};
