// One KML document: per line a placemark at the center and one along the
// outline, in the window file's ring order and line style.

#include "CornersFormats.h"
#include "KmlParts.h"
#include "LonLatRing.h"
#include "Utf8Text.h"
#include "XmlText.h"

#include <charconv>

namespace {

constexpr std::string_view DocumentName = "selrect-corners";

// Shortest texts that read back as the computed doubles.
void SetNumbers(std::string& lonText, std::string& latText, double lon, double lat) {
    lonText.clear();
    latText.clear();
    AppendShortest(lonText, NormalLongitude(lon));
    AppendShortest(latText, lat);
}

class TKmlWriter : public TCornersWriter {
public:
    bool DrawsOutlines() const override { return true; }

    void Begin(std::string& output) override {
        output += KmlDeclarationLine;
        output += '\n';
        AppendKmlDocumentOpening(output, DocumentName);
        output += '\n';
        output += OutlineStyleFirstLine;
        output += '\n';
        output += OutlineStyleLastLine;
        output += '\n';
    }

    void Write(const TCornersInput& input, const TCornersResult& result,
               std::string& output) override {
        if (result.Failed() || input.Blank())
            return;
        SetName(input);
        SetNumbers(m_lon, m_lat, result.CenterLon.value_or(0), result.CenterLat.value_or(0));
        AppendPointPlacemark(output, m_name, m_lon, m_lat);
        output += "\n<Placemark><name>";
        AppendXmlText(output, m_name);
        output += "</name><styleUrl>";
        output += OutlineStyleUrl;
        output += "</styleUrl><LineString><tessellate>1</tessellate>\n<coordinates>";
        const char* separator = "";
        for (const TLonLat& point : OutlineRing(result)) {
            output += separator;
            SetNumbers(m_lon, m_lat, point.Lon, point.Lat);
            AppendKmlPosition(output, m_lon, m_lat);
            separator = " ";
        }
        output += "</coordinates></LineString></Placemark>\n";
    }

    void End(std::string& output) override {
        output += KmlDocumentClosing;
        output += '\n';
    }

private:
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

    std::string m_name;
    std::string m_lon;
    std::string m_lat;
};

} // namespace

std::unique_ptr<TCornersWriter> MakeKmlWriter() {
    return std::make_unique<TKmlWriter>();
}
