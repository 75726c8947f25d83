#pragma once
// A file for data a program keeps aside while it runs: opened for reading
// and writing in binary mode, seen by no one else, and gone from the disk
// when closed or when the program ends, however it ends.

#include <cstdio>

// Made in the folder that TMPDIR names (an absolute path) or else /tmp; on
// Windows in the user's temporary folder. nullptr with errno set when no such
// file can be made. std::tmpfile() is no substitute: glibc's ignores TMPDIR,
// and on Windows the C runtime makes it in the root of the drive, which a
// user without administrator rights may not write to.
std::FILE* OpenScratchFile();
