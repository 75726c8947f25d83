#include "FileNames.h"

#include "CodePage.h"

#include <algorithm>

namespace {

// A drive's colon ends a folder part as a separator does: "C:area" is "area"
// in the drive's current folder.
constexpr std::string_view Separators = "\\/:";
// What Windows strips from the end of every name it is given.
constexpr std::string_view IgnoredNameEnd = ". ";

// Only ASCII letters: a multi-byte UTF-8 sequence never equals an ASCII byte,
// so the letters of other scripts cannot make a false match.
char FoldAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace

std::size_t FileNameStart(std::string_view path) {
    const std::size_t separator = path.find_last_of(Separators);
    return separator == std::string_view::npos ? 0 : separator + 1;
}

std::string_view StoredFileName(std::string_view name) {
    const std::size_t last = name.find_last_not_of(IgnoredNameEnd);
    return last == std::string_view::npos ? std::string_view() : name.substr(0, last + 1);
}

std::size_t FindInFileName(std::string_view name, std::string_view part) {
    const auto found = std::search(name.begin(), name.end(), part.begin(), part.end(),
                                   [](char a, char b) { return FoldAscii(a) == FoldAscii(b); });
    if (found == name.end())
        return part.empty() ? 0 : std::string_view::npos;
    return static_cast<std::size_t>(found - name.begin());
}

std::string FileNameText(std::string_view name) {
    // The names the program holds are UTF-8 already; a byte that is none
    // becomes U+FFFD, so that the document stays well-formed.
    // A name is at most 32767 UTF-16 units long, far within an int.
    if (name.empty())
        return {};
    const int length = static_cast<int>(name.size());
    std::u16string wide(name.size(), u'\0');
    wide.resize(static_cast<std::size_t>(
        CodePageToUtf16(CodePageUtf8, 0, name.data(), length, wide.data(), length)));
    std::string text(wide.size() * 3, '\0');
    text.resize(static_cast<std::size_t>(Utf16ToCodePage(CodePageUtf8, 0, wide.data(),
                                                         static_cast<int>(wide.size()), text.data(),
                                                         static_cast<int>(text.size()))));
    return text;
}
