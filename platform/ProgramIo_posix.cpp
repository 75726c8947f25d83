/*
 * Hands on what a POSIX system already supplies, so nothing is converted, looked up or set up.
 */
#include "ProgramIo.h"

#include <cerrno>

std::vector<std::string> ProgramArguments(int argc, char** argv) {
    return std::vector<std::string>(argv, argv + argc);
}

std::string ProgramFolder() {
    return {};
}

int LastWriteError(int) {
    return errno;
}

TConsoleUtf8::TConsoleUtf8() = default;
TConsoleUtf8::~TConsoleUtf8() = default;
