#include "KmlParts.h"

#include "XmlText.h"

namespace {

// Heights are not known: every position lies on the ground.

} // namespace

void AppendKmlDocumentOpening(std::string& output, std::string_view name) {
    output += "<kml xmlns=\"";
    output += KmlNamespaceUri;
    output += "\"><Document><name>";
    AppendXmlText(output, name);
    output += "</name>";
}

void AppendPointPlacemark(std::string& output, std::string_view name, std::string_view lonText,
                          std::string_view latText) {
    output += "<Placemark><name>";
    AppendXmlText(output, name);
    output += "</name><Point><coordinates>";
    // The window's center texts are the user's own: escaped like the name.
    AppendXmlText(output, lonText);
    output += ',';
    AppendXmlText(output, latText);
    output += KmlGroundAltitude;
    output += "</coordinates></Point></Placemark>";
}

void AppendKmlPosition(std::string& output, std::string_view lonText, std::string_view latText) {
    output += lonText;
    output += ',';
    output += latText;
    output += KmlGroundAltitude;
}

void AppendKmlFolderOpening(std::string& output, std::string_view name) {
    output += "<Folder><name>";
    AppendXmlText(output, name);
    output += "</name>";
}
