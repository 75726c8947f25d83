/*
 * Converts between the tests' strings and library paths, choosing the branch at compile time from
 * the character type that paths use.
 */
#include "PathText.h"

#include <algorithm>
#include <type_traits>

namespace {

// True where the system names files in UTF-16.
constexpr bool WideNames = !std::is_same_v<std::filesystem::path::value_type, char>;

} // namespace

std::filesystem::path PathOf(std::string_view name) {
    // The char8_t string makes the path constructor read the bytes as UTF-8 instead of the narrow
    // encoding.
    if constexpr (WideNames)
        return std::filesystem::path(std::u8string(name.begin(), name.end()));
    else
        return std::filesystem::path(std::string(name));
}

std::string NameOf(const std::filesystem::path& path) {
    if constexpr (WideNames) {
        const std::u8string utf8 = path.u8string();
        return std::string(utf8.begin(), utf8.end());
    } else {
        return path.string();
    }
}

std::string SystemPath(std::string name) {
    if constexpr (WideNames)
        std::replace(name.begin(), name.end(), '/', '\\');
    return name;
}
