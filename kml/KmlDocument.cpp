#include "KmlDocument.h"

#include "AngleText.h"
#include "FileNames.h"
#include "NumberText.h"

namespace {

constexpr std::string_view KmlExtension = ".kml";
constexpr std::string_view WindowDocumentName = "SelRect";

// Eight decimals keep a corner to about a millimetre; the precision of 15
// digits never binds for an angle, so the fixed form is always produced.
constexpr int CornerPrecision = 15;
constexpr int CornerDecimals = 8;

std::string RingPoint(const std::string& lon, const std::string& lat) {
    std::string point;
    AppendKmlPosition(point, lon, lat);
    return point;
}

} // namespace

std::string ToKmlNumber(std::string_view text, char decimalSeparator) {
    std::string number(text);
    if (const auto at = number.find(decimalSeparator); at != std::string::npos) {
        number[at] = '.';
    }
    return number;
}

std::string CornerKmlNumber(std::string_view cornerText, char decimalSeparator) {
    const double degrees = ParseDMSText(cornerText, decimalSeparator);
    return ToKmlNumber(FormatFixed(degrees, CornerPrecision, CornerDecimals, decimalSeparator),
                       decimalSeparator);
}

std::string BuildOutlineRing(const TCornerTexts& corners, char decimalSeparator) {
    // Each conversion is made in ring order, the closing point included, so a
    // bad corner text is reported at the first place the ring needs it.
    const std::string ltLon = CornerKmlNumber(corners.LTLon, decimalSeparator);
    const std::string ltLat = CornerKmlNumber(corners.LTLat, decimalSeparator);
    const std::string ldLon = CornerKmlNumber(corners.LDLon, decimalSeparator);
    const std::string ldLat = CornerKmlNumber(corners.LDLat, decimalSeparator);
    const std::string rdLon = CornerKmlNumber(corners.RDLon, decimalSeparator);
    const std::string rdLat = CornerKmlNumber(corners.RDLat, decimalSeparator);
    const std::string rtLon = CornerKmlNumber(corners.RTLon, decimalSeparator);
    const std::string rtLat = CornerKmlNumber(corners.RTLat, decimalSeparator);
    const std::string closeLon = CornerKmlNumber(corners.LTLon, decimalSeparator);
    const std::string closeLat = CornerKmlNumber(corners.LTLat, decimalSeparator);
    return RingPoint(ltLon, ltLat) + " " + RingPoint(ldLon, ldLat) + " " + RingPoint(rdLon, rdLat) +
           " " + RingPoint(rtLon, rtLat) + " " + RingPoint(closeLon, closeLat);
}

TKmlTarget SplitKmlTarget(std::string_view chosenPath) {
    const std::size_t nameStart = FileNameStart(chosenPath);
    const std::string_view folder = chosenPath.substr(0, nameStart);

    // The name as the file will be called: on Windows "area.kml." is
    // "area.kml", and its extension is found whatever its case, so that
    // picking an existing "area.KML" replaces that file.
    std::string name(StoredFileName(chosenPath.substr(nameStart)));
    std::string extension(KmlExtension);
    // Only the first ".kml" goes, wherever it stands: "my.kmlx" names "myx".
    if (const auto at = FindInFileName(name, KmlExtension); at != std::string::npos) {
        extension = name.substr(at, KmlExtension.size());
        name.erase(at, KmlExtension.size());
    }
    return TKmlTarget{name, std::string(folder) + name + extension};
}

std::vector<std::string> BuildKmlLines(std::string_view name, std::string_view lonText,
                                       std::string_view latText, std::string_view ring) {
    std::string opening;
    AppendKmlDocumentOpening(opening, WindowDocumentName);
    std::string center = "<styleUrl>" + std::string(OutlineStyleUrl) + "</styleUrl>";
    AppendPointPlacemark(center, name, lonText, latText);
    return {
        std::string(KmlDeclarationLine),
        opening,
        std::string(OutlineStyleFirstLine),
        std::string(OutlineStyleLastLine),
        center,
        "<Placemark><LineString><tessellate>1</tessellate>",
        "<coordinates>" + std::string(ring) + "</coordinates></LineString>",
        "</Placemark>" + std::string(KmlDocumentClosing),
    };
}
