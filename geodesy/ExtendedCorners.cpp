/*
 * Solves the spherical destination problem in two stages: the constructor prepares the
 * trigonometric terms and one bearing per corner, and Degrees turns a bearing into latitude, then
 * uses that latitude for the longitude.
 */
#include "ExtendedCorners.h"

TExtendedCorners::TExtendedCorners(double phi1, double lambda1, double h, double v)
    : m_lambda1(lambda1) {
    const Extended halfH = h / HalvingDivisor;
    const Extended halfV = v / HalvingDivisor;
    const double d = HalfDiagonal(halfH, halfV);
    const Extended delta = d / static_cast<Extended>(EarthRadius);
    const TSinCos phi1Trig = SinCos(phi1);
    const TSinCos deltaTrig = SinCos(delta);
    m_sinPhi1 = phi1Trig.Sin;
    m_cosPhi1 = phi1Trig.Cos;
    m_sinDelta = deltaTrig.Sin;
    m_cosDelta = deltaTrig.Cos;
    const Extended eastOverNorth = ArcTan2(halfH, halfV);
    const Extended northOverEast = ArcTan2(halfV, halfH);
    // Every corner must be listed, as m_theta has no initializer and Degrees reads it unchecked.
    for (const TCorner corner : {TCorner::LT, TCorner::LD, TCorner::RT, TCorner::RD})
        m_theta[static_cast<std::size_t>(corner)] =
            RoundToDouble(Bearing(corner, eastOverNorth, northOverEast));
}

// The steps of DestinationPoint, operand for operand.
TExtendedPoint TExtendedCorners::Degrees(TCorner corner) const {
    const double theta = m_theta[static_cast<std::size_t>(corner)];
    // Rounded before Sin(phi2) below uses it; keeping the extended value could change the
    // longitude's last bits.
    const double phi2 =
        RoundToDouble(ArcSin(m_sinPhi1 * m_cosDelta + m_cosPhi1 * m_sinDelta * Cos(theta)));
    const Extended deltaLambda =
        ArcTan2(Sin(theta) * m_sinDelta * m_cosPhi1, m_cosDelta - m_sinPhi1 * Sin(phi2));
    // The sum is not wrapped: a center at 179 degrees with a difference of 2 gives 181.
    const double lambda2 = RoundToDouble(m_lambda1 + deltaLambda);
    return {phi2 * RadiansToDegrees, lambda2 * RadiansToDegrees};
}
