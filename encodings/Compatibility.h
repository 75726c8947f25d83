#pragma once
// Byte and character arrays, and the few file routines the text files need.
// File names are byte strings passed to the operating system unchanged.

#include "Errors.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

using TBytes = std::vector<std::uint8_t>;
using TCharArray = std::vector<char>;

// A file that cannot be created or replaced: "Cannot create file /no/such/dir/a.kml".
class EFCreateError : public EAppError {
public:
    static constexpr std::string_view Message = "Cannot create file %s";
    explicit EFCreateError(std::string_view fileName);
};

// A file that cannot be opened (missing, or another writer holds it).
class EFOpenError : public EAppError {
public:
    static constexpr std::string_view Message = "Cannot open file %s";
    explicit EFOpenError(std::string_view fileName);
};

// Fewer bytes read than the file's size promised.
class EReadError : public EAppError {
public:
    static constexpr std::string_view Message = "Stream read error";
    EReadError() : EAppError(std::string(Message)) {}
};

// Fewer bytes written than asked (disk full, file-size limit, I/O error).
class EWriteError : public EAppError {
public:
    static constexpr std::string_view Message = "Stream write error";
    EWriteError() : EAppError(std::string(Message)) {}
};

// Copies count bytes; overlapping ranges are copied correctly. A count of 0
// or less, or source == destination, copies nothing.
void MoveBytes(const void *source, void *destination, int count);

// True when the path names an existing entry that is not a directory (a
// symbolic link counts as what it points to). "No such file", "not a
// directory" and "name too long" give false; any other failure of the query
// leaves the answer to FileFoundBySearch.
bool FileIsPresent(const std::string &path);

// Looks the last part of the path up in a listing of its folder: false when
// absent or a directory, true otherwise.
bool FileFoundBySearch(const std::string &path);

// The whole file as raw bytes. Throws EFOpenError (missing, a directory, or
// held by a writer), EReadError.
std::string ReadFileToString(const std::string &fileName);

// The first min(size, maxCount) bytes of the file; same failures.
std::string ReadFileStart(const std::string &fileName, std::size_t maxCount);

// Writes the bytes; with append, after the end of an existing file.
//
// Without append (or when appending to an absent file) the content goes to a
// new file in the target's folder, is flushed to the disk and then renamed
// over the target, so that a failure never leaves a truncated target: the old
// file stays byte for byte, no temporary file remains. The new file keeps the
// permission bits of the one it replaces; a symbolic link is followed and the
// file it points to is replaced. A target that exists but is not a regular
// file (a device, a pipe) is written in place.
//
// While writing, an exclusive advisory lock (flock) keeps other writers and
// readers of this module out; finding the target locked is a failure.
// Throws EFCreateError (folder missing, path through a file, target a
// directory or locked), EFOpenError (append: existing file cannot be opened),
// EWriteError (bytes lost). Messages carry fileName as passed.
void WriteStringToFile(const std::string &fileName, std::string_view data, bool append);
