// One KML document: per line a placemark at the center and one along the
// outline, in the window file's ring order and line style.

#include "CornersFormat.h"
#include "KmlDocument.h"
#include "LonLatRing.h"
#include "Utf8Text.h"
#include "XmlText.h"

#include <charconv>

namespace {

constexpr std::string_view DocumentName = "selrect-corners";

void AppendPoint(std::string& output, double lon, double lat) {
    AppendShortest(output, NormalLongitude(lon));
    output += ',';
    AppendShortest(output, lat);
    output += ",0";
}

class TKmlWriter : public TCornersWriter {
public:
    bool NeedsDegrees() const override { return true; }

    void Begin(std::string& output) override {
        output += KmlDeclarationLine;
        output += "\n<kml xmlns=\"";
        output += KmlNamespaceUri;
        output += "\"><Document><name>";
        output += DocumentName;
        output += "</name>\n";
        output += OutlineStyleFirstLine;
        output += '\n';
        output += OutlineStyleLastLine;
        output += '\n';
    }

    void Write(const TCornersInput& input, const TCornersResult& result, std::string& output,
               std::string& errors) override {
        if (result.Failed()) {
            AppendLineError(input, result, errors);
            return;
        }
        if (input.Blank())
            return;
        SetName(input);
        output += "<Placemark><name>";
        output += m_name;
        output += "</name><Point><coordinates>";
        AppendPoint(output, result.CenterLon.value_or(0), result.CenterLat.value_or(0));
        output += "</coordinates></Point></Placemark>\n<Placemark><name>";
        output += m_name;
        output += "</name><styleUrl>";
        output += OutlineStyleUrl;
        output += "</styleUrl><LineString><tessellate>1</tessellate>\n<coordinates>";
        const char* separator = "";
        for (const TLonLat& point : OutlineRing(result)) {
            output += separator;
            AppendPoint(output, point.Lon, point.Lat);
            separator = " ";
        }
        output += "</coordinates></LineString></Placemark>\n";
    }

    void End(std::string& output) override { output += "</Document></kml>\n"; }

private:
    // The line's name, or "line N" for a line without one.
    void SetName(const TCornersInput& input) {
        m_text.clear();
        if (input.Name.empty()) {
            char number[24];
            const auto [end, error] = std::to_chars(number, number + sizeof number, input.Number);
            m_text = "line ";
            m_text.append(number, end);
        } else {
            AppendValidUtf8(m_text, input.Name);
        }
        m_name.clear();
        AppendXmlText(m_name, m_text);
    }

    std::string m_text;
    std::string m_name;
};

} // namespace

std::unique_ptr<TCornersWriter> MakeKmlWriter() {
    return std::make_unique<TKmlWriter>();
}
