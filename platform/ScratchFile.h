#pragma once
// A file for data a program keeps aside while it runs: opened for reading
// and writing in binary mode, seen by no one else, and gone from the disk
// when closed or when the program ends, however it ends.

#include <cstdio>

// nullptr with errno set when no such file can be made. std::tmpfile() is no
// substitute on Windows, where the C runtime makes it in the root of the
// drive, which a user without administrator rights may not write to.
std::FILE* OpenScratchFile();
