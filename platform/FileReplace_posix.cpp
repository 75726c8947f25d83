#include "Files.h"

#include "FileAttributes.h"
#include "FileHandles.h"
#include "SaveTarget.h"

#include <cerrno>
#include <csignal>
#include <optional>
#include <string>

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
            // Only "no such file" means it is gone; any other failure says
            // nothing about the file, which must then not be replaced.
            if (errno != ENOENT)
                throw EFCreateError(fileName, SystemReason(errno));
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

// Replaces the target by a new file. False, with nothing changed, when the
// new file could not carry the old one's group, attributes or mode.
bool WriteByNewFile(const TSaveTarget& target, const TFileDescriptor& old,
                    const std::string& fileName, std::string_view data) {
    RemoveStaleTemporaries(target.Folder.Get(), target.Name);

    // A new file follows the umask like any other; a replacement starts
    // private and takes the old file's rights once they are all copied.
    constexpr mode_t NewFileMode = 0666;
    TNewFile file(target.Folder.Get(), target.Name, fileName,
                  target.Exists ? CreationMode(target.Status) : NewFileMode);
    if (target.Exists && !CopyFileAttributes(old.Get(), target.Status, file.Descriptor()))
        return false;
    if (const int error = WriteAll(file.Descriptor(), data))
        throw EWriteError(SystemReason(error));
    if (target.Exists && !CopyFileMode(target.Status, file.Descriptor()))
        return false;
    if (::fsync(file.Descriptor()) != 0)
        throw EWriteError(SystemReason(errno));
    if (FileWriteHooks().BeforeReplace)
        FileWriteHooks().BeforeReplace();
    file.Publish();
    // The rename lasts through a power cut only once the folder is on disk.
    SyncFolder(target.Folder.Get());
    AfterSaveStep(SaveSteps::Published);
    RemoveStaleTemporaries(target.Folder.Get(), target.Name);
    return true;
}

std::string BackupName(const std::string& target, int attempt) {
    std::string suffix(BackupSuffix);
    if (attempt > 1)
        suffix += std::to_string(attempt);
    return SiblingName(target, suffix);
}

std::string NoRoomForCopy(std::string_view reason) {
    return "no copy of the old contents can be kept beside it (" + std::string(reason) + ")";
}

// A complete copy of the old bytes beside the target, on the disk before the
// target is touched, so that a save killed while writing in place leaves them
// where a person finds them. The copy is written unnamed (or under a sealed
// temporary name the next save removes) and gets its ".bak" name only once
// whole, so a kill at any moment leaves no part of a copy under that name.
// Only a free name is taken, with no limit on the number: an existing copy
// may be the only one a killed save left. Removed on request alone.
class TBackup {
public:
    TBackup(const TSaveTarget& target, const TFileDescriptor& old, const std::string& fileName)
        : m_folder(target.Folder.Get()) {
        try {
            m_copy.emplace(m_folder, target.Name, fileName, S_IRUSR | S_IWUSR);
        } catch (const EFCreateError& error) {
            throw EFCreateError(fileName, NoRoomForCopy(error.Reason()));
        }
        const int fd = m_copy->Descriptor();
        AfterSaveStep(SaveSteps::CopyStarted);
        int error = GiveCopyOwner(fd, target.Status);
        if (error == 0)
            error = CopyBytes(old.Get(), fd, target.Status.st_size, SaveSteps::CopyPartWritten);
        if (error == 0)
            error = GiveCopyMode(fd, target.Status);
        if (error == 0 && ::fsync(fd) != 0)
            error = errno;
        if (error != 0)
            throw EFCreateError(fileName, NoRoomForCopy(SystemReason(error)));
        AfterSaveStep(SaveSteps::CopyComplete);
        for (int attempt = 1;; ++attempt) {
            m_name = BackupName(target.Name, attempt);
            error = m_copy->PublishAsFree(m_name);
            if (error != EEXIST)
                break;
        }
        if (error != 0) {
            m_name.clear();
            throw EFCreateError(fileName, NoRoomForCopy(SystemReason(error)));
        }
        SyncFolder(m_folder);
    }
    TBackup(const TBackup&) = delete;
    TBackup& operator=(const TBackup&) = delete;
    ~TBackup() = default;

