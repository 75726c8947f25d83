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
// Writing in place: the file for the copy of the old bytes exists, still empty.
inline constexpr std::string_view CopyStarted = "copy started";
// Writing in place: one more buffer of the old bytes is in the copy (after
// each buffer, so the first time with more to come on a large file).
inline constexpr std::string_view CopyPartWritten = "copy part written";
// Writing in place: the copy holds every old byte on the disk, not yet under
// its ".bak" name.
inline constexpr std::string_view CopyComplete = "copy complete";
// Writing in place: the complete copy has its ".bak" name.
inline constexpr std::string_view BackupWritten = "backup written";
// Writing in place: the new bytes are over the old ones, the old tail not yet cut.
inline constexpr std::string_view NewBytesWritten = "new bytes written";
// Writing in place: the target holds exactly the new bytes, the copy not yet removed.
inline constexpr std::string_view TargetComplete = "target complete";
// Replacing: the new file has taken the target's name.
inline constexpr std::string_view Published = "published";
} // namespace SaveSteps

// Runs the AfterStep hook, if any.
void AfterSaveStep(std::string_view step);

// The name a temporary of this save gets beside the target "area.kml":
// ".area.kml.<16 hex digits>-<16 hex digits>.tmp", the second digits a seal
// of the first and the target name. Recognisable per target, so that the next
// save can find what a killed one left behind, and sealed, so that a file a
// person named in the same pattern is never taken for one. A target name
// too long to leave room for the rest keeps its beginning and a hash of the
// whole name in its place, so that two long names differing only at the end
// never share temporaries.
std::string TemporaryName(const std::string& target);
bool IsTemporaryOf(const std::string& entry, const std::string& target);

// Copies of the old bytes of a file written in place: "area.kml.bak".
inline constexpr std::string_view BackupSuffix = ".bak";

// "<target><suffix>" where that fits in a file name, else the target's
// beginning, "~", a hash of the whole target name and the suffix.
std::string SiblingName(const std::string& target, std::string_view suffix);

// A new file for the target name in the folder, invisible until it is given
// a name of its own: an unnamed file where the file system has them and the
// process can name it later, else a named temporary. Created with mode
// (narrowed by the umask or the folder's default ACL). Holds an exclusive
// lock from creation on, which is how other saves tell a live temporary from
// one a killed save left. Throws EFCreateError.
class TNewFile {
public:
    TNewFile(int folder, const std::string& target, const std::string& fileName, mode_t mode);
    TNewFile(const TNewFile&) = delete;
    TNewFile& operator=(const TNewFile&) = delete;
    ~TNewFile();

    int Descriptor() const { return m_file.Get(); }
    // Puts the file at the target name, replacing what is there. Throws EFCreateError.
    void Publish();
    // Gives the file the name, only if no entry has it: 0, EEXIST when the
    // name is taken (the file stays unnamed, to try another), else the error.
    int PublishAsFree(const std::string& name);

private:
    int LinkUnnamed(const std::string& name);

    int m_folder;
    std::string m_target;
    std::string m_fileName;
    std::string m_name; // empty while the file has no name
    bool m_unnamed = false;
    TFileDescriptor m_file;
};

// A named file in the folder that is removed again unless kept; locked like
// TNewFile. Returns an unopened descriptor in file with errno set on failure.
struct TNamedTemporary {
    TFileDescriptor File;
    std::string Name;
};
TNamedTemporary CreateNamedTemporary(int folder, const std::string& target, mode_t mode);

// Removes this target's temporaries that a killed save left: sealed names
// only, regular files of ours with one name that no live save holds. Never
// a ".bak" of any kind: a copy may be all that is left of a file.
void RemoveStaleTemporaries(int folder, const std::string& target);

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
// 0 on success, else the error (EIO for a source shorter than size). The
// step, when given, is reported after each buffer written.
int CopyBytes(int source, int target, off_t size, std::string_view step = {});

// Flushes the folder's entries, so that a new name lasts through a power cut.
void SyncFolder(int folder);

// Same inode and device.
bool SameFile(const struct stat& a, const struct stat& b);
