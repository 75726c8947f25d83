/*
 * Gives tests a scratch folder that removes itself, plain byte reading and writing, and a way to
 * compare a folder's state at two moments. Snapshot turns each entry into a line of text under its
 * path, reading regular files through ReadBytes, and Changes lists how two such maps differ.
 * Failures to create, open or write throw std::runtime_error.
 */
#include "TestFiles.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

TTempFolder::TTempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "encodings-XXXXXX").string();
    // mkdtemp replaces the six X in place, so it needs the writable buffer of the string, which
    // afterwards holds the real path.
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot create a scratch folder");
    m_root = pattern;
}

TTempFolder::~TTempFolder() {
    // With an error code remove_all reports failure without a filesystem exception, which must not
    // leave a destructor.
    std::error_code ignored;
    std::filesystem::remove_all(m_root, ignored);
}

std::string TTempFolder::Path(std::string_view name) const {
    return m_root + "/" + std::string(name);
}

std::vector<std::string> TTempFolder::Entries(std::string_view subfolder) const {
    std::vector<std::string> names;
    const std::string folder = subfolder.empty() ? m_root : Path(subfolder);
    for (const auto &entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // The order of directory iteration is unspecified; sorting lets tests compare against a fixed
    // list.
    std::sort(names.begin(), names.end());
    return names;
}

std::string ReadBytes(const std::string &path) {
    std::FILE *file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        throw std::runtime_error("cannot read " + path);
    std::string bytes;
    char buffer[4096];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        bytes.append(buffer, got);
    std::fclose(file);
    return bytes;
}

void WriteBytes(const std::string &path, std::string_view bytes) {
    std::FILE *file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        throw std::runtime_error("cannot write " + path);
    const bool complete = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Closing flushes the buffer, so a full disk may show only here. fclose comes first in the
    // condition so that the file is closed after a short write too.
    if (std::fclose(file) != 0 || !complete)
        throw std::runtime_error("cannot write " + path);
}

std::string Hex(std::string_view bytes) {
    static constexpr char Digits[] = "0123456789ABCDEF";
    std::string text;
    for (const char c : bytes) {
        // Where char is signed, 0xEF would be negative and so would the index; as unsigned it
        // gives digits 14 and 15, "EF".
        const auto byte = static_cast<unsigned char>(c);
        if (!text.empty())
            text.push_back(' ');
        text.push_back(Digits[byte >> 4]);
        text.push_back(Digits[byte & 0xF]);
    }
    return text;
}

TFolderSnapshot Snapshot(const std::string &root) {
    TFolderSnapshot entries;
    for (const auto &entry : std::filesystem::recursive_directory_iterator(root)) {
        const std::string path = entry.path().string();
        // The status of the link itself, not of what it points to; otherwise a link to a file
        // would be recorded as that file.
        const auto kind = entry.symlink_status().type();
        if (kind == std::filesystem::file_type::regular)
            entries[path] = "file:" + ReadBytes(path);
        else if (kind == std::filesystem::file_type::symlink)
            entries[path] = "link:" + std::filesystem::read_symlink(path).string();
        else
            entries[path] = "other:" + std::to_string(static_cast<int>(kind));
    }
    return entries;
}

// Removed and changed paths come first in path order, then the added ones; equal snapshots give an
// empty list.
std::vector<std::string> Changes(const TFolderSnapshot &before, const TFolderSnapshot &after) {
    std::vector<std::string> changes;
    for (const auto &[path, content] : before) {
        const auto now = after.find(path);
        if (now == after.end())
            changes.push_back("removed " + path);
        else if (now->second != content)
            changes.push_back("changed " + path);
    }
    for (const auto &entry : after)
        if (before.count(entry.first) == 0)
            changes.push_back("added " + entry.first);
    return changes;
}
