/*
 * Builds every path as text from one root string fixed at construction; PathOf and NameOf convert
 * where the filesystem library is called.
 */
#include "TempFolder.h"

#include "PathText.h"

#include <algorithm>
#include <filesystem>

TTempFolder::TTempFolder() : m_root(CreateFreshFolder()) {}

TTempFolder::~TTempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(PathOf(m_root), ignored);
}

std::string TTempFolder::Path(std::string_view name) const {
    return m_root + "/" + std::string(name);
}

std::vector<std::string> TTempFolder::Entries(std::string_view subfolder) const {
    std::vector<std::string> names;
    const std::string folder = subfolder.empty() ? m_root : Path(subfolder);
    for (const auto& entry : std::filesystem::directory_iterator(PathOf(folder)))
        names.push_back(NameOf(entry.path().filename()));
    // A directory iterator promises no order, so sorting is what lets tests compare whole lists.
    std::sort(names.begin(), names.end());
    return names;
}
