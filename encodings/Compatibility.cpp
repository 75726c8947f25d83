/*
 * Thin helpers over the file routines and memmove that settle the edge cases, such as appending to
 * a file that does not exist yet, which simply creates it.
 */
#include "Compatibility.h"

#include <cstring>

void MoveBytes(const void* source, void* destination, int count) {
    if (count <= 0 || source == destination)
        return;
    std::memmove(destination, source, static_cast<std::size_t>(count));
}

std::string ReadFileToString(const std::string& fileName) {
    // The largest size_t serves as the limit, so the read is not cut short.
    return ReadFileStart(fileName, static_cast<std::size_t>(-1));
}

void WriteStringToFile(const std::string& fileName, std::string_view data, bool append) {
    if (append && FileIsPresent(fileName))
        AppendToFile(fileName, data);
    else
        ReplaceFile(fileName, data);
}
