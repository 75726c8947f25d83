#pragma once
// The two ways WriteStringToFile puts bytes on disk. Internal to the
// encodings library; the rules are stated at WriteStringToFile.

#include <string>
#include <string_view>

void ReplaceFile(const std::string& fileName, std::string_view data);
void AppendToFile(const std::string& fileName, std::string_view data);
