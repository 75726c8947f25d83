#pragma once
// What a save must leave as it was: every entry under a folder with its kind,
// and the bytes of each regular file or the text of each link.

#include <map>
#include <string>
#include <vector>

using TFolderSnapshot = std::map<std::string, std::string>;

TFolderSnapshot Snapshot(const std::string& root);
// What changed between two snapshots, one line per path.
std::vector<std::string> Changes(const TFolderSnapshot& before, const TFolderSnapshot& after);
