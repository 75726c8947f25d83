#pragma once
// Scratch folders, file bytes and external programs for the file-level tests.

#include <string>
#include <vector>

// A fresh folder of its own for each test, removed with everything in it.
class TTempFolder {
public:
    TTempFolder();
    ~TTempFolder();
    TTempFolder(const TTempFolder&) = delete;
    TTempFolder& operator=(const TTempFolder&) = delete;

    const std::string& Path() const { return m_path; }
    // Path of an entry of the folder; name in the platform's file-name bytes.
    std::string Entry(const std::string& name) const { return m_path + "/" + name; }
    // The names of the folder's entries, sorted.
    std::vector<std::string> Entries() const;

private:
    std::string m_path;
};

std::string ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const std::string& bytes);

struct TProgramRun {
    int ExitCode = -1;  // -1 when the program could not be started or did not exit
    std::string Output; // standard output and standard error together
};

// Runs the program without a shell, so file names reach it byte for byte.
TProgramRun RunProgram(const std::vector<std::string>& arguments);
