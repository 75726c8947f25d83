// One GeoJSON FeatureCollection, written feature by feature.

#include "CornersFormats.h"
#include "LonLatRing.h"
#include "Utf8Text.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace {

using TJson = nlohmann::ordered_json;

constexpr std::string_view CollectionHead = "{\"type\":\"FeatureCollection\",\"features\":[\n";
constexpr std::string_view CollectionTail = "\n]}\n";
constexpr std::string_view FeatureSeparator = ",\n";
constexpr double HalfTurn = 180;
constexpr double FullTurn = 360;
constexpr std::array<const char*, CornerFieldCount> TextKeys = {"LTLat", "LTLon", "LDLat", "LDLon",
                                                                "RTLat", "RTLon", "RDLat", "RDLon"};

// Coordinates are written by hand rather than through the JSON library, so
// that each is the shortest text that reads back as the computed double.
void AppendPosition(std::string& output, TLonLat point) {
    output += '[';
    AppendShortest(output, point.Lon);
    output += ',';
    AppendShortest(output, point.Lat);
    output += ']';
}

void AppendRings(std::string& output, const TRing& ring) {
    output += "[[";
    const char* separator = "";
    for (const TLonLat& point : ring) {
        output += separator;
        AppendPosition(output, point);
        separator = ",";
    }
    output += "]]";
}

void AppendGeometry(std::string& output, const TCornersResult& result) {
    if (result.Failed()) {
        output += "null";
        return;
    }
    const std::vector<TRing> polygons = SplitAtAntimeridian(result.Outline);
    if (polygons.size() == 1) {
        output += "{\"type\":\"Polygon\",\"coordinates\":";
        AppendRings(output, polygons.front());
    } else {
        output += "{\"type\":\"MultiPolygon\",\"coordinates\":[";
        const char* separator = "";
        for (const TRing& polygon : polygons) {
            output += separator;
            AppendRings(output, polygon);
            separator = ",";
        }
        output += ']';
    }
    output += '}';
}

// RFC 7946 section 5: west, south, east, north, with west greater than east
// for an outline across the antimeridian and the whole turn for one round a pole.
void AppendBoundingBox(std::string& output, const TRing& outline) {
    const auto [west, east] = std::minmax_element(
        outline.begin(), outline.end(), [](TLonLat a, TLonLat b) { return a.Lon < b.Lon; });
    const auto [south, north] = std::minmax_element(
        outline.begin(), outline.end(), [](TLonLat a, TLonLat b) { return a.Lat < b.Lat; });
    const bool wholeTurn = east->Lon - west->Lon >= FullTurn;
    output += "\"bbox\":[";
    AppendShortest(output, wholeTurn ? -HalfTurn : NormalLongitude(west->Lon));
    output += ',';
    AppendShortest(output, south->Lat);
    output += ',';
    AppendShortest(output, wholeTurn ? HalfTurn : NormalLongitude(east->Lon));
    output += ',';
    AppendShortest(output, north->Lat);
    output += "],";
}

TJson Optional(const std::optional<double>& value) {
    return value ? TJson(*value) : TJson(nullptr);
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

        TJson properties;
        properties["line"] = input.Number;
        m_name.clear();
        AppendValidUtf8(m_name, input.Name);
        properties["name"] = input.Name.empty() ? TJson(nullptr) : TJson(m_name);
        properties["lat"] = Optional(result.CenterLat);
        properties["lon"] = Optional(result.CenterLon);
        properties["h"] = Optional(result.H);
        properties["v"] = Optional(result.V);
        for (std::size_t i = 0; i < CornerFieldCount; ++i)
            properties[TextKeys[i]] =
                i < result.TextCount ? TJson(result.Texts[i]) : TJson(nullptr);
        properties["error"] = result.Failed() ? TJson(result.Error) : TJson(nullptr);

        output += "{\"type\":\"Feature\",";
        if (!result.Failed())
            AppendBoundingBox(output, result.Outline);
        output += "\"geometry\":";
        AppendGeometry(output, result);
        output += ",\"properties\":";
        // Every text is valid UTF-8 by now; replacing is only a last guard.
        output += properties.dump(-1, ' ', false, TJson::error_handler_t::replace);
        output += '}';
    }

    bool End(std::string& output) override {
        output += CollectionTail;
        return false;
    }

private:
    bool m_written = false;
    std::string m_name;
};

} // namespace

std::unique_ptr<TCornersWriter> MakeGeoJsonWriter() {
    return std::make_unique<TGeoJsonWriter>();
}
