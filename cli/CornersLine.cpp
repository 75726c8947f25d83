#include "CornersLine.h"

#include "CenterText.h"
#include "Errors.h"
#include "InputError.h"
#include "LineReader.h"
#include "NumberText.h"
#include "PoleOutline.h"
#include "Utf8Text.h"
#include "Wgs84Corners.h"
#include "AngleText.h"

#include <charconv>
#include <cmath>
#include <exception>
#include <numbers>

namespace {

constexpr std::size_t TextsPerCorner = 2;
constexpr char CommentMark = '#';

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string FieldCountMessage(std::size_t found) {
    char count[24];
    const auto [end, error] = std::to_chars(count, count + sizeof count, found);
    return "expected 4 fields: lat lon H V; found " + std::string(count, end);
}

std::string TooLongMessage() {
    char limit[24];
    const auto [end, error] = std::to_chars(limit, limit + sizeof limit, MaxLineBytes);
    return "the line is longer than " + std::string(limit, end) + " bytes";
}

// The window holds the center as the texts of its decimal fields.
std::string CenterDecimalText(std::string_view field, const TCenterAxis& axis,
                              char decimalSeparator) {
    return IsDMSCenterText(field) ? DMSCenterToDecimal(field, axis, decimalSeparator)
                                  : std::string(field);
}

// The center as the window converts it, with the field named when a number
// lies beyond the double range; the latitude is converted first.
TCenterDegrees ReadCenter(const TCornersInput& input, std::string_view latText,
                          std::string_view lonText, char decimalSeparator) {
    try {
        return ConvertCenterDegrees(latText, lonText, decimalSeparator);
    } catch (const EOverflow&) {
        try {
            ConvertCenterDegrees(latText, "0", decimalSeparator);
        } catch (const EOverflow&) {
            throw NumberTooLarge(LatitudeAxis.Name, input.Fields[0]);
        }
        throw NumberTooLarge(LongitudeAxis.Name, input.Fields[1]);
    }
}

double ReadExtent(std::string_view name, std::string_view field, char decimalSeparator) {
    try {
        return RoundToDouble(ParseNumber(field, decimalSeparator));
    } catch (const EOverflow&) {
        throw NumberTooLarge(name, field);
    }
}

// The degrees as a double, or none where they lie beyond the double range.
std::optional<double> DegreesOf(Extended degrees) {
    try {
        return RoundToDouble(degrees);
    } catch (const EAppError&) {
        return std::nullopt;
    }
}

// Half a great circle: a longer side would wrap past the antipode.
const double MaxExtent = std::numbers::pi * EarthRadius;
constexpr double MaxLatitude = 90;
constexpr double FullTurn = 360;
constexpr double DegreeRadians = std::numbers::pi / 180;

// A longitude past 180 is refused rather than wrapped: the corner texts,
// which are the window's, would go on saying E400\xB0 beside an outline at 40.
constexpr double MaxLongitude = 180;

void CheckOutline(double lat, double lon, double h, double v) {
    if (!(lat >= -MaxLatitude && lat <= MaxLatitude))
        throw LatitudeOutOfRange(lat);
    if (!(lon >= -MaxLongitude && lon <= MaxLongitude))
        throw LongitudeOutOfRange(lon);
    if (!(h > 0 && h <= MaxExtent))
        throw ExtentOutOfRange("H", h, MaxExtent);
    if (!(v > 0 && v <= MaxExtent))
        throw ExtentOutOfRange("V", v, MaxExtent);
}

void AddText(char letter, double degrees, char decimalSeparator, TCornersResult& result) {
    std::string& slot = result.Texts[result.TextCount++];
    slot.assign(1, letter);
    AppendDegreeMarksAsUtf8(slot, FormatDMS(degrees, decimalSeparator));
}

// The texts as the window writes its corners, "N" and "E" before FormatDMS;
// the degrees both, as with the sphere.
void AddWgs84Corners(double lat, double lon, double h, double v, char decimalSeparator,
                     TCornersResult& result) {
    const std::array<TLonLat, 4> corners = Wgs84Corners(lat, lon, h, v);
    for (std::size_t i = 0; i < corners.size(); ++i) {
        AddText('N', corners[i].Lat, decimalSeparator, result);
        AddText('E', corners[i].Lon, decimalSeparator, result);
        result.Degrees[TextsPerCorner * i] = corners[i].Lat;
        result.Degrees[TextsPerCorner * i + 1] = corners[i].Lon;
        result.DegreeCount = TextsPerCorner * (i + 1);
    }
}

// A center on a pole, where the window's bearings have no north and its
// corners fall together in pairs: the formats that draw give the corners of
// the square their outline shows (PoleCenterCorners), so that a row's
// numbers, texts and polygon agree.
void AddPoleCenterCorners(double lat, double lon, double h, double v, bool texts,
                          char decimalSeparator, TCornersResult& result) {
    const TCornerRing ring = PoleCenterCorners(lat, lon, h, v);
    // LT, LD, RT, RD from the ring's north-west, south-west, south-east, north-east.
    const std::array<TLonLat, 4> corners = {ring[0], ring[1], ring[3], ring[2]};
    for (std::size_t i = 0; i < corners.size(); ++i) {
        // Within half a turn of the center, as the window's corners are.
        const double cornerLon = lon + std::remainder(corners[i].Lon - lon, FullTurn);
        if (texts) {
            AddText('N', corners[i].Lat, decimalSeparator, result);
            AddText('E', cornerLon, decimalSeparator, result);
        }
        result.Degrees[TextsPerCorner * i] = corners[i].Lat;
        result.Degrees[TextsPerCorner * i + 1] = cornerLon;
        result.DegreeCount = TextsPerCorner * (i + 1);
    }
}

} // namespace

