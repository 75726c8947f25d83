#pragma once
// POSIX file handles for the file routines. Internal to the POSIX side of
// the platform library.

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
    // Behave as without /proc on a kernel that lets only a privileged process
    // give an unnamed file a name.
    bool UnnamedFilesUnlinkable = false;
    // Runs when the new bytes are complete and about to take the target's place.
    std::function<void()> BeforeReplace;
    // Runs after each step of a save that a kill could interrupt, named as
    // in SaveSteps below.
    std::function<void(std::string_view step)> AfterStep;
};
TFileWriteHooks& FileWriteHooks();

// The steps after which AfterStep runs, in the order a save takes them.
namespace SaveSteps {
// Writing in place: the copy of the old bytes is complete and on the disk.
inline constexpr std::string_view BackupWritten = "backup written";
// Writing in place: the new bytes are over the old ones, the old tail not yet cut.
inline constexpr std::string_view NewBytesWritten = "new bytes written";
// Writing in place: the target holds exactly the new bytes, the copy not yet removed.
inline constexpr std::string_view TargetComplete = "target complete";
// Replacing: the new file has taken the target's name.
inline constexpr std::string_view Published = "published";
} // namespace SaveSteps

// The name a temporary of this save gets beside the target "area.kml":
// ".area.kml.<16 hex digits><suffix>". Recognisable per target, so that the
// next save can find what a killed one left behind. A target name too long
// to leave room for the rest keeps its beginning and a hash of the whole
// name in its place, so that two long names differing only at the end never
// share temporaries.
inline constexpr std::string_view NewContentSuffix = ".tmp";
// Copies aside of earlier versions, which hid them as ".<name>.<hex>.bak".
inline constexpr std::string_view BackupSuffix = ".bak";
std::string TemporaryName(const std::string& target, std::string_view suffix);
bool IsTemporaryOf(const std::string& entry, const std::string& target, std::string_view suffix);

// "<target><suffix>" where that fits in a file name, else the target's
// beginning, "~", a hash of the whole target name and the suffix.
std::string SiblingName(const std::string& target, std::string_view suffix);

// A new file for the target name in the folder, invisible until Publish():
// an unnamed file where the file system has them and the process can name it
// later, else a named temporary. Created with mode (narrowed by the umask),
// never wider than the file it becomes. Holds an exclusive lock from creation
// on, which is how other saves tell a live temporary from one a killed save
// left. Throws EFCreateError.
class TNewFile {
public:
    TNewFile(int folder, const std::string& target, const std::string& fileName, mode_t mode);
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

// Copies the first size bytes of source to the start of target through a
// buffer of fixed size, so that a file of any size costs no more memory.
// 0 on success, else the error (EIO for a source shorter than size).
int CopyBytes(int source, int target, off_t size);

// Flushes the folder's entries, so that a new name lasts through a power cut.
void SyncFolder(int folder);

// Same inode and device.
bool SameFile(const struct stat& a, const struct stat& b);
