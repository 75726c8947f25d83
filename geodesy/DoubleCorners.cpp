#include "DoubleCorners.h"

#include "DoubleMath.h"
#include "SphereMath.h"

#include <cmath>

// How far the double computation below can be from the extended one.
//
// Notation: U = 2^-53, the unit roundoff of a double. For each quantity q,
// e(q) bounds |q as computed here - q as the extended computation holds it|.
// Both computations are compared with the exact real value of the same
// formula; e(q) is the sum of the two distances. Terms of second order in
// the errors (products of two of them, and |value| taken from this side
// instead of the exact one) are left out below and covered by the final
// factor 2: the checks in Corner() keep every first-order term far below 1.
//
// Assumptions on the elementary functions (the project's own, the same on
// every platform; DoubleMath.h and ExtendedMath.h, measured against MPFR in
// their tests):
//  (L1) SinCosDouble, ArcSinDouble and Atan2Double are within 3 ulp (see
//       DoubleMath.cpp): a relative error of 6 U. The budget LibmError = 8 U
//       covers that; against MPFR on millions of arguments they stayed
//       within 2.3 ulp.
//  (L2) SinExtended, CosExtended and Atan2Extended are within 0.6 ulp of
//       the exact value (measured: 0.53); for the arguments met here (sin
//       and cos of at most 10 in magnitude: phi1 and delta up to 4, bearings
//       up to 3 Pi; atan2 results up to Pi) that is below 2^-62.7 absolute.
//       The budget ExtendedLibmError = 2^-58 leaves a factor of 25.
//  (L3) + - * / sqrt round correctly: U in double, 2^-64 in the extended format.
//
// Domain (else the extended path runs): |phi1| <= 4, |lambda1| <= 10^6,
// delta = d / R <= 4, and d = 0 or d >= 2^-900 (so every quotient below is
// a normal number).
//
//  1. d is formed exactly as there, so it is the same double. delta: one
//     rounding each side, e(delta) <= (U + 2^-64) delta <= 1.01 U delta.
//  2. A sine or cosine: T = LibmError + ExtendedLibmError on the evaluation,
//     plus the argument's difference (|d sin/dx| <= 1):
//       e(sin phi1), e(cos phi1) <= T;
//       e(sin delta), e(cos delta) <= 1.01 U delta + T  (m_deltaTrigError).
//  3. The bearing. Here sin and cos of the four bearings are +-(H/2)/d and
//     +-(V/2)/d, the sine and cosine of alpha = atan2(H/2, V/2): for every
//     sign of the extents each bearing of the table is +-alpha + k Pi/2 with
//     those values (the RD bearing atan2(V/2, H/2) + Pi/2 equals Pi - alpha
//     up to 2 Pi). d is within 1.01 U of the exact half diagonal and the
//     quotient rounds once: 2.02 U. There the bearing is rounded to a double
//     of magnitude at most 3 Pi (U |theta| <= 9.43 U) after Atan2Extended
//     and two extended operations (<= 2^-58 + 2^-62), then its sine and
//     cosine (2^-58):
//       e(sin theta), e(cos theta) <= BearingError = 12 U.
//     With d = 0 both sides multiply the bearing's terms by sin 0 = 0 exactly.
//  4. s = sin phi1 cos delta + cos phi1 sin delta cos theta, the arcsine's
//     argument. Inputs: e(sin phi1) + e(cos delta) + e(cos phi1) +
//     e(sin delta) + BearingError |sin delta|; our roundings: U per product
//     and sum, at most 5 U as every term is at most 1 and |s| <= 2; theirs
//     0.01 U. This is m_sineError (E_s).
//  5. phi2 = asin(s). Let c_lo be a lower bound of sqrt(1 - s^2) over
//     |s| <= |s_here| + E_s (required: that stays below 1 - 2^-30, which also
//     keeps the extended square root from failing). By the mean value
//     theorem the two arguments give arcsines within E_s / c_lo. There:
//     1 - x*x carries 2^-63, which the square root turns into at most
//     2^-63 / c_lo and atan2 passes on with a factor |s| <= 1; Atan2Extended
//     2^-58; rounding to a double U |phi2| <= 1.58 U. Here ArcSinDouble:
//     8 U |phi2| <= 12.57 U.
//       e(phi2) <= (E_s + 2^-63) / c_lo + 2^-58 + 1.58 U + 12.57 U.
//  6. Latitude in degrees: there RD(phi2 * 180/Pi) with the constant and
//     the product in the extended format; here the double 180/Pi (U) and
//     one rounding. e(lat) <= R2D e(phi2) + 3.01 U |lat|.
//  7. sin phi2 there is sinl of the rounded phi2; here s stands for it:
//       e(sin phi2) <= E_s + (1.58 U + 2^-63 / c_lo + 2^-58) + 2^-58.
//  8. x = sin theta sin delta cos phi1:
//       e(x) <= BearingError |sin delta| + e(sin delta) + e(cos phi1) + 2.01 U |x|.
//     y = cos delta - sin phi1 sin phi2:
//       e(y) <= e(cos delta) + e(sin phi1) + e(sin phi2) + 3.01 U.
//  9. dlambda = atan2(x, y). Over the rectangle |x - x_here| <= e(x),
//     |y - y_here| <= e(y), atan2 has gradient 1 / r, r the distance from
//     the origin; with r_lo = hypot(x, y) - e(x) - e(y) > 0 and the rectangle
//     clear of the cut (x = 0, y < 0, where atan2 jumps between -Pi and Pi),
//     the segment between the two points stays where atan2 is smooth:
//       e(dlambda) <= (e(x) + e(y)) / r_lo + 8 U |dlambda| + 2^-58.
// 10. lambda2 = lambda1 + dlambda, rounded on each side:
//       e(lambda2) <= e(dlambda) + 2.01 U |lambda2|;
//     longitude in degrees as in 6: e(lon) <= R2D e(lambda2) + 3.01 U |lon|.
// 11. The bounds themselves are computed in double with relative errors of a
//     few U; with the second-order terms that is covered by the factor 2.

