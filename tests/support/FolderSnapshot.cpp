/*
 * Turns a folder tree into a map from path to tagged content, so that two states of it can be
 * compared as plain strings.
 */
#include "FolderSnapshot.h"

#include "FileBytes.h"
#include "PathText.h"

#include <filesystem>

TFolderSnapshot Snapshot(const std::string& root) {
    TFolderSnapshot entries;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(PathOf(root))) {
        const std::string path = NameOf(entry.path());
        // The status is that of the link itself, so a link to a file is stored with its target
        // text and not with the file's bytes.
        const auto kind = entry.symlink_status().type();
        if (kind == std::filesystem::file_type::regular)
            entries[path] = "file:" + ReadFileBytes(path);
        else if (kind == std::filesystem::file_type::symlink)
            entries[path] = "link:" + NameOf(std::filesystem::read_symlink(entry.path()));
        else
            entries[path] = "other:" + std::to_string(static_cast<int>(kind));
    }
    return entries;
}

// The first pass finds removed and changed paths, the second added ones; additions therefore come
// last, and each pass follows path order.
std::vector<std::string> Changes(const TFolderSnapshot& before, const TFolderSnapshot& after) {
    std::vector<std::string> changes;
    for (const auto& [path, content] : before) {
        const auto now = after.find(path);
        if (now == after.end())
            changes.push_back("removed " + path);
        else if (now->second != content)
            changes.push_back("changed " + path);
    }
    for (const auto& entry : after)
        if (before.count(entry.first) == 0)
            changes.push_back("added " + entry.first);
    return changes;
}
