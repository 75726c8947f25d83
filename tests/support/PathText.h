#pragma once
// File names in the tests are the program's own strings: bytes where the
// system names files by bytes, UTF-8 where it names them in UTF-16. These
// turn them into the standard library's paths and back without the narrow
// code page of the C library, which would lose every letter outside it.

#include <filesystem>
#include <string>
#include <string_view>

std::filesystem::path PathOf(std::string_view name);
std::string NameOf(const std::filesystem::path& path);

// The path as the system's users write it and the program shows it: "\"
// between folders on Windows ("C:\a/b" gives "C:\a\b"), unchanged elsewhere.
std::string SystemPath(std::string name);