namespace {

constexpr double U = 0x1p-53;
constexpr double ExtendedRounding = 0x1p-64;
constexpr double LibmError = 8 * U;
constexpr double ExtendedLibmError = 0x1p-58;
constexpr double TrigError = LibmError + ExtendedLibmError;
constexpr double DeltaRounding = 1.01 * U;
constexpr double BearingError = 12 * U;
constexpr double SineRounding = 5.01 * U;
constexpr double HalfPiMagnitude = 1.5708;
constexpr double Phi2Rounding = 2 * ExtendedLibmError + (U + LibmError) * HalfPiMagnitude;
constexpr double SquareRootInput = 2 * ExtendedRounding; // 1 - x*x in the extended format
constexpr double ProductRounding = 2.01 * U;
constexpr double DifferenceRounding = 3.01 * U;
constexpr double SumRounding = 2.01 * U;
constexpr double DegreesRounding = 3.01 * U;
constexpr double BoundComputation = 4 * U; // rounding of hypot and sqrt below
constexpr double SafetyFactor = 2;

constexpr double LargestLatitude = 4;             // radians
constexpr double LargestLongitude = 1e6;          // radians; keeps degrees below 10^9
constexpr double LargestDelta = 4;                // radians
constexpr double SmallestHalfDiagonal = 0x1p-900; // metres
// Within about 280 m of a pole the arcsine's slope makes any bound useless.
constexpr double LargestArcSinArgument = 1 - 0x1p-30;

constexpr double R2D = static_cast<double>(RadiansToDegrees);

} // namespace

TDoubleCorners::TDoubleCorners(double phi1, double lambda1, double h, double v) {
    const Extended halfH = h / HalvingDivisor;
    const Extended halfV = v / HalvingDivisor;
    const double d = HalfDiagonal(halfH, halfV);
    const double delta = d / EarthRadius;
    m_usable = std::fabs(phi1) <= LargestLatitude && std::fabs(lambda1) <= LargestLongitude &&
               delta <= LargestDelta && (d == 0 || d >= SmallestHalfDiagonal);
    if (!m_usable)
        return;
    m_lambda1 = lambda1;
    const TSinCosDouble phi1Trig = SinCosDouble(phi1);
    const TSinCosDouble deltaTrig = SinCosDouble(delta);
    m_sinPhi1 = phi1Trig.Sin;
    m_cosPhi1 = phi1Trig.Cos;
    m_sinDelta = deltaTrig.Sin;
    m_cosDelta = deltaTrig.Cos;
    // Any bearing serves when d = 0: sin delta = 0 removes it on both sides.
    m_sinAlpha = d == 0 ? 0 : static_cast<double>(halfH) / d;
    m_cosAlpha = d == 0 ? 1 : static_cast<double>(halfV) / d;
    m_deltaTrigError = DeltaRounding * delta + TrigError;
    m_sineError =
        2 * TrigError + 2 * m_deltaTrigError + BearingError * std::fabs(m_sinDelta) + SineRounding;
}

bool TDoubleCorners::Corner(TCorner corner, TBoundedCorner& result) const {
    if (!m_usable)
        return false;
    const bool west = corner == TCorner::LT || corner == TCorner::LD;
    const bool south = corner == TCorner::LD || corner == TCorner::RD;
    const double sinTheta = west ? -m_sinAlpha : m_sinAlpha;
    const double cosTheta = south ? -m_cosAlpha : m_cosAlpha;

    const double s = m_sinPhi1 * m_cosDelta + m_cosPhi1 * m_sinDelta * cosTheta;
    const double sLargest = std::fabs(s) + m_sineError;
    if (!(sLargest <= LargestArcSinArgument))
        return false;
    const double cosLow = std::sqrt((1 - sLargest) * (1 + sLargest)) * (1 - BoundComputation);
    const double phi2 = ArcSinDouble(s);
    const double phi2Error = (m_sineError + SquareRootInput) / cosLow + Phi2Rounding;
    const double sinPhi2Error = m_sineError + SquareRootInput / cosLow + Phi2Rounding;

    const double x = sinTheta * m_sinDelta * m_cosPhi1;
    const double y = m_cosDelta - m_sinPhi1 * s;
    const double xError = BearingError * std::fabs(m_sinDelta) + m_deltaTrigError + TrigError +
                          ProductRounding * std::fabs(x);
    const double yError = m_deltaTrigError + TrigError + sinPhi2Error + DifferenceRounding;
    if (std::fabs(x) <= xError && y - yError <= 0)
        return false;
    const double rLow = std::sqrt(x * x + y * y) * (1 - BoundComputation) - (xError + yError);
    if (!(rLow > 0))
        return false;
    const double deltaLambda = Atan2Double(x, y);
    const double deltaLambdaError =
        (xError + yError) / rLow + LibmError * std::fabs(deltaLambda) + ExtendedLibmError;
    const double lambda2 = m_lambda1 + deltaLambda;

    const double lat = phi2 * R2D;
    const double lon = lambda2 * R2D;
    result.Lat = {lat, SafetyFactor * (R2D * phi2Error + DegreesRounding * std::fabs(lat))};
    result.Lon = {lon, SafetyFactor * (R2D * (deltaLambdaError + SumRounding * std::fabs(lambda2)) +
                                       DegreesRounding * std::fabs(lon))};
    return true;
}
