/*
 * Places the four corners of a rectangle on the sphere and hands each to a sink as a text, a
 * degree value or both. The usual road takes a corner and its error bound from TDoubleCorners and
 * keeps it if the DMS text is certain within that bound; otherwise TExtendedCorners supplies that
 * corner. CornerDegrees with FormatDMSReference is the slow road whose texts the others must
 * match. Corners go out in WriteOrder, latitude before longitude, so an exception leaves the
 * earlier sink calls standing. The center must already be in radians, as ConvertCenter gives it.
 */
#include "Corners.h"

#include "AngleText.h"
#include "DMSWriter.h"
#include "DoubleCorners.h"
#include "Errors.h"
#include "ExtendedCorners.h"
#include "NumberText.h"
#include "SphereMath.h"

#include <array>
#include <cmath>
#include <optional>

namespace {

// The reference: each corner on its own, every step in the extended format.
TExtendedPoint CornerDegrees(double phi1, double lambda1, double h, double v, TCorner corner) {
    const Extended halfH = h / HalvingDivisor;
    const Extended halfV = v / HalvingDivisor;
    // d is held as a double, and TDoubleCorners forms it by the same call, so both computations
    // start from the same distance.
    const double d = HalfDiagonal(halfH, halfV);
    // The cast keeps this quotient in the extended format; two doubles would lose the digits delta
    // is meant to carry.
    const Extended delta = d / static_cast<Extended>(EarthRadius);
    // RD takes the arctangent with its arguments swapped and measured from east. For equal extents
    // that is Pi/4 + Pi/2 = 3 Pi/4, the southeast diagonal. The angle a corner does not use is
    // passed as 0.
    const Extended bearing = corner == TCorner::RD ? Bearing(corner, 0, ArcTan2(halfV, halfH))
                                                   : Bearing(corner, ArcTan2(halfH, halfV), 0);
    // Rounding here is part of the reference result: the BearingError of TDoubleCorners counts it,
    // so leaving it out would change what the bounds are measured against.
    const double theta = RoundToDouble(bearing);
    const TGeoPoint destination = DestinationPoint(phi1, lambda1, theta, delta);
    return {destination.Lat * RadiansToDegrees, destination.Lon * RadiansToDegrees};
}

// The same order as TCornerField, so a sink sees the field numbers rise from 0 to 7.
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
    // Reached only by a value that is none of the enumerators.
    return TCornerField::LTLat;
}

// Each corner's longitude field directly follows its latitude field.
TCornerField LonField(TCorner corner) {
    // RT gives RTLat, number 4, hence RTLon, number 5; a field inserted between a pair would break
    // this.
    return static_cast<TCornerField>(static_cast<int>(LatField(corner)) + 1);
}

// The letters do not follow the sign: a southern or western angle keeps N or E and carries its
// minus on the numbers.
constexpr char LatLetter = 'N';
constexpr char LonLetter = 'E';

std::string Lettered(char letter, const std::string& dms) {
    std::string text(1, letter);
    text += dms;
    return text;
}

// The latitude is written before the longitude is rounded and formatted: a
// longitude too large for either fails after it.
template <class TValueSink>
void WriteExtendedCorner(TCorner corner, const TExtendedPoint& degrees, char decimalSeparator,
                         const TValueSink& sink) {
    const double lat = RoundToDouble(degrees.Lat);
    sink(LatField(corner), Lettered(LatLetter, FormatDMS(lat, decimalSeparator)), lat);
    const double lon = RoundToDouble(degrees.Lon);
    sink(LonField(corner), Lettered(LonLetter, FormatDMS(lon, decimalSeparator)), lon);
}

// Both texts of a corner from the double computation, or false when either
// is not certain; nothing is written then.
bool TryCertainTexts(const TBoundedCorner& corner, char decimalSeparator, TDMSText& lat,
                     TDMSText& lon) {
    // The letters go in first because TryWriteDMS appends at Length. After a failure the buffers
    // still hold them, and perhaps the whole latitude, so the caller must pass empty buffers and
    // discard them on false.
    lat.Append(LatLetter);
    lon.Append(LonLetter);
    return TryWriteDMS(corner.Lat.Value, corner.Lat.Bound, decimalSeparator, lat) &&
           TryWriteDMS(corner.Lon.Value, corner.Lon.Bound, decimalSeparator, lon);
}

