#pragma once
// Byte-exact file access for tests, that does not go through the code under
// test.

#include <string>
#include <string_view>

// Throw std::runtime_error naming the path when the file cannot be read or
// written completely.
std::string ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, std::string_view bytes);

// "EF BB BF 61" for readable failure output.
std::string Hex(std::string_view bytes);
