#pragma once
// The file access the program takes from its operating system: one
// interface, one implementation for each system the program is built for.
// File names are the program's own strings: passed unchanged as bytes where
// the system names files by bytes, read as UTF-8 where it names them in
// UTF-16. Every failure throws one of the errors of FileErrors.h with the
// file name as passed and the system's reason.

#include "FileErrors.h"

#include <cstddef>
#include <string>
#include <string_view>

// True when the path names an existing entry that is not a directory (a
// symbolic link counts as what it points to). "No such file", "not a
// directory" and "name too long" give false; any other failure of the query
// leaves the answer to FileFoundBySearch.
bool FileIsPresent(const std::string& path);

// Looks the last part of the path up in a listing of its folder: false when
// absent or a directory, true otherwise.
bool FileFoundBySearch(const std::string& path);

// The first min(size, maxCount) bytes of the file. Throws EFOpenError
// (missing, a directory, or held by a writer), EReadError.
std::string ReadFileStart(const std::string& fileName, std::size_t maxCount);

// Puts the bytes at the file name, in place of any file there. The old file
// is never seen half written, and a failure leaves every old byte and no new
// file. Throws EFCreateError (folder missing, path through a file, target a
// directory, not a regular file, held by another program, a refused link),
// EWriteError (bytes lost).
//
// On POSIX systems:
// - The new content goes to a file without a name in the target's folder
//   (a named ".<name>.<16 hex digits>-<16 hex digits>.tmp" where the file
//   system has no such files or the process could not name one at the end),
//   is flushed to the disk and then renamed over the target. It takes the
//   group and the extended attributes (ACLs among them) of the file it
//   replaces, loses an access ACL the folder's default ACL gave it where that
//   file had none, and gets that file's mode after its last write, setuid and
//   setgid included. Created with the owner's bits of that file alone, it is
//   never open to more users than that file on the way; where there was no
//   file, it is created like any new file (0666 narrowed by the umask or the
//   folder's default ACL).
// - A temporary that a killed save left is removed by the next save of the
//   same target: only under a name whose last digits are the seal of the
//   first, only a regular file of this user with one name that no save
//   holds, and never a ".bak" of any kind.
// - A file of another owner, one with more than one name, or one whose
//   attributes a new file could not carry, is written in place so that all of
//   that stays. First a complete copy of the old bytes is written beside it,
//   unnamed (or under a temporary name as above), flushed to the disk, and
//   only then named "<name>.bak" (or "<name>.bak2", "<name>.bak3", ..., the
//   first free name, with no limit): a copy is whole or absent under that
//   name at every moment. The copy belongs to the target's owner and group
//   where the process may give it away (root may), else to the saver, and has
//   the target's owner bits alone and no ACL. Then the target is overwritten
//   (its own owner gets the setuid and setgid bits back that the write
//   cleared), then the copy removed (left whole where what is at its name
//   cannot be told for it). A save killed before the copy has its
//   name leaves the old file untouched; killed after, it leaves the copy for
//   the user, while the target may hold part of the new bytes. A failure
//   puts the old bytes back. Where no copy can be made (a folder that refuses
//   new files, a full disk) the save is refused and nothing changes.
// - Once the target is locked it is looked up again: only "no such file"
//   means it went away meanwhile; any other failure fails the save.
// - Symbolic links anywhere on the path are followed as the kernel's
//   protected_symlinks rule allows, whatever that switch says here (see
//   ResolveSaveTarget); a link planted in a sticky folder is refused.
// - A target that is not a regular file (pipe, device, socket) is refused at
//   once: nothing here ever waits for another program, except up to a second
//   for its lock.
// - A file-size limit is an ordinary write error ("File too large"): the
//   signal that would end the program is ignored by every save.
// - Copies go through a buffer of fixed size, whatever the size of the file.
// - While writing, an exclusive advisory lock (flock) keeps other writers and
//   readers of this module out; a lock still held after a second is a
//   failure.
//
// On Windows:
// - The new content goes to a named ".<name>.<16 hex digits>-<16 hex
//   digits>.tmp" in the target's folder, is flushed to the disk and put in
//   the target's place by ReplaceFileW, which gives it the old file's
//   attributes and access rights, or by MoveFileExW where there was no file.
//   Temporaries a killed save left are removed by the next save of the same
//   target: only names whose last digits are the seal of the first, never a
//   person's file named like one.
// - The old file is held open for writing, other writers shut out, while the
//   new content is written: a file we may not write is not replaced, and one
//   that another program holds open without sharing is waited for up to a
//   second, then refused as "in use by another program".
// - Devices are refused at once.
void ReplaceFile(const std::string& fileName, std::string_view data);

// Adds the bytes after the end of an existing file, under the same lock.
// Throws EFOpenError (absent, or cannot be opened), EWriteError.
void AppendToFile(const std::string& fileName, std::string_view data);