// WriteCorners and WriteCornerValues, the sink called with each text and its value.
template <class TValueSink>
void WriteCornersTo(TGeoPoint centerRadians, double h, double v, char decimalSeparator,
                    const TValueSink& sink) {
    // Outside its domain, such as |phi1| above 4, Corner returns false for each corner and the
    // extended computation does all the work.
    const TDoubleCorners fast(centerRadians.Lat, centerRadians.Lon, h, v);
    // Formed at the first corner whose texts the double computation cannot
    // vouch for; most runs never need it.
    std::optional<TExtendedCorners> exact;
    // One buffer for the certain texts: a longitude such as "E-120\xB0" "-30'-54.15\""
    // is too long for the short-string storage, and the sink copies what it keeps.
    std::string text;
    for (const TCorner corner : WriteOrder) {
        TBoundedCorner bounded{};
        TDMSText lat;
        TDMSText lon;
        // Both texts must be certain before either is sent, so a corner's latitude and longitude
        // come from one computation.
        if (fast.Corner(corner, bounded) && TryCertainTexts(bounded, decimalSeparator, lat, lon)) {
            text.assign(lat.Chars, lat.Length);
            sink(LatField(corner), text, bounded.Lat.Value);
            text.assign(lon.Chars, lon.Length);
            sink(LonField(corner), text, bounded.Lon.Value);
            continue;
        }
        // Built inside the loop so that anything its constructor throws comes after the writes of
        // the corners already done.
        if (!exact)
            exact.emplace(centerRadians.Lat, centerRadians.Lon, h, v);
        WriteExtendedCorner(corner, exact->Degrees(corner), decimalSeparator, sink);
    }
}

} // namespace

// Names must keep the order of TCornerField. The cast to an unsigned index turns a negative value
// into a huge one, so a single comparison catches both ends.
const char* CornerFieldName(TCornerField field) {
    static constexpr std::array<const char*, CornerFieldCount> Names = {
        "LTLat", "LTLon", "LDLat", "LDLon", "RTLat", "RTLon", "RDLat", "RDLon"};
    const auto index = static_cast<std::size_t>(field);
    return index < Names.size() ? Names[index] : "";
}

// The great-circle destination formula. From phi1 = 0 heading east (theta = Pi/2) with delta =
// 0.1, the latitude stays about 0 and the longitude grows by atan2(sin 0.1, cos 0.1) = 0.1.
TGeoPoint DestinationPoint(double phi1, double lambda1, double theta, Extended delta) {
    const Extended sinPhi1 = Sin(phi1);
    const Extended cosPhi1 = Cos(phi1);
    const Extended sinDelta = Sin(delta);
    const Extended cosDelta = Cos(delta);
    // phi2 is rounded before its sine is taken below, and step 7 of the error analysis in
    // TDoubleCorners relies on that.
    const double phi2 = RoundToDouble(ArcSin(sinPhi1 * cosDelta + cosPhi1 * sinDelta * Cos(theta)));
    // The two-argument arctangent keeps the quadrant when the path crosses a pole: phi1 = 0, theta
    // = 0, delta = 2 gives y = cos 2, about -0.42, and x = 0, so the longitude turns by Pi.
    const Extended deltaLambda =
        ArcTan2(Sin(theta) * sinDelta * cosPhi1, cosDelta - sinPhi1 * Sin(phi2));
    // No wrap into -Pi..Pi: a corner beyond the antimeridian keeps its longitude.
    const double lambda2 = RoundToDouble(lambda1 + deltaLambda);
    return {phi2, lambda2};
}

TGeoPoint ComputeCorner(double phi1, double lambda1, double h, double v, TCorner corner) {
    const TExtendedPoint degrees = CornerDegrees(phi1, lambda1, h, v, corner);
    const double lat = RoundToDouble(degrees.Lat);
    return {lat, RoundToDouble(degrees.Lon)};
}

// The products are formed in the extended format and rounded once, while Lat and Lon keep the
// degrees unrounded. Latitude is both read and rounded before the longitude text is touched, so
// its failure comes first.
TCenterDegrees ConvertCenterDegrees(std::string_view latText, std::string_view lonText,
                                    char decimalSeparator) {
    const Extended lat = ParseNumber(latText, decimalSeparator);
    const double phi1 = RoundToDouble(lat * DegreesToRadians);
    const Extended lon = ParseNumber(lonText, decimalSeparator);
    const double lambda1 = RoundToDouble(lon * DegreesToRadians);
    return {{phi1, lambda1}, lat, lon};
}

