#pragma once
// The pieces every KML document of the project is built from: the window's
// file and the corner tool's document put them together in their own order,
// so that a point or an outline reads the same wherever it comes from.
// Texts handed in are escaped here; they are UTF-8 or the window's 8-bit code
// page alike, since only ASCII bytes are touched.

#include <string>
#include <string_view>

constexpr std::string_view KmlDeclarationLine = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
constexpr std::string_view KmlNamespaceUri = "http://www.opengis.net/kml/2.2";
// The outline's style "poly": KML colour f0ffed42 (alpha, blue, green, red).
constexpr std::string_view OutlineStyleFirstLine =
    "<Style id=\"poly\"><LineStyle><color>f0ffed42</color></LineStyle>";
constexpr std::string_view OutlineStyleLastLine = "</Style>";
constexpr std::string_view OutlineStyleUrl = "#poly";
constexpr std::string_view KmlDocumentClosing = "</Document></kml>";

// For documents whose outlines are polygons: drawn as the line above, not
// filled, so that an area looks as the window's outline does.
constexpr std::string_view OutlineNoFillLine = "<PolyStyle><fill>0</fill></PolyStyle>";
// A polygon's single boundary, following the ground between its positions;
// the positions go between the two.
constexpr std::string_view KmlPolygonOpening =
    "<Polygon><tessellate>1</tessellate><outerBoundaryIs><LinearRing><coordinates>";
constexpr std::string_view KmlPolygonClosing =
    "</coordinates></LinearRing></outerBoundaryIs></Polygon>";
constexpr std::string_view KmlFolderClosing = "</Folder>";

// "<Folder><name>outlines</name>" for the name "outlines". GIS readers take
// each folder as a layer of its own.
void AppendKmlFolderOpening(std::string& output, std::string_view name);

// "<kml xmlns=\"http://www.opengis.net/kml/2.2\"><Document><name>SelRect</name>"
// for the name "SelRect".
void AppendKmlDocumentOpening(std::string& output, std::string_view name);

// "<Placemark><name>a &amp; b</name><Point><coordinates>37.62,55.75,0</coordinates>
// </Point></Placemark>" (one line) for the name "a & b" and the texts "37.62", "55.75".
void AppendPointPlacemark(std::string& output, std::string_view name, std::string_view lonText,
                          std::string_view latText);

// One position of a coordinates list: "37.62,55.75,0". The texts are numbers
// and written as given.
void AppendKmlPosition(std::string& output, std::string_view lonText, std::string_view latText);

// What follows a position's longitude and latitude: every point lies on the ground.
constexpr std::string_view KmlGroundAltitude = ",0";
