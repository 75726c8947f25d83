#pragma once
// Byte and character arrays, and the few file routines the text files need
// on top of the operating system's file access (Files.h).

#include "FileErrors.h"
#include "Files.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

using TBytes = std::vector<std::uint8_t>;
using TCharArray = std::vector<char>;

// Copies count bytes; overlapping ranges are copied correctly. A count of 0
// or less, or source == destination, copies nothing.
void MoveBytes(const void* source, void* destination, int count);

// The whole file as raw bytes. Throws EFOpenError (missing, a directory, or
// held by a writer), EReadError.
std::string ReadFileToString(const std::string& fileName);

// Writes the bytes; with append, after the end of an existing file
// (AppendToFile), else in place of any file at the name (ReplaceFile, which
// states what a failure leaves). Throws EFCreateError, EFOpenError (append:
// existing file cannot be opened), EWriteError; messages carry fileName as
// passed and the system's reason.
void WriteStringToFile(const std::string& fileName, std::string_view data, bool append);
