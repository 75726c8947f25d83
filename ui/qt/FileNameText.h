#pragma once
// File names cross between Qt and the program here: the program holds a
// name as the bytes its platform layer takes (what the file system stores on
// POSIX systems, UTF-8 on Windows, whose file system names are UTF-16), Qt
// holds UTF-16. On Windows the program holds "\" between folders as the
// user writes them, Qt "/".

#include <QString>

#include <string>
#include <string_view>

std::string FileNameToBytes(const QString& name);
QString FileNameFromBytes(std::string_view bytes);
