#include "TempFolder.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include <stdlib.h>

TTempFolder::TTempFolder() {
    // mkdtemp, not a name of our own: tests of several executables run at
    // once and must never share a folder.
    std::string pattern = (std::filesystem::temp_directory_path() / "selrect-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot create a scratch folder from " + pattern);
    m_root = pattern;
}

TTempFolder::~TTempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(m_root, ignored);
}

std::string TTempFolder::Path(std::string_view name) const {
    return m_root + "/" + std::string(name);
}

std::vector<std::string> TTempFolder::Entries(std::string_view subfolder) const {
    std::vector<std::string> names;
    const std::string folder = subfolder.empty() ? m_root : Path(subfolder);
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}
