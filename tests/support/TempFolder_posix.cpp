#include "TempFolder.h"

#include <filesystem>
#include <stdexcept>

#include <stdlib.h>

std::string TTempFolder::CreateFreshFolder() {
    // mkdtemp, not a name of our own: tests of several executables run at
    // once and must never share a folder.
    std::string pattern = (std::filesystem::temp_directory_path() / "selrect-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot create a scratch folder from " + pattern);
    return pattern;
}