TGeoPoint ConvertCenter(std::string_view latText, std::string_view lonText, char decimalSeparator) {
    return ConvertCenterDegrees(latText, lonText, decimalSeparator).Radians;
}

void WriteCorners(TGeoPoint centerRadians, double h, double v, char decimalSeparator,
                  const TCornerSink& sink) {
    WriteCornersTo(
        centerRadians, h, v, decimalSeparator,
        [&sink](TCornerField field, const std::string& text, double) { sink(field, text); });
}

// The text reference holds only during the call: on the certain path the longitude overwrites the
// latitude in the same buffer.
void WriteCornerValues(TGeoPoint centerRadians, double h, double v, char decimalSeparator,
                       const TCornerValueSink& sink) {
    WriteCornersTo(centerRadians, h, v, decimalSeparator, sink);
}

// The choice between the two computations must stay in step with WriteCornersTo. If the tests
// differed, a corner could get the double value here and the extended one there, and the values
// would no longer agree to the bit.
void WriteCornerDegrees(TGeoPoint centerRadians, double h, double v, char decimalSeparator,
                        const TCornerDegreeSink& sink) {
    const TDoubleCorners fast(centerRadians.Lat, centerRadians.Lon, h, v);
    std::optional<TExtendedCorners> exact;
    for (const TCorner corner : WriteOrder) {
        TBoundedCorner bounded{};
        if (fast.Corner(corner, bounded) && IsDMSCertain(bounded.Lat.Value, bounded.Lat.Bound) &&
            IsDMSCertain(bounded.Lon.Value, bounded.Lon.Bound)) {
            sink(LatField(corner), bounded.Lat.Value);
            sink(LonField(corner), bounded.Lon.Value);
            continue;
        }
        if (!exact)
            exact.emplace(centerRadians.Lat, centerRadians.Lon, h, v);
        // The text is formed and dropped so that a longitude that fails to format still fails
        // after its latitude was sent.
        WriteExtendedCorner(corner, exact->Degrees(corner), decimalSeparator,
                            [&sink](TCornerField field, const std::string&, double degrees) {
                                sink(field, degrees);
                            });
    }
}

// Does without the error bounds of TDoubleCorners, though FormatDMS may still write a text by
// integer arithmetic, with bound 0.
void WriteCornersExtended(TGeoPoint centerRadians, double h, double v, char decimalSeparator,
                          const TCornerSink& sink) {
    const TExtendedCorners exact(centerRadians.Lat, centerRadians.Lon, h, v);
    for (const TCorner corner : WriteOrder)
        WriteExtendedCorner(
            corner, exact.Degrees(corner), decimalSeparator,
            [&sink](TCornerField field, const std::string& text, double) { sink(field, text); });
}

void WriteCornersReference(TGeoPoint centerRadians, double h, double v, char decimalSeparator,
                           const TCornerSink& sink) {
    for (const TCorner corner : WriteOrder) {
        const TExtendedPoint degrees =
            CornerDegrees(centerRadians.Lat, centerRadians.Lon, h, v, corner);
        // Latitude is rounded, formatted and sent before the longitude is rounded, the same
        // sequence as in WriteExtendedCorner, so failures fall at the same point.
        sink(LatField(corner),
             Lettered(LatLetter, FormatDMSReference(RoundToDouble(degrees.Lat), decimalSeparator)));
        sink(LonField(corner),
             Lettered(LonLetter, FormatDMSReference(RoundToDouble(degrees.Lon), decimalSeparator)));
    }
}

// Texts "0" and "0" with h = v = 20000 give half sides of 10000 m, d about 14142 m and delta about
// 0.00222; LT then lies near latitude 0.0899 and longitude -0.0899 degrees.
void CalculateCorners(std::string_view latText, std::string_view lonText, double h, double v,
                      char decimalSeparator, const TCornerSink& sink) {
    const TGeoPoint center = ConvertCenter(latText, lonText, decimalSeparator);
    WriteCorners(center, h, v, decimalSeparator, sink);
}
