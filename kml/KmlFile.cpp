#include "KmlFile.h"

#include "CodePage.h"
#include "Compatibility.h"
#include "Encodings.h"

void WriteKmlFile(const std::vector<std::string>& lines, const std::string& targetPath) {
    try {
        SaveStringsToFile(lines, targetPath, TEncoding::Utf8Encoding());
    } catch (const EFCreateError& error) {
        // The message quotes the name in file-name bytes (UTF-8), but the
        // error box shows 8-bit text: a Cyrillic folder would come out garbled.
        throw EFCreateError(Utf8ToAnsi(targetPath), error.Reason());
    }
}

std::string SaveKmlDocument(const std::string& chosenPath, const TCornerTexts& corners,
                            std::string_view lonText, std::string_view latText,
                            char decimalSeparator) {
    const std::string ring = BuildOutlineRing(corners, decimalSeparator);
    const TKmlTarget target = SplitKmlTarget(chosenPath);
    // Only the name becomes window text; the path keeps its own bytes so the
    // file lands in exactly the folder chosen.
    const std::string name = Utf8ToAnsi(target.Name);
    const std::vector<std::string> lines = BuildKmlLines(
        name, ToKmlNumber(lonText, decimalSeparator), ToKmlNumber(latText, decimalSeparator), ring);
    WriteKmlFile(lines, target.Path);
    return target.Path;
}
