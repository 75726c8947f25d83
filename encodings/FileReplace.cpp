#include "FileReplace.h"

#include "Compatibility.h"
#include "FileHandles.h"
#include "SaveTarget.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

void RefuseNonRegular(const TSaveTarget& target, const std::string& fileName) {
    if (S_ISDIR(target.Status.st_mode))
        throw EFCreateError(fileName, SystemReason(EISDIR));
    // Pipes and devices would block the window or take the bytes in place.
    if (!S_ISREG(target.Status.st_mode))
        throw EFCreateError(fileName, NotARegularFile);
}

// Opens the existing target and locks it, so that readers and other saves of
// this module wait; the lock must end up on the file that is at the name now.
// Clears target.Exists when the file went away meanwhile. A save that waited
// may find that the holder replaced the file; the wait for the new one counts
// against the same second.
TFileDescriptor OpenLocked(TSaveTarget& target, int access, const std::string& fileName) {
    const TLockDeadline deadline = LockDeadline();
    for (;;) {
        TFileDescriptor file(::openat(target.Folder.Get(), target.Name.c_str(),
                                      access | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        if (!file.IsOpen()) {
            if (errno == ENOENT) {
                target.Exists = false;
                return file;
            }
            throw EFCreateError(fileName, SystemReason(errno));
        }
        if (::fstat(file.Get(), &target.Status) != 0)
            throw EFCreateError(fileName, SystemReason(errno));
        RefuseNonRegular(target, fileName);
        if (LockIsBusy(file.Get(), LOCK_EX, deadline))
            throw EFCreateError(fileName, HeldByAnotherProgram);
        struct stat atName;
        if (::fstatat(target.Folder.Get(), target.Name.c_str(), &atName, AT_SYMLINK_NOFOLLOW) !=
            0) {
            target.Exists = false;
            return TFileDescriptor();
        }
        if (SameFile(atName, target.Status)) {
            // Size and names as the holder left them.
            target.Status = atName;
            return file;
        }
        if (std::chrono::steady_clock::now() >= deadline)
            throw EFCreateError(fileName, HeldByAnotherProgram);
    }
}

// A file of someone else, or one with more names than this one, cannot be
// replaced by a new file without changing its owner or splitting its names.
bool MustWriteInPlace(const struct stat& status) {
    return status.st_nlink > 1 || status.st_uid != ::geteuid();
}

void WriteByNewFile(const TSaveTarget& target, const std::string& fileName, std::string_view data) {
    RemoveStaleTemporaries(target.Folder.Get(), target.Name, false);

    TNewFile file(target.Folder.Get(), target.Name, fileName);
    if (target.Exists) {
        // Only a privileged process can give the file to its old owner, and
        // only then is the owner different at all.
        [[maybe_unused]] const bool ownerKept =
            ::fchown(file.Descriptor(), target.Status.st_uid, target.Status.st_gid) == 0;
        if (::fchmod(file.Descriptor(), target.Status.st_mode & 07777) != 0)
            throw EFCreateError(fileName, SystemReason(errno));
    }
    if (const int error = WriteAll(file.Descriptor(), data))
        throw EWriteError(SystemReason(error));
    if (::fsync(file.Descriptor()) != 0)
        throw EWriteError(SystemReason(errno));
    if (FileWriteHooks().BeforeReplace)
        FileWriteHooks().BeforeReplace();
    file.Publish();
    // The rename lasts through a power cut only once the folder is on disk.
    const TFileDescriptor folder(
        ::openat(target.Folder.Get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.IsOpen())
        ::fsync(folder.Get());
    RemoveStaleTemporaries(target.Folder.Get(), target.Name, true);
}

std::string ReadWhole(int fd, off_t size) {
    std::string bytes(static_cast<std::size_t>(size), '\0');
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t got =
            ::pread(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            throw EReadError(SystemReason(errno));
        if (got == 0)
            throw EReadError();
        done += static_cast<std::size_t>(got);
    }
    return bytes;
}

// The old bytes in a named file beside the target, so that even a save killed
// while writing in place leaves them on disk; where the folder admits no new
// file the copy in memory must do.
class TBackup {
public:
    TBackup(int folder, const std::string& target, std::string_view bytes) : m_folder(folder) {
        TNamedTemporary temp = CreateNamedTemporary(folder, target, BackupSuffix, 0600);
        if (!temp.File.IsOpen()) {
            if (errno == EACCES || errno == EPERM || errno == EROFS)
                return;
            throw EWriteError(SystemReason(errno));
        }
        m_name = std::move(temp.Name);
        m_file = std::move(temp.File);
        int error = WriteAll(m_file.Get(), bytes);
        if (error == 0 && ::fsync(m_file.Get()) != 0)
            error = errno;
        if (error != 0) {
            Remove();
            throw EWriteError(SystemReason(error));
        }
    }
    TBackup(const TBackup&) = delete;
    TBackup& operator=(const TBackup&) = delete;
    // Removed only on request: one left behind by a failed restore is the
    // only whole copy of the old bytes.
    ~TBackup() = default;

    void Remove() {
        if (!m_name.empty())
            ::unlinkat(m_folder, m_name.c_str(), 0);
        m_name.clear();
    }

private:
    int m_folder;
    std::string m_name;
    TFileDescriptor m_file;
};

int OverwriteWith(int fd, std::string_view bytes) {
    // Writing over the old blocks before truncating needs no more room than
    // the longer of the two contents, so putting old bytes back always fits.
    if (const int error = WriteAll(fd, bytes, 0))
        return error;
    if (::ftruncate(fd, static_cast<off_t>(bytes.size())) != 0 || ::fsync(fd) != 0)
        return errno;
    return 0;
}

void WriteInPlace(const TSaveTarget& target, const TFileDescriptor& file, std::string_view data) {
    const std::string old = ReadWhole(file.Get(), target.Status.st_size);
    RemoveStaleTemporaries(target.Folder.Get(), target.Name, false);
    TBackup backup(target.Folder.Get(), target.Name, old);
    if (FileWriteHooks().BeforeReplace)
        FileWriteHooks().BeforeReplace();
    if (const int error = OverwriteWith(file.Get(), data)) {
        if (OverwriteWith(file.Get(), old) == 0)
            backup.Remove();
        throw EWriteError(SystemReason(error));
    }
    backup.Remove();
    RemoveStaleTemporaries(target.Folder.Get(), target.Name, true);
}

} // namespace

void ReplaceFile(const std::string& fileName, std::string_view data) {
    TSaveTarget target = ResolveSaveTarget(fileName);
    TFileDescriptor old;
    if (target.Exists) {
        RefuseNonRegular(target, fileName);
        // Opened for writing even when it is to be replaced: renaming needs
        // only the folder's permission, yet a file we may not write must not
        // be replaced either. The lock is held until the save is over.
        old = OpenLocked(target, O_RDWR, fileName);
        if (target.Exists && MustWriteInPlace(target.Status))
            return WriteInPlace(target, old, data);
    }
    WriteByNewFile(target, fileName, data);
}

void AppendToFile(const std::string& fileName, std::string_view data) {
    TSaveTarget target;
    TFileDescriptor file;
    try {
        target = ResolveSaveTarget(fileName);
        if (!target.Exists)
            throw EFCreateError(fileName, SystemReason(ENOENT));
        RefuseNonRegular(target, fileName);
        file = OpenLocked(target, O_RDWR, fileName);
        if (!target.Exists)
            throw EFCreateError(fileName, SystemReason(ENOENT));
    } catch (const EFCreateError& error) {
        throw EFOpenError(fileName, error.Reason());
    }
    if (::lseek(file.Get(), 0, SEEK_END) < 0)
        throw EWriteError(SystemReason(errno));
    if (const int error = WriteAll(file.Get(), data))
        throw EWriteError(SystemReason(error));
}
