// One GeoJSON FeatureCollection, written feature by feature.

#include "CornersFormats.h"
#include "JsonText.h"
#include "LonLatRing.h"
#include "Utf8Text.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <utility>

namespace {

constexpr std::string_view CollectionHead = "{\"type\":\"FeatureCollection\",\"features\":[\n";
constexpr std::string_view CollectionTail = "\n]}\n";
constexpr std::string_view FeatureSeparator = ",\n";
constexpr double HalfTurn = 180;
constexpr double FullTurn = 360;
constexpr std::array<std::string_view, CornerFieldCount> TextKeys = {
    "LTLat", "LTLon", "LDLat", "LDLon", "RTLat", "RTLon", "RDLat", "RDLon"};

// Coordinates are written by hand rather than through the JSON library, so
// that each is the shortest text that reads back as the computed double.
char* WritePosition(char* out, TLonLat point, TNumberTexts& numbers) {
    *out++ = '[';
    out = numbers.Write(out, point.Lon);
    *out++ = ',';
    out = numbers.Write(out, point.Lat);
    *out++ = ']';
    return out;
}

void AppendRings(std::string& output, const TRing& ring, TNumberTexts& numbers) {
    output += "[[";
    AppendRingPoints(output, ring, ",", [&numbers](char* out, const TLonLat& point) {
        return WritePosition(out, point, numbers);
    });
    output += "]]";
}

void AppendGeometry(std::string& output, const TCornersResult& result, TNumberTexts& numbers,
                    std::vector<TRing>& parts) {
    if (result.Failed()) {
        output += "null";
        return;
    }
    const std::span<const TRing> polygons = SplitAtAntimeridian(result.Outline, parts);
    if (polygons.size() == 1) {
        output += "{\"type\":\"Polygon\",\"coordinates\":";
        AppendRings(output, polygons.front(), numbers);
    } else {
        output += "{\"type\":\"MultiPolygon\",\"coordinates\":[";
        const char* separator = "";
        for (const TRing& polygon : polygons) {
            output += separator;
            AppendRings(output, polygon, numbers);
            separator = ",";
        }
        output += ']';
    }
    output += '}';
}

// RFC 7946 section 5: west, south, east, north, with west greater than east
// for an outline across the antimeridian and the whole turn for one round a pole.
void AppendBoundingBox(std::string& output, const TRing& outline, TNumberTexts& numbers) {
    const auto [west, east] = std::minmax_element(
        outline.begin(), outline.end(), [](TLonLat a, TLonLat b) { return a.Lon < b.Lon; });
    const auto [south, north] = std::minmax_element(
        outline.begin(), outline.end(), [](TLonLat a, TLonLat b) { return a.Lat < b.Lat; });
    const bool wholeTurn = east->Lon - west->Lon >= FullTurn;
    output += "\"bbox\":[";
    numbers.Append(output, wholeTurn ? -HalfTurn : NormalLongitude(west->Lon));
    output += ',';
    numbers.Append(output, south->Lat);
    output += ',';
    numbers.Append(output, wholeTurn ? HalfTurn : NormalLongitude(east->Lon));
    output += ',';
    numbers.Append(output, north->Lat);
    output += "],";
}

// The center and extents as read, then the eight corner texts: keys and
// values written in place into room made once for all.
void AppendMeasures(std::string& output, const TCornersResult& result) {
    constexpr std::string_view Null = "null";
    const std::array<std::pair<std::string_view, const std::optional<double>*>, 4> numbers = {
        {{",\"lat\":", &result.CenterLat},
         {",\"lon\":", &result.CenterLon},
         {",\"h\":", &result.H},
         {",\"v\":", &result.V}}};
    std::size_t room = 0;
    for (const auto& [key, value] : numbers)
        room += key.size() + JsonNumberRoom;
    for (std::size_t i = 0; i < CornerFieldCount; ++i) {
        room += TextKeys[i].size() + 4 +
                (i < result.TextCount ? JsonStringRoom(result.Texts[i]) : Null.size());
    }
    const std::size_t start = output.size();
    output.resize(start + room);
    char* out = output.data() + start;
    for (const auto& [key, value] : numbers) {
        out = std::copy(key.begin(), key.end(), out);
        out = *value ? WriteJsonNumber(out, **value) : std::copy(Null.begin(), Null.end(), out);
    }
    for (std::size_t i = 0; i < CornerFieldCount; ++i) {
        *out++ = ',';
        *out++ = '"';
        out = std::copy(TextKeys[i].begin(), TextKeys[i].end(), out);
        *out++ = '"';
        *out++ = ':';
        out = i < result.TextCount ? WriteJsonString(out, result.Texts[i])
                                   : std::copy(Null.begin(), Null.end(), out);
    }
    output.resize(static_cast<std::size_t>(out - output.data()));
}

// The properties object, key by key in a fixed order: the line, the name,
// the center and extents as read, the corner texts, the error.
void AppendProperties(std::string& output, const TCornersInput& input, const TCornersResult& result,
                      std::string_view name) {
    output += "{\"line\":";
    char number[24];
    const auto [end, error] = std::to_chars(number, number + sizeof number, input.Number);
    output.append(number, end);
    output += ",\"name\":";
    if (input.Name.empty())
        output += "null";
    else
        AppendJsonString(output, name);
    AppendMeasures(output, result);
    output += ",\"error\":";
    if (result.Failed())
        AppendJsonString(output, result.Error);
    else
        output += "null";
    output += '}';
}

class TGeoJsonWriter : public TCornersWriter {
public:
    bool DrawsOutlines() const override { return true; }

    void Begin(std::string& output) override { output += CollectionHead; }

    void Write(const TCornersInput& input, const TCornersResult& result,
               std::string& output) override {
        if (input.Blank())
            return;
        if (m_written)
            output += FeatureSeparator;
        m_written = true;

        m_name.clear();
        AppendValidUtf8(m_name, input.Name);
        output += "{\"type\":\"Feature\",";
        if (!result.Failed())
            AppendBoundingBox(output, result.Outline, m_numbers);
        output += "\"geometry\":";
        AppendGeometry(output, result, m_numbers, m_polygons);
        output += ",\"properties\":";
        AppendProperties(output, input, result, m_name);
        output += '}';
    }

    bool End(std::string& output) override {
        output += CollectionTail;
        return false;
    }

private:
    bool m_written = false;
    std::string m_name;
    TNumberTexts m_numbers;
    std::vector<TRing> m_polygons;
};

} // namespace

std::unique_ptr<TCornersWriter> MakeGeoJsonWriter() {
    return std::make_unique<TGeoJsonWriter>();
}
