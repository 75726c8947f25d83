#pragma once
// POSIX file handles for the file routines. Internal to the encodings library.

#include <filesystem>
#include <string>
#include <string_view>

class TFileDescriptor {
public:
    TFileDescriptor() = default;
    explicit TFileDescriptor(int fd) : m_fd(fd) {}
    TFileDescriptor(TFileDescriptor &&other) noexcept : m_fd(other.m_fd) { other.m_fd = -1; }
    TFileDescriptor &operator=(TFileDescriptor &&other) noexcept;
    TFileDescriptor(const TFileDescriptor &) = delete;
    TFileDescriptor &operator=(const TFileDescriptor &) = delete;
    ~TFileDescriptor();

    bool IsOpen() const { return m_fd >= 0; }
    int Get() const { return m_fd; }

private:
    int m_fd = -1;
};

// A new, empty file beside the target, removed again unless kept.
// Throws EFCreateError with fileName when it cannot be created.
class TTempFile {
public:
    TTempFile(const std::filesystem::path &target, const std::string &fileName);
    TTempFile(const TTempFile &) = delete;
    TTempFile &operator=(const TTempFile &) = delete;
    ~TTempFile();

    int Descriptor() const { return m_file.Get(); }
    const std::filesystem::path &Path() const { return m_path; }
    const std::filesystem::path &Folder() const { return m_folder; }
    // The file now lives under another name: closing must not remove it.
    void Keep() { m_kept = true; }

private:
    std::filesystem::path m_folder;
    std::filesystem::path m_path;
    TFileDescriptor m_file;
    bool m_kept = false;
};

// Tries an advisory lock (LOCK_SH or LOCK_EX) without waiting. True only when
// another holder has it; a file system without locks is no reason to fail.
bool LockIsBusy(int fd, int operation);

// Opened for reading with a shared lock. Throws EFOpenError: missing, a
// directory, or held by a writer.
TFileDescriptor OpenForReading(const std::string &fileName);

// False on an error or an early end of file.
bool ReadExactly(int fd, char *buffer, std::size_t count);

// False when not every byte reached the file.
bool WriteAll(int fd, std::string_view data);
