#pragma once
// The corners in double precision, each degree value with a bound of its
// distance from the one the extended-format computation rounds to. Where no
// bound can be given the extended computation must run instead.

#include "Corners.h"

struct TBoundedDegrees {
    double Value;
    double Bound; // |Value - extended result| <= Bound, in degrees
};

struct TBoundedCorner {
    TBoundedDegrees Lat;
    TBoundedDegrees Lon;
};

class TDoubleCorners {
public:
    // Center in radians, extents in metres, as for ComputeCorner.
    TDoubleCorners(double phi1, double lambda1, double h, double v);

    // False outside the range the bound holds for (see the .cpp), within a
    // few hundred metres of a pole, and where the longitude's arctangent is
    // close to its cut at +-Pi; never throws.
    bool Corner(TCorner corner, TBoundedCorner& result) const;

private:
    bool m_usable = false;
    double m_lambda1 = 0;
    double m_sinPhi1 = 0;
    double m_cosPhi1 = 0;
    double m_sinDelta = 0;
    double m_cosDelta = 0;
    double m_sinAlpha = 0; // of the RT bearing: (H/2) / d
    double m_cosAlpha = 0; // (V/2) / d
    double m_deltaTrigError = 0;
    double m_sineError = 0;
};
