#pragma once
// What a command-line program takes from its system besides files: its
// arguments and the reasons its standard streams fail.

#include <string>
#include <vector>

// The arguments, the program's name first. On POSIX systems the bytes as
// given; on Windows read from the system's UTF-16 command line and written
// as UTF-8, as a UTF-8 locale gives them on Linux: the C runtime's own
// argv is in the 8-bit code page, where "،" (U+060C) becomes "?".
std::vector<std::string> ProgramArguments(int argc, char** argv);

// The folder the running program's file is in, UTF-8, where a program that
// ships its data beside itself finds it; empty on POSIX systems, where data
// is installed in the system's own places.
std::string ProgramFolder();

// errno of the write to the descriptor that has just failed. EPIPE where the
// reader of a pipe went away: Windows' C runtime reports that as EINVAL.
int LastWriteError(int descriptor);

// While it lives, a console that the standard streams are attached to reads
// and writes UTF-8, the program's own bytes, and gets its code pages back
// afterwards, also when Ctrl+C or closing the console ends the program.
// Files and pipes are not touched: their bytes stay as they are everywhere.
// Nothing on POSIX systems, whose terminals take the locale's bytes.
class TConsoleUtf8 {
public:
    TConsoleUtf8();
    ~TConsoleUtf8();
    TConsoleUtf8(const TConsoleUtf8&) = delete;
    TConsoleUtf8& operator=(const TConsoleUtf8&) = delete;
};
