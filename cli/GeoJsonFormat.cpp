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

// Turns each nonblank line of the tool into one GeoJSON feature and appends it to the caller's
// string, between a head from Begin and a tail from End. Write first fixes the name and the
// polygons, since both decide how much room the feature needs, then grows the string once and lets
// the helpers fill it through a raw pointer that each returns advanced. No helper checks bounds,
// so every piece written must be covered by the matching room function or constant. The only state
// that affects later output is whether a feature has been written yet, so one writer serves one
// collection.
constexpr std::string_view CollectionHead = "{\"type\":\"FeatureCollection\",\"features\":[\n";
constexpr std::string_view CollectionTail = "\n]}\n";
constexpr std::string_view FeatureSeparator = ",\n";
constexpr double HalfTurn = 180;
constexpr double FullTurn = 360;
// In the order of TCornersResult::Texts: the same index picks the key and its text.
constexpr std::array<std::string_view, CornerFieldCount> TextKeys = {
    "LTLat", "LTLon", "LDLat", "LDLon", "RTLat", "RTLon", "RDLat", "RDLon"};

// The pieces of a feature go into room made once for all of it.
char* Put(char* out, std::string_view text) {
    return std::copy(text.begin(), text.end(), out);
}

// Coordinates are written by hand rather than through the JSON library, so
// that each is the shortest text that reads back as the computed double.
char* WritePosition(char* out, TLonLat point, TNumberTexts& numbers) {
    *out++ = '[';
    // Longitude comes first, as GeoJSON orders a position.
    out = numbers.Write(out, point.Lon);
    *out++ = ',';
    out = numbers.Write(out, point.Lat);
    *out++ = ']';
    return out;
}

constexpr std::string_view PointSeparator = ",";

char* WriteRings(char* out, const TRing& ring, TNumberTexts& numbers) {
    // The outer bracket opens the polygon's list of rings, the inner one its only ring: no holes
    // are written.
    out = Put(out, "[[");
    out = WriteRingPoints(out, ring, PointSeparator, [&numbers](char* at, const TLonLat& point) {
        return WritePosition(at, point, numbers);
    });
    return Put(out, "]]");
}

// A failed line comes with no polygons, so the test for failure must stay ahead of the count, or
// it would get an empty MultiPolygon instead of null.
char* WriteGeometry(char* out, bool failed, std::span<const TRing> polygons,
                    TNumberTexts& numbers) {
    if (failed)
        return Put(out, "null");
    if (polygons.size() == 1) {
        out = Put(out, "{\"type\":\"Polygon\",\"coordinates\":");
        out = WriteRings(out, polygons.front(), numbers);
    } else {
        out = Put(out, "{\"type\":\"MultiPolygon\",\"coordinates\":[");
        for (std::size_t i = 0; i < polygons.size(); ++i) {
            if (i > 0)
                *out++ = ',';
            out = WriteRings(out, polygons[i], numbers);
        }
        *out++ = ']';
    }
    *out++ = '}';
    return out;
}

// The most the geometry's points and brackets take.
std::size_t GeometryRoom(std::span<const TRing> polygons) {
    constexpr std::size_t Brackets = 8; // of a polygon, and a comma
    // The MultiPolygon opening takes 38 characters and its closing "]}" two more, so 40 of these
    // are used at most.
    constexpr std::size_t Head = 64;
    std::size_t room = Head;
    for (const TRing& ring : polygons)
        room += RingPointsRoom(ring, PointSeparator) + Brackets;
    return room;
}

// RFC 7946 section 5: west, south, east, north, with west greater than east
// for an outline across the antimeridian and the whole turn for one round a pole.
char* WriteBoundingBox(char* out, const TRing& outline, TNumberTexts& numbers) {
    // The extremes are taken on the unwrapped longitudes and normalized only when written. An
    // outline from 179 to 181 thus gives 179 and -179, where normalizing first would make it look
    // almost a whole turn wide.
    const auto [west, east] = std::minmax_element(
        outline.begin(), outline.end(), [](TLonLat a, TLonLat b) { return a.Lon < b.Lon; });
    const auto [south, north] = std::minmax_element(
        outline.begin(), outline.end(), [](TLonLat a, TLonLat b) { return a.Lat < b.Lat; });
    const bool wholeTurn = east->Lon - west->Lon >= FullTurn;
    out = Put(out, "\"bbox\":[");
    out = numbers.Write(out, wholeTurn ? -HalfTurn : NormalLongitude(west->Lon));
    *out++ = ',';
    out = numbers.Write(out, south->Lat);
    *out++ = ',';
    out = numbers.Write(out, wholeTurn ? HalfTurn : NormalLongitude(east->Lon));
    *out++ = ',';
    out = numbers.Write(out, north->Lat);
    return Put(out, "],");
}

// The key with its bracket and the closing "],": 10 characters of the 16; then four numbers, each
// with room for a comma.
constexpr std::size_t BoundingBoxRoom = 16 + 4 * (MaxShortestChars + 1);

constexpr std::string_view Null = "null";

