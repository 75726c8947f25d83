#include "Corners.h"

#include "AngleText.h"
#include "Errors.h"
#include "NumberText.h"

#include <array>
#include <cmath>

namespace {

// Each literal rounds to the extended value nearest to the true constant;
// for the two conversion factors that is also the extended quotient of Pi.
constexpr Extended Pi = 3.14159265358979323846264338327950288L;
constexpr Extended TwoPi = 2 * Pi;
constexpr Extended HalfPi = Pi / 2;
constexpr Extended DegreesToRadians = 0.01745329251994329576923690768488613L; ///< Pi / 180
constexpr Extended RadiansToDegrees = 57.29577951308232087679815481410517L;   ///< 180 / Pi
static_assert(DegreesToRadians == Pi / 180 && RadiansToDegrees == 180 / Pi);

constexpr Extended HalvingDivisor = 2;

// Beyond 2^63 radians the argument's reduction has no meaningful digits
// left; such angles are defined to give 0.
constexpr Extended TrigArgumentLimit = 0x1p63L;

Extended Sin(Extended x) {
    return std::fabs(x) >= TrigArgumentLimit ? 0 : std::sin(x);
}
Extended Cos(Extended x) {
    return std::fabs(x) >= TrigArgumentLimit ? 0 : std::cos(x);
}

Extended Sqrt(Extended x) {
    if (x < 0)
        throw EInvalidOp();
    return std::sqrt(x);
}

// Through atan2 rather than asin: an argument rounded just past +-1 within
// millimetres of a pole must fail in the square root, not give NaN.
Extended ArcSin(Extended x) {
    return std::atan2(x, Sqrt(1 - x * x));
}

Extended Bearing(TCorner corner, Extended halfH, Extended halfV) {
    switch (corner) {
    case TCorner::LT:
        return TwoPi - std::atan2(halfH, halfV);
    case TCorner::LD:
        return std::atan2(halfH, halfV) + Pi;
    case TCorner::RT:
        return std::atan2(halfH, halfV);
    case TCorner::RD:
        // Not Pi - atan2(H/2, V/2): this form fixes the last bit and the
        // direction for zero and negative extents.
        return std::atan2(halfV, halfH) + HalfPi;
    }
    return 0;
}

struct TExtendedPoint {
    Extended Lat;
    Extended Lon;
};

// The corner in degrees before its rounding to doubles, which the Calculate
// command does field by field as each text is formatted.
TExtendedPoint CornerDegrees(double phi1, double lambda1, double h, double v, TCorner corner) {
    const Extended halfH = h / HalvingDivisor;
    const Extended halfV = v / HalvingDivisor;
    const double d = RoundToDouble(Sqrt(halfH * halfH + halfV * halfV));
    const Extended delta = d / static_cast<Extended>(EarthRadius);
    const double theta = RoundToDouble(Bearing(corner, halfH, halfV));
    const TGeoPoint destination = DestinationPoint(phi1, lambda1, theta, delta);
    return {destination.Lat * RadiansToDegrees, destination.Lon * RadiansToDegrees};
}

constexpr std::array<TCorner, 4> WriteOrder = {TCorner::LT, TCorner::LD, TCorner::RT, TCorner::RD};

TCornerField LatField(TCorner corner) {
    switch (corner) {
    case TCorner::LT:
        return TCornerField::LTLat;
    case TCorner::LD:
        return TCornerField::LDLat;
    case TCorner::RT:
        return TCornerField::RTLat;
    case TCorner::RD:
        return TCornerField::RDLat;
    }
    return TCornerField::LTLat;
}

// Each corner's longitude field directly follows its latitude field.
TCornerField LonField(TCorner corner) {
    return static_cast<TCornerField>(static_cast<int>(LatField(corner)) + 1);
}

} // namespace

const char* CornerFieldName(TCornerField field) {
    static constexpr std::array<const char*, CornerFieldCount> Names = {
        "LTLat", "LTLon", "LDLat", "LDLon", "RTLat", "RTLon", "RDLat", "RDLon"};
    const auto index = static_cast<std::size_t>(field);
    return index < Names.size() ? Names[index] : "";
}

TGeoPoint DestinationPoint(double phi1, double lambda1, double theta, Extended delta) {
    const Extended sinPhi1 = Sin(phi1);
    const Extended cosPhi1 = Cos(phi1);
    const Extended sinDelta = Sin(delta);
    const Extended cosDelta = Cos(delta);
    const double phi2 = RoundToDouble(ArcSin(sinPhi1 * cosDelta + cosPhi1 * sinDelta * Cos(theta)));
    const Extended deltaLambda =
        std::atan2(Sin(theta) * sinDelta * cosPhi1, cosDelta - sinPhi1 * Sin(phi2));
    // No wrap into -Pi..Pi: a corner beyond the antimeridian keeps its longitude.
    const double lambda2 = RoundToDouble(lambda1 + deltaLambda);
    return {phi2, lambda2};
}

TGeoPoint ComputeCorner(double phi1, double lambda1, double h, double v, TCorner corner) {
    const TExtendedPoint degrees = CornerDegrees(phi1, lambda1, h, v, corner);
    const double lat = RoundToDouble(degrees.Lat);
    return {lat, RoundToDouble(degrees.Lon)};
}

TGeoPoint ConvertCenter(std::string_view latText, std::string_view lonText, char decimalSeparator) {
    const double phi1 = RoundToDouble(ParseNumber(latText, decimalSeparator) * DegreesToRadians);
    const double lambda1 = RoundToDouble(ParseNumber(lonText, decimalSeparator) * DegreesToRadians);
    return {phi1, lambda1};
}

void WriteCorners(TGeoPoint centerRadians, double h, double v, char decimalSeparator,
                  const TCornerSink& sink) {
    for (const TCorner corner : WriteOrder) {
        const TExtendedPoint degrees =
            CornerDegrees(centerRadians.Lat, centerRadians.Lon, h, v, corner);
        // The latitude is written before the longitude is rounded and
        // formatted: a longitude too large for either fails after it.
        sink(LatField(corner), "N" + FormatDMS(RoundToDouble(degrees.Lat), decimalSeparator));
        sink(LonField(corner), "E" + FormatDMS(RoundToDouble(degrees.Lon), decimalSeparator));
    }
}

void CalculateCorners(std::string_view latText, std::string_view lonText, double h, double v,
                      char decimalSeparator, const TCornerSink& sink) {
    const TGeoPoint center = ConvertCenter(latText, lonText, decimalSeparator);
    WriteCorners(center, h, v, decimalSeparator, sink);
}
