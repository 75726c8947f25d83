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

// The system's reason for a failure, appended to a file error's message after
// ": " so that the user learns what to change: "Cannot create file
// /media/usb/a.kml: No space left on device". Always the English text,
// whatever the user's locale, because the error box shows 8-bit text.
std::string SystemReason(int error);

// Reasons the system has no words of its own for.
inline constexpr std::string_view HeldByAnotherProgram = "in use by another program";
inline constexpr std::string_view NotARegularFile = "not a regular file";

// Common base of the file errors: the fixed message, then the reason if any.
class EFileError : public EAppError {
public:
    const std::string& Reason() const { return m_reason; }

protected:
    EFileError(std::string message, std::string_view reason);

private:
    std::string m_reason;
};

// A file that cannot be created or replaced:
// "Cannot create file /no/such/dir/a.kml: No such file or directory".
class EFCreateError : public EFileError {
public:
    static constexpr std::string_view Message = "Cannot create file %s";
    explicit EFCreateError(std::string_view fileName, std::string_view reason = {});
};

// A file that cannot be opened (missing, or another writer holds it).
class EFOpenError : public EFileError {
public:
    static constexpr std::string_view Message = "Cannot open file %s";
    explicit EFOpenError(std::string_view fileName, std::string_view reason = {});
};

// Fewer bytes read than the file's size promised.
class EReadError : public EFileError {
public:
    static constexpr std::string_view Message = "Stream read error";
    explicit EReadError(std::string_view reason = {});
};

// Fewer bytes written than asked (disk full, file-size limit, I/O error).
class EWriteError : public EFileError {
public:
    static constexpr std::string_view Message = "Stream write error";
    explicit EWriteError(std::string_view reason = {});
};

// Copies count bytes; overlapping ranges are copied correctly. A count of 0
// or less, or source == destination, copies nothing.
void MoveBytes(const void* source, void* destination, int count);

// True when the path names an existing entry that is not a directory (a
// symbolic link counts as what it points to). "No such file", "not a
// directory" and "name too long" give false; any other failure of the query
// leaves the answer to FileFoundBySearch.
bool FileIsPresent(const std::string& path);

// Looks the last part of the path up in a listing of its folder: false when
// absent or a directory, true otherwise.
bool FileFoundBySearch(const std::string& path);

// The whole file as raw bytes. Throws EFOpenError (missing, a directory, or
// held by a writer), EReadError.
std::string ReadFileToString(const std::string& fileName);

// The first min(size, maxCount) bytes of the file; same failures.
std::string ReadFileStart(const std::string& fileName, std::size_t maxCount);

// Writes the bytes; with append, after the end of an existing file.
//
// Without append (or when appending to an absent file) the old file is never
// seen half written, and a failure leaves every old byte and no new file:
// - The new content goes to a file without a name in the target's folder
//   (a named ".<name>.<16 hex digits>.tmp" where the file system has no such
//   files or the process could not name one at the end), is flushed to the
//   disk and then renamed over the target. It takes the group, the extended
//   attributes (ACLs among them) and the mode of the file it replaces, and is
//   never open to more users than that file on the way. A temporary that a
//   killed save left is removed by the next save of the same target.
// - A file of another owner, one with more than one name, or one whose
//   attributes a new file could not carry, is written in place so that all of
//   that stays: first a complete copy of the old bytes is written beside it as
//   "<name>.bak" (or "<name>.bak2", "<name>.bak3", ... where that name is
//   taken) and flushed to the disk, then the target is overwritten, then the
//   copy removed. A save killed in between leaves the copy for the user; a
//   failure puts the old bytes back. Where no copy can be made (a folder that
//   refuses new files, a full disk) the save is refused and nothing changes.
// - Symbolic links anywhere on the path are followed as the kernel's
//   protected_symlinks rule allows, whatever that switch says here (see
//   ResolveSaveTarget); a link planted in a sticky folder is refused.
// - A target that is not a regular file (pipe, device, socket) is refused at
//   once: nothing here ever waits for another program, except up to a second
//   for its lock.
// - A file-size limit is an ordinary write error ("File too large"): the
//   signal that would end the program is ignored by every save.
// Copies go through a buffer of fixed size, whatever the size of the file.
//
// While writing, an exclusive advisory lock (flock) keeps other writers and
// readers of this module out; a lock still held after a second is a failure.
// Throws EFCreateError (folder missing, path through a file, target a
// directory, not a regular file, locked, a refused link), EFOpenError (append:
// existing file cannot be opened), EWriteError (bytes lost). Messages carry
// fileName as passed and the system's reason.
void WriteStringToFile(const std::string& fileName, std::string_view data, bool append);
