#pragma once
// The one scratch folder of the tests: a fresh folder of its own for each
// test, removed with everything in it.

#include <string>
#include <string_view>
#include <vector>

class TTempFolder {
public:
    // Throws std::runtime_error when no folder can be made.
    TTempFolder();
    TTempFolder(const TTempFolder&) = delete;
    TTempFolder& operator=(const TTempFolder&) = delete;
    ~TTempFolder();

    const std::string& Root() const { return m_root; }
    // An entry of the folder; the name is taken as file-name bytes, so a
    // relative path such as "missing/area" works too.
    std::string Path(std::string_view name) const;
    // Names in the folder, sorted; the way to see a temporary file left behind.
    std::vector<std::string> Entries(std::string_view subfolder = {}) const;

private:
    // The one part that differs between systems.
    static std::string CreateFreshFolder();

    std::string m_root;
};
