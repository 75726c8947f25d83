#pragma once
// Corners of a rectangle on a sphere, placed from its center by great circles.

#include "Extended.h"

#include <functional>
#include <string>
#include <string_view>

constexpr double EarthRadius = 6371000.0; ///< metres

enum class TCorner { LT, LD, RT, RD };

struct TGeoPoint {
    double Lat; // latitude
    double Lon; // longitude
};

// The eight corner fields in the order the Calculate command writes them.
enum class TCornerField { LTLat, LTLon, LDLat, LDLon, RTLat, RTLon, RDLat, RDLon };
constexpr int CornerFieldCount = 8;
const char* CornerFieldName(TCornerField field);

// Radians in, radians out. The angular distance stays extended: it is formed
// from the half diagonal where it is used and never rounded to a double.
TGeoPoint DestinationPoint(double phi1, double lambda1, double theta, Extended delta);

// Center in radians, extents in metres; the corner in degrees.
TGeoPoint ComputeCorner(double phi1, double lambda1, double h, double v, TCorner corner);

// The center converted from its decimal-degree texts: latitude first, so its
// text is the one quoted when both fail. Radians. Throws EConvertError, EOverflow.
TGeoPoint ConvertCenter(std::string_view latText, std::string_view lonText, char decimalSeparator);

// ConvertCenter, with the degrees each text reads as, for callers that need
// both without reading the texts twice.
struct TCenterDegrees {
    TGeoPoint Radians;
    Extended Lat;
    Extended Lon;
};
TCenterDegrees ConvertCenterDegrees(std::string_view latText, std::string_view lonText,
                                    char decimalSeparator);

using TCornerSink = std::function<void(TCornerField, const std::string&)>;

// Computes the corners one at a time and writes each corner's two texts
// ("N" / "E" + FormatDMS) before computing the next. A failure part-way leaves
// exactly the earlier writes done. The texts and failures are those of
// WriteCornersReference for every input; a corner is computed in double
// precision where a bound of that computation's error shows its texts to be
// certain, and in the extended format otherwise.
void WriteCorners(TGeoPoint centerRadians, double h, double v, char decimalSeparator,
                  const TCornerSink& sink);

// A corner text and the degree value it is formatted from.
using TCornerValueSink = std::function<void(TCornerField, const std::string&, double degrees)>;

// WriteCorners, each text handed on with its value: the double computation's
// where that vouches for the text, else the extended computation's rounded
// to a double. FormatDMS of the value gives the text either way. The value
// need not be ComputeCorner's to the bit: it lies within the double
// computation's bound of it (TDoubleCorners), some 10^-14 degrees, and near
// a pole, where the arcsine is steep and a degree of longitude short, up to
// some 10^-9 degrees.
void WriteCornerValues(TGeoPoint centerRadians, double h, double v, char decimalSeparator,
                       const TCornerValueSink& sink);

// A corner value without its text.
using TCornerDegreeSink = std::function<void(TCornerField, double degrees)>;

// WriteCornerValues' values without forming the certain texts, for writers
// of numbers alone: the same values to the bit, and the same failures after
// the same corners, since a corner whose text is not certain is still
// formatted where it may fail.
void WriteCornerDegrees(TGeoPoint centerRadians, double h, double v, char decimalSeparator,
                        const TCornerDegreeSink& sink);

// The same, every corner in the extended format with the work the four share
// done once.
void WriteCornersExtended(TGeoPoint centerRadians, double h, double v, char decimalSeparator,
                          const TCornerSink& sink);

// The reference of both: ComputeCorner's steps for each corner on its own and
// FormatDMSReference for each text.
void WriteCornersReference(TGeoPoint centerRadians, double h, double v, char decimalSeparator,
                           const TCornerSink& sink);

// ConvertCenter then WriteCorners: nothing is written unless both texts convert.
void CalculateCorners(std::string_view latText, std::string_view lonText, double h, double v,
                      char decimalSeparator, const TCornerSink& sink);
