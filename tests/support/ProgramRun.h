#pragma once
// Runs a program the way a shell pipeline would, with files for its standard
// streams, and gives back what it wrote and how it ended.

#include <string>
#include <vector>

struct TProgramRun {
    std::string Out;
    std::string Err;   // or why the program could not be started
    int ExitCode = -1; // -1 when it did not exit by itself
    int Signal = 0;    // the signal that ended it, if one did
    bool TimedOut = false;
};

// A watchdog far above any normal run: only a program that hangs meets it.
constexpr int WatchdogSeconds = 120;

// Without a shell, so every argument reaches the program byte for byte;
// `input` is its whole standard input.
TProgramRun RunProgram(const std::vector<std::string>& arguments, const std::string& input = "");