    const std::string& Name() const { return m_name; }
    int Descriptor() const { return m_copy->Descriptor(); }

    // Only the copy this save made: another program may have put something
    // else at its name meanwhile.
    void Remove() {
        struct stat atName, made;
        if (!m_name.empty() &&
            ::fstatat(m_folder, m_name.c_str(), &atName, AT_SYMLINK_NOFOLLOW) == 0 &&
            ::fstat(Descriptor(), &made) == 0 && SameFile(atName, made))
            ::unlinkat(m_folder, m_name.c_str(), 0);
        m_name.clear();
    }

private:
    int m_folder;
    std::string m_name;
    std::optional<TNewFile> m_copy;
};

// Cuts the file to size and flushes it. A write by a process without the
// privilege clears the setuid and setgid bits; the owner gets them back, as
// the file had them (a save by anyone else leaves the kernel's rule alone).
int FinishInPlace(int fd, off_t size, const struct stat& old) {
    if (::ftruncate(fd, size) != 0)
        return errno;
    struct stat now;
    if (::fstat(fd, &now) != 0)
        return errno;
    constexpr mode_t ModeBits = 07777;
    if ((now.st_mode & ModeBits) != (old.st_mode & ModeBits) && old.st_uid == ::geteuid() &&
        ::fchmod(fd, old.st_mode & ModeBits) != 0)
        return errno;
    if (::fsync(fd) != 0)
        return errno;
    return 0;
}

void WriteInPlace(const TSaveTarget& target, const TFileDescriptor& file,
                  const std::string& fileName, std::string_view data) {
    RemoveStaleTemporaries(target.Folder.Get(), target.Name);
    TBackup backup(target, file, fileName);
    AfterSaveStep(SaveSteps::BackupWritten);
    if (FileWriteHooks().BeforeReplace)
        FileWriteHooks().BeforeReplace();
    // Writing over the old blocks before cutting needs no more room than the
    // longer of the two contents, so putting the old bytes back always fits.
    int error = WriteAll(file.Get(), data, 0);
    if (error == 0) {
        AfterSaveStep(SaveSteps::NewBytesWritten);
        error = FinishInPlace(file.Get(), static_cast<off_t>(data.size()), target.Status);
    }
    if (error != 0) {
        const off_t oldSize = target.Status.st_size;
        if (CopyBytes(backup.Descriptor(), file.Get(), oldSize) == 0 &&
            FinishInPlace(file.Get(), oldSize, target.Status) == 0) {
            backup.Remove();
            throw EWriteError(SystemReason(error));
        }
        throw EWriteError(SystemReason(error) + "; the old contents are in " + backup.Name());
    }
    AfterSaveStep(SaveSteps::TargetComplete);
    backup.Remove();
    RemoveStaleTemporaries(target.Folder.Get(), target.Name);
}

// A size limit must fail the write, not end the program with its window.
void IgnoreFileSizeSignal() {
    std::signal(SIGXFSZ, SIG_IGN);
}

} // namespace

void ReplaceFile(const std::string& fileName, std::string_view data) {
    IgnoreFileSizeSignal();
    TSaveTarget target = ResolveSaveTarget(fileName);
    TFileDescriptor old;
    if (target.Exists) {
        RefuseNonRegular(target, fileName);
        // Opened for writing even when it is to be replaced: renaming needs
        // only the folder's permission, yet a file we may not write must not
        // be replaced either. The lock is held until the save is over.
        old = OpenLocked(target, O_RDWR, fileName);
        if (target.Exists && MustWriteInPlace(target.Status))
            return WriteInPlace(target, old, fileName, data);
    }
    if (!WriteByNewFile(target, old, fileName, data))
        WriteInPlace(target, old, fileName, data);
}

void AppendToFile(const std::string& fileName, std::string_view data) {
    IgnoreFileSizeSignal();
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