TCornersInput SplitCornersLine(std::size_t number, std::string_view line, bool tooLong) {
    TCornersInput input;
    input.Number = number;
    input.TooLong = tooLong;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && IsBlank(line[i]))
            ++i;
        if (i == line.size())
            break;
        if (input.FieldCount == 0 && line[i] == CommentMark)
            break;
        if (input.FieldCount == CornersInputFieldCount) {
            input.Name = line.substr(i);
            break;
        }
        const std::size_t start = i;
        while (i < line.size() && !IsBlank(line[i]))
            ++i;
        input.Fields[input.FieldCount++] = line.substr(start, i - start);
    }
    return input;
}

void ComputeCornersLine(const TCornersInput& input, const TCornersSettings& settings,
                        TCornersResult& result) {
    const char decimalSeparator = settings.DecimalSeparator;
    const bool wgs84 = settings.Earth == TEarthModel::Wgs84;
    const bool forOutline = settings.ForOutline;
    result.TextCount = 0;
    result.DegreeCount = 0;
    result.CenterLat.reset();
    result.CenterLon.reset();
    result.H.reset();
    result.V.reset();
    result.Error.clear();
    result.Outline.clear();
    if (input.Blank())
        return;
    if (input.TooLong) {
        result.Error = TooLongMessage();
        return;
    }
    if (input.FieldCount != CornersInputFieldCount) {
        result.Error = FieldCountMessage(input.FieldCount);
        return;
    }
    try {
        // The window's order: both center texts, then H, then V.
        const std::string latText =
            CenterDecimalText(input.Fields[0], LatitudeAxis, decimalSeparator);
        // A failing latitude is reported before anything of the longitude.
        if (IsDMSCenterText(input.Fields[1]))
            ParseNumber(latText, decimalSeparator);
        const std::string lonText =
            CenterDecimalText(input.Fields[1], LongitudeAxis, decimalSeparator);
        const TCenterDegrees parsed = ReadCenter(input, latText, lonText, decimalSeparator);
        const TGeoPoint center = parsed.Radians;
        if (forOutline || wgs84) {
            result.CenterLat = DegreesOf(parsed.Lat);
            result.CenterLon = DegreesOf(parsed.Lon);
        }
        const double h = ReadExtent("H", input.Fields[2], decimalSeparator);
        result.H = h;
        const double v = ReadExtent("V", input.Fields[3], decimalSeparator);
        result.V = v;
        if (forOutline || wgs84)
            CheckOutline(result.CenterLat.value_or(center.Lat / DegreeRadians),
                         result.CenterLon.value_or(center.Lon / DegreeRadians), h, v);
        if (wgs84) {
            AddWgs84Corners(result.CenterLat.value_or(0), result.CenterLon.value_or(0), h, v,
                            decimalSeparator, result);
            return;
        }
        if (forOutline && std::fabs(result.CenterLat.value_or(0)) == MaxLatitude) {
            AddPoleCenterCorners(*result.CenterLat, result.CenterLon.value_or(0), h, v,
                                 settings.Texts, decimalSeparator, result);
            return;
        }
        // Each corner computed once: the window's texts, and for the outline
        // the values they are formatted from. A failure keeps the corners
        // whose two texts were written.
        if (!settings.Texts) {
            WriteCornerDegrees(center, h, v, decimalSeparator,
                               [&result](TCornerField field, double degrees) {
                                   const auto at = static_cast<std::size_t>(field);
                                   result.Degrees[at] = degrees;
                                   result.DegreeCount = at + 1 - (at + 1) % TextsPerCorner;
                               });
            return;
        }
        WriteCornerValues(center, h, v, decimalSeparator,
                          [&result](TCornerField, const std::string& text, double degrees) {
                              result.Degrees[result.TextCount] = degrees;
                              std::string& slot = result.Texts[result.TextCount++];
                              slot.clear();
                              AppendDegreeMarksAsUtf8(slot, text);
                              result.DegreeCount =
                                  result.TextCount / TextsPerCorner * TextsPerCorner;
                          });
    } catch (const EAppError& e) {
        // The message quotes the input, which need not be UTF-8 and may
        // hold a terminal's control sequences.
        AppendMessageUtf8(result.Error, e.Message());
        if (result.Error.empty())
            result.Error = "failed";
    } catch (const std::exception& e) {
        AppendMessageUtf8(result.Error, e.what());
    }
}
