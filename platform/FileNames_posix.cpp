/*
 * Names stay raw bytes here; only the text for display is converted.
 */
#include "FileNames.h"

#include "CodePage.h"

std::size_t FileNameStart(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    // For "maps/" this gives 5, the path's size, so the name is empty.
    return slash == std::string_view::npos ? 0 : slash + 1;
}

std::string_view StoredFileName(std::string_view name) {
    return name;
}

std::size_t FindInFileName(std::string_view name, std::string_view part) {
    return name.find(part);
}

std::string FileNameText(std::string_view name) {
    return AnsiToUtf8(Utf8ToAnsi(name));
}