// The center and extents as read, then the eight corner texts.
using TMeasure = std::pair<std::string_view, std::optional<double> TCornersResult::*>;
// Each key carries its own leading comma, so these can only follow an earlier property. Both the
// room and the writing loop over this table, so an entry added here is counted too.
constexpr std::array<TMeasure, 4> Measures = {{{",\"lat\":", &TCornersResult::CenterLat},
                                               {",\"lon\":", &TCornersResult::CenterLon},
                                               {",\"h\":", &TCornersResult::H},
                                               {",\"v\":", &TCornersResult::V}}};

std::size_t MeasuresRoom(const TCornersResult& result) {
    std::size_t room = 0;
    for (const auto& [key, value] : Measures)
        room += key.size() + JsonNumberRoom;
    for (std::size_t i = 0; i < CornerFieldCount; ++i) {
        // The 4 are the comma, the two quotes of the key and the colon.
        room += TextKeys[i].size() + 4 +
                (i < result.TextCount ? JsonStringRoom(result.Texts[i]) : Null.size());
    }
    return room;
}

char* WriteMeasures(char* out, const TCornersResult& result) {
    for (const auto& [key, member] : Measures) {
        out = Put(out, key);
        const std::optional<double>& value = result.*member;
        out = value ? WriteJsonNumber(out, *value) : Put(out, Null);
    }
    for (std::size_t i = 0; i < CornerFieldCount; ++i) {
        *out++ = ',';
        *out++ = '"';
        out = Put(out, TextKeys[i]);
        *out++ = '"';
        *out++ = ':';
        // Texts beyond TextCount become null, so every feature has all eight keys.
        out = i < result.TextCount ? WriteJsonString(out, result.Texts[i]) : Put(out, Null);
    }
    return out;
}

// The properties object, key by key in a fixed order: the line, the name,
// the center and extents as read, the corner texts, the error.
char* WriteProperties(char* out, const TCornersInput& input, const TCornersResult& result,
                      std::string_view name) {
    out = Put(out, "{\"line\":");
    out = std::to_chars(out, out + LineNumberRoom, input.Number).ptr;
    out = Put(out, ",\"name\":");
    out = input.Name.empty() ? Put(out, Null) : WriteJsonString(out, name);
    out = WriteMeasures(out, result);
    out = Put(out, ",\"error\":");
    out = result.Failed() ? WriteJsonString(out, result.Error) : Put(out, Null);
    *out++ = '}';
    return out;
}

std::size_t PropertiesRoom(const TCornersResult& result, std::string_view name) {
    // The fixed keys and braces take 26 characters; the rest leaves space for a null name or
    // error.
    constexpr std::size_t Keys = 64;
    return Keys + LineNumberRoom + JsonStringRoom(name) + MeasuresRoom(result) +
           JsonStringRoom(result.Error);
}

class TGeoJsonWriter : public TCornersWriter {
public:
    bool DrawsOutlines() const override { return true; }

    void Begin(std::string& output) override { output += CollectionHead; }

    void Write(const TCornersInput& input, const TCornersResult& result,
               std::string& output) override {
        // Returns before m_written is set, so a leading blank line causes no stray separator.
        if (input.Blank())
            return;
        const std::string_view name = ValidName(input.Name);
        const std::span<const TRing> polygons =
            result.Failed() ? std::span<const TRing>()
                            : SplitAtAntimeridian(result.Outline, m_polygons);

        // Separator, feature opening, geometry and properties keys and the last brace: 46
        // characters together.
        constexpr std::size_t Head = 64;
        const std::size_t start = output.size();
        output.resize(start + Head + BoundingBoxRoom + GeometryRoom(polygons) +
                      PropertiesRoom(result, name));
        // Taken only after the resize, which may move the string's storage.
        char* out = output.data() + start;
        // The separator goes before a feature, not after it, because the writer cannot tell which
        // one is last and JSON allows no trailing comma.
        if (m_written)
            out = Put(out, FeatureSeparator);
        m_written = true;
        out = Put(out, "{\"type\":\"Feature\",");
        if (!result.Failed())
            out = WriteBoundingBox(out, result.Outline, m_numbers);
        out = Put(out, "\"geometry\":");
        out = WriteGeometry(out, result.Failed(), polygons, m_numbers);
        out = Put(out, ",\"properties\":");
        out = WriteProperties(out, input, result, name);
        *out++ = '}';
        // The room was an upper bound; this cuts off the unused tail.
        output.resize(static_cast<std::size_t>(out - output.data()));
    }

    bool End(std::string& output) override {
        // With no features written the array is simply empty, still valid JSON.
        output += CollectionTail;
        return false;
    }

private:
    // The name as UTF-8: most are ASCII, taken as they are.
    std::string_view ValidName(std::string_view name) {
        if (std::all_of(name.begin(), name.end(),
                        [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
            return name;
        m_name.clear();
        AppendValidUtf8(m_name, name);
        // The view points into m_name, so it holds only until the next name that is not ASCII.
        return m_name;
    }

    bool m_written = false;
    std::string m_name;
    TNumberTexts m_numbers;
    std::vector<TRing> m_polygons;
};

} // namespace

std::unique_ptr<TCornersWriter> MakeGeoJsonWriter() {
    return std::make_unique<TGeoJsonWriter>();
}
