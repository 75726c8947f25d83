// Any chosen path, center texts and corner texts through the KML document:
// the split of the path, and a document that is well-formed XML once it is
// encoded as the file holds it.
#include "Encodings.h"
#include "FileNames.h"
#include "FuzzSupport.h"
#include "FuzzTargets.h"
#include "KmlDocument.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

namespace {

constexpr std::string_view Extension = ".kml";
constexpr std::size_t LineCount = 8;
// Counted from zero, so this is the fifth line. CheckDocument may index it only after it has
// checked the line count.
constexpr std::size_t NameLine = 4;

void IgnoreXmlMessage(void*, const char*, ...) {}

void SetUpXml() {
    // The initializer of a local static runs once per process, so the parser is set up on the
    // first input only.
    static const bool done = [] {
        xmlInitParser();
        xmlSetGenericErrorFunc(nullptr, IgnoreXmlMessage);
        return true;
    }();
    (void)done;
}

// The system's own reading of the name (FileNames.h, tested on its own):
// where it begins, what is stored of it, and where ".kml" stands in it.
void CheckTarget(std::string_view path, const TKmlTarget& target) {
    const std::size_t nameStart = FileNameStart(path);
    std::string name(StoredFileName(path.substr(nameStart)));
    std::string extension(Extension);
    // The extension is copied out before the erase, so the expected path keeps the spelling found
    // in the name. If ".kml" is found at 1 in "a.kml.txt", the name becomes "a.txt" and the path
    // ends in "a.txt.kml". When nothing is found, the constant is appended instead.
    if (const auto at = FindInFileName(name, Extension); at != std::string::npos) {
        extension = name.substr(at, Extension.size());
        name.erase(at, Extension.size());
    }
    if (target.Name != name)
        FailProperty("another placemark name", target.Name + " | expected " + name);
    if (target.Path != std::string(path.substr(0, nameStart)) + name + extension)
        FailProperty("another target path", target.Path);
}

// The text a parser reports for a name: controls become "?"; line ends are
// written as references, so a reader gives them back unchanged.
std::string ParsedForm(std::string_view text) {
    std::string form;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // As a signed char, a byte of 0x80 or above would be negative, pass the test below and
        // wrongly become "?".
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') {
            form += '?';
        } else {
            form += static_cast<char>(c);
        }
    }
    const std::string utf8 = EncodeText(form, TEncoding::Utf8Encoding());
    // The parser does not report the UTF-8 byte order mark as part of a name, so its three bytes
    // are cut off. substr throws on a shorter text, so the mark must be there even for an empty
    // name.
    return utf8.substr(3);
}

// A null node gives null, so calls can be nested: a missing "Document" ends as a null placemark
// and finally as "<no name>" in the report.
xmlNode* Child(xmlNode* node, const char* name) {
    for (xmlNode* child = node ? node->children : nullptr; child; child = child->next) {
        if (child->type == XML_ELEMENT_NODE &&
            xmlStrcmp(child->name, reinterpret_cast<const xmlChar*>(name)) == 0)
            return child;
    }
    return nullptr;
}

void CheckDocument(const std::vector<std::string>& lines, const std::string& name) {
    if (lines.size() != LineCount)
        FailProperty("not eight lines", "");
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    const std::string file = EncodeText(text, TEncoding::Utf8Encoding());

    SetUpXml();
    // Without the recover option, libxml2 gives null for any text that is not well-formed. The
    // other options keep it off the network and silent.
    xmlDoc* document =
        xmlReadMemory(file.data(), static_cast<int>(file.size()), "target.kml", nullptr,
                      XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (!document)
        FailProperty("the document is not well-formed XML", lines[NameLine]);
    xmlNode* placemark = Child(Child(xmlDocGetRootElement(document), "Document"), "Placemark");
    xmlChar* parsedName = xmlNodeGetContent(Child(placemark, "name"));
    // The content is copied before it is freed, and both libxml2 objects are released before the
    // comparison, because FailProperty may leave by throwing.
    const std::string parsed = parsedName ? reinterpret_cast<const char*>(parsedName) : "<no name>";
    xmlFree(parsedName);
    xmlFreeDoc(document);
    if (parsed != ParsedForm(name))
        FailProperty("the placemark name reads back otherwise", parsed);
}

} // namespace

int FuzzKmlLines(const std::uint8_t* data, std::size_t size) {
    TFuzzInput input(data, size);
    // The order of these reads is the input format: one byte for the separator, then eleven texts
    // divided by 0xFF. A short input leaves the later texts empty. Another order would give every
    // stored corpus input a different meaning.
    const char separator = input.TakeSeparator();
    const std::string path = input.TakeText();
    const std::string lonText = input.TakeText();
    const std::string latText = input.TakeText();
    TCornerTexts corners;
    for (std::string* corner : {&corners.LTLon, &corners.LTLat, &corners.LDLon, &corners.LDLat,
                                &corners.RDLon, &corners.RDLat, &corners.RTLon, &corners.RTLat})
        *corner = input.TakeText();

    TKmlTarget target;
    if (const auto failure = Attempt([&] { target = SplitKmlTarget(path); }))
        FailProperty("SplitKmlTarget failed", failure->Message);
    CheckTarget(path, target);

    std::string ring;
    // A corner text that is no number or is too large is an accepted outcome. The ring is then
    // emptied and the document is still built and checked.
    if (const auto failure = Attempt([&] { ring = BuildOutlineRing(corners, separator); })) {
        if (failure->Kind != TFailureKind::Convert && failure->Kind != TFailureKind::Overflow)
            FailProperty("the ring failed otherwise than a corner text can", failure->Message);
        ring.clear();
    }
    std::vector<std::string> lines;
    // ToKmlNumber is called inside the attempt too, so a center text that made it fail would also
    // count as a broken property.
    if (const auto failure = Attempt([&] {
            lines = BuildKmlLines(target.Name, ToKmlNumber(lonText, separator),
                                  ToKmlNumber(latText, separator), ring);
        }))
        FailProperty("BuildKmlLines failed", failure->Message);
    CheckDocument(lines, target.Name);
    return 0;
}
