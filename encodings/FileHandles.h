#pragma once
// POSIX file handles for the file routines. Internal to the encodings library.

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

#include <sys/stat.h>

class TFileDescriptor {
public:
    TFileDescriptor() = default;
    explicit TFileDescriptor(int fd) : m_fd(fd) {}
    TFileDescriptor(TFileDescriptor&& other) noexcept : m_fd(other.m_fd) { other.m_fd = -1; }
    TFileDescriptor& operator=(TFileDescriptor&& other) noexcept;
    TFileDescriptor(const TFileDescriptor&) = delete;
    TFileDescriptor& operator=(const TFileDescriptor&) = delete;
    ~TFileDescriptor();

    bool IsOpen() const { return m_fd >= 0; }
    int Get() const { return m_fd; }

private:
    int m_fd = -1;
};

// Seams for the tests of the file writer; the program never sets them.
struct TFileWriteHooks {
    // Behave as on a file system that has no unnamed temporary files.
    bool NamedTemporaryOnly = false;
    // Runs when the new bytes are complete and about to take the target's place.
    std::function<void()> BeforeReplace;
};
TFileWriteHooks& FileWriteHooks();

// The name a temporary of this save gets beside the target "area.kml":
// ".area.kml.<16 hex digits><suffix>". Recognisable per target, so that the
// next save can find what a killed one left behind.
inline constexpr std::string_view NewContentSuffix = ".tmp";
inline constexpr std::string_view BackupSuffix = ".bak";
std::string TemporaryName(const std::string& target, std::string_view suffix);
bool IsTemporaryOf(const std::string& entry, const std::string& target, std::string_view suffix);

// A new file for the target name in the folder, invisible until Publish():
// an unnamed file where the file system has them, else a named temporary.
// Holds an exclusive lock from creation on, which is how other saves tell a
// live temporary from one a killed save left. Throws EFCreateError.
class TNewFile {
public:
    TNewFile(int folder, const std::string& target, const std::string& fileName);
    TNewFile(const TNewFile&) = delete;
    TNewFile& operator=(const TNewFile&) = delete;
    ~TNewFile();

    int Descriptor() const { return m_file.Get(); }
    // Puts the file at the target name, replacing what is there. Throws EFCreateError.
    void Publish();

private:
    int m_folder;
    std::string m_target;
    std::string m_fileName;
    std::string m_name; // empty while the file has no name
    TFileDescriptor m_file;
};

// A named file in the folder that is removed again unless kept; locked like
// TNewFile. Returns an unopened descriptor in file with errno set on failure.
struct TNamedTemporary {
    TFileDescriptor File;
    std::string Name;
};
TNamedTemporary CreateNamedTemporary(int folder, const std::string& target, std::string_view suffix,
                                     mode_t mode);

// Removes this target's temporaries that no live save holds: new contents
// always, backups too when withBackups (only once the target is whole again).
void RemoveStaleTemporaries(int folder, const std::string& target, bool withBackups);

// Takes an advisory lock (LOCK_SH or LOCK_EX), waiting until the deadline
// (by default LockWait from now) for a holder to let go. True only when
// another holder still has it then; a file system without locks is no reason
// to fail.
using TLockDeadline = std::chrono::steady_clock::time_point;
TLockDeadline LockDeadline();
bool LockIsBusy(int fd, int operation, TLockDeadline deadline = LockDeadline());

// Opened for reading with a shared lock, never blocking on a pipe. Throws
// EFOpenError with the reason: missing, a directory, or held by a writer.
TFileDescriptor OpenForReading(const std::string& fileName);

// False on an error or an early end of file.
bool ReadExactly(int fd, char* buffer, std::size_t count);

// 0 when every byte reached the file at offset (or the current position when
// offset is negative), else the error.
int WriteAll(int fd, std::string_view data, off_t offset = -1);

// Same inode and device.
bool SameFile(const struct stat& a, const struct stat& b);
