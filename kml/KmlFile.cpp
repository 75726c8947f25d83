#include "KmlFile.h"

#include "CodePage.h"
#include "Compatibility.h"
#include "Encodings.h"
#include "FileNames.h"
#include "XmlText.h"

namespace {

// Each line ends so, the last one too, as SaveStringsToFile ends them.
constexpr std::string_view LineBreak = "\r\n";

// Where the placemark's name goes in the document's bytes: the one point
// placemark, built with an empty name.
constexpr std::string_view NamelessPlacemark = "<Placemark><name></name>";
constexpr std::size_t NameOffset = NamelessPlacemark.size() - std::string_view("</name>").size();

// The message quotes the name in file-name bytes (UTF-8), but the error box
// shows 8-bit text: a Cyrillic folder would come out garbled.
template <class TWrite> void WriteReportingPath(const std::string& targetPath, TWrite write) {
    try {
        write();
    } catch (const EFCreateError& error) {
        throw EFCreateError(Utf8ToAnsi(targetPath), error.Reason());
    }
}

} // namespace

void WriteKmlFile(const std::vector<std::string>& lines, const std::string& targetPath) {
    WriteReportingPath(targetPath,
                       [&] { SaveStringsToFile(lines, targetPath, TEncoding::Utf8Encoding()); });
}

std::string SaveKmlDocument(const std::string& chosenPath, const TCornerTexts& corners,
                            std::string_view lonText, std::string_view latText,
                            char decimalSeparator) {
    const std::string ring = BuildOutlineRing(corners, decimalSeparator);
    const TKmlTarget target = SplitKmlTarget(chosenPath);
    // The lines are the window's 8-bit text, the name is the user's own: it
    // joins them in UTF-8 as the system gives it (FileNameText), and the
    // path keeps its own bytes so the file lands in exactly the folder chosen.
    const std::vector<std::string> lines = BuildKmlLines(
        "", ToKmlNumber(lonText, decimalSeparator), ToKmlNumber(latText, decimalSeparator), ring);
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += LineBreak;
    }
    std::string bytes = EncodeText(text, TEncoding::Utf8Encoding());
    bytes.insert(bytes.find(NamelessPlacemark) + NameOffset,
                 EscapeXmlText(FileNameText(target.Name)));
    WriteReportingPath(target.Path, [&] { WriteStringToFile(target.Path, bytes, false); });
    return target.Path;
}
