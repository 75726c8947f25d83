// One KML document in two folders, so that GIS readers see two layers of one
// geometry type each: the outlines as polygons, then the center points. The
// points wait in a spool until the last outline is written; the outlines
// keep the window file's ring order and line style.

#include "CornersFormats.h"
#include "KmlParts.h"
#include "LonLatRing.h"
#include "Spool.h"
#include "Utf8Text.h"
#include "XmlText.h"

#include <charconv>
#include <cstring>

namespace {

constexpr std::string_view DocumentName = "selrect-corners";
constexpr std::string_view OutlineFolderName = "outlines";
constexpr std::string_view CenterFolderName = "centers";
constexpr std::string_view MultiOpening = "<MultiGeometry>";
constexpr std::string_view MultiClosing = "</MultiGeometry>";

// Shortest texts that read back as the computed doubles.
void SetNumbers(std::string& lonText, std::string& latText, double lon, double lat) {
    lonText.clear();
    latText.clear();
    AppendShortest(lonText, lon);
    AppendShortest(latText, lat);
}

class TKmlWriter : public TCornersWriter {
public:
    bool DrawsOutlines() const override { return true; }
    bool WritesTexts() const override { return false; }

    void Begin(std::string& output) override {
        output += KmlDeclarationLine;
        output += '\n';
        AppendKmlDocumentOpening(output, DocumentName);
        output += '\n';
        output += OutlineStyleFirstLine;
        output += OutlineNoFillLine;
        output += '\n';
        output += OutlineStyleLastLine;
        output += '\n';
        AppendKmlFolderOpening(output, OutlineFolderName);
        output += '\n';
    }

    void Write(const TCornersInput& input, const TCornersResult& result,
               std::string& output) override {
        if (result.Failed() || input.Blank())
            return;
        SetName(input);
        output += "<Placemark><name>";
        AppendXmlText(output, m_name);
        output += "</name><styleUrl>";
        output += OutlineStyleUrl;
        output += "</styleUrl>";
        // Split at the antimeridian as in geojson: a ring whose longitudes
        // jump from 180 to -180 would read as one around the whole globe.
        const std::span<const TRing> polygons = SplitAtAntimeridian(result.Outline, m_polygons);
        if (polygons.size() > 1)
            output += MultiOpening;
        for (const TRing& ring : polygons)
            AppendPolygon(output, ring);
        if (polygons.size() > 1)
            output += MultiClosing;
        output += "</Placemark>\n";

        m_center.clear();
        SetNumbers(m_lon, m_lat, NormalLongitude(result.CenterLon.value_or(0)),
                   result.CenterLat.value_or(0));
        AppendPointPlacemark(m_center, m_name, m_lon, m_lat);
        m_center += '\n';
        m_centers.Append(m_center);
    }

    bool End(std::string& output) override {
        if (!m_ending) {
            m_ending = true;
            output += KmlFolderClosing;
            output += '\n';
            AppendKmlFolderOpening(output, CenterFolderName);
            output += '\n';
            return true;
        }
        if (m_centers.ReadPart(output))
            return true;
        output += KmlFolderClosing;
        output += KmlDocumentClosing;
        output += '\n';
        return false;
    }

    std::string Problem() const override {
        if (m_centers.Error() == 0)
            return {};
        return "cannot keep the center points for the end of the document: " +
               std::string(std::strerror(m_centers.Error()));
    }

private:
    void AppendPolygon(std::string& output, const TRing& ring) {
        output += KmlPolygonOpening;
        AppendRingPoints(output, ring, " ", [this](char* out, const TLonLat& point) {
            out = m_numbers.Write(out, point.Lon);
            *out++ = ',';
            out = m_numbers.Write(out, point.Lat);
            std::memcpy(out, KmlGroundAltitude.data(), KmlGroundAltitude.size());
            return out + KmlGroundAltitude.size();
        });
        output += KmlPolygonClosing;
    }

    // The line's name, or "line N" for a line without one.
    void SetName(const TCornersInput& input) {
        m_name.clear();
        if (input.Name.empty()) {
            char number[24];
            const auto [end, error] = std::to_chars(number, number + sizeof number, input.Number);
            m_name = "line ";
            m_name.append(number, end);
        } else {
            AppendValidUtf8(m_name, input.Name);
        }
    }

    std::vector<TRing> m_polygons;
    TNumberTexts m_numbers;
    std::string m_name;
    std::string m_lon;
    std::string m_lat;
    std::string m_center;
    TSpool m_centers;
    bool m_ending = false;
};

} // namespace

std::unique_ptr<TCornersWriter> MakeKmlWriter() {
    return std::make_unique<TKmlWriter>();
}
