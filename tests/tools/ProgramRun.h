#pragma once
// Runs a program the way a shell pipeline would, with files for its standard
// streams, and gives back what it wrote and how it ended.

#include <string>
#include <vector>

struct TRun {
    std::string Out;
    std::string Err;
    int ExitCode = -1; // -1 when it did not exit by itself
    int Signal = 0;    // the signal that ended it, if one did
    bool TimedOut = false;
};

// A watchdog far above any normal run: only a program that hangs meets it.
constexpr int WatchdogSeconds = 120;

// Without a shell, so every argument reaches the program byte for byte.
TRun RunProgram(const std::vector<std::string>& arguments, const std::string& input = "");

// The built selrect-corners with these arguments.
TRun RunCorners(const std::string& input, const std::vector<std::string>& arguments = {});

// A folder of the test's own, removed with its contents at the end.
class TScratchFolder {
public:
    TScratchFolder();
    ~TScratchFolder();
    TScratchFolder(const TScratchFolder&) = delete;
    TScratchFolder& operator=(const TScratchFolder&) = delete;
    std::string Entry(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

std::string ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::string& bytes);
