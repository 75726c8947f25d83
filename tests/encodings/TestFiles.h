#pragma once
// A scratch folder per test and byte-exact file helpers that do not go
// through the code under test.

#include <map>
#include <string>
#include <string_view>
#include <vector>

class TTempFolder {
public:
    TTempFolder();
    TTempFolder(const TTempFolder &) = delete;
    TTempFolder &operator=(const TTempFolder &) = delete;
    ~TTempFolder();

    const std::string &Root() const { return m_root; }
    std::string Path(std::string_view name) const;
    // Names in the folder, sorted; the way to see a temporary file left behind.
    std::vector<std::string> Entries(std::string_view subfolder = {}) const;

private:
    std::string m_root;
};

std::string ReadBytes(const std::string &path);
void WriteBytes(const std::string &path, std::string_view bytes);
// "EF BB BF 61" for readable failure output.
std::string Hex(std::string_view bytes);

// Every entry under the folder with its kind, and the bytes of each regular
// file or the text of each link: what a save must leave as it was.
using TFolderSnapshot = std::map<std::string, std::string>;
TFolderSnapshot Snapshot(const std::string &root);
// What changed between two snapshots, one line per path.
std::vector<std::string> Changes(const TFolderSnapshot &before, const TFolderSnapshot &after);
