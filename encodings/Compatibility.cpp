#include "Compatibility.h"

#include "FileHandles.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string WithFileName(std::string_view pattern, std::string_view fileName) {
    std::string message(pattern);
    message.replace(message.find("%s"), 2, fileName);
    return message;
}

// The kernel's own limit on links followed in one lookup.
constexpr int MaxLinkHops = 40;

// The file a write replaces: the path with any chain of symbolic links in its
// last part followed, so that the link itself stays.
std::filesystem::path FollowLinks(const std::string &fileName) {
    std::filesystem::path path = fileName;
    for (int hop = 0;; ++hop) {
        struct stat status;
        if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
            return path;
        std::error_code error;
        const std::filesystem::path link = std::filesystem::read_symlink(path, error);
        if (error || hop == MaxLinkHops)
            throw EFCreateError(fileName);
        path = link.is_absolute() ? link : path.parent_path() / link;
    }
}

// Devices and pipes cannot be replaced by renaming; they get the bytes directly.
void WriteInPlace(const std::string &fileName, const std::filesystem::path &target,
                  std::string_view data) {
    TFileDescriptor file(::open(target.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOCTTY));
    if (!file.IsOpen() || LockIsBusy(file.Get(), LOCK_EX))
        throw EFCreateError(fileName);
    if (!WriteAll(file.Get(), data))
        throw EWriteError();
}

void SyncFolder(const std::filesystem::path &folder) {
    const TFileDescriptor handle(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (handle.IsOpen())
        ::fsync(handle.Get());
}

void ReplaceFile(const std::string &fileName, std::string_view data) {
    const std::filesystem::path target = FollowLinks(fileName);
    struct stat old;
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (exists && S_ISDIR(old.st_mode))
        throw EFCreateError(fileName);
    if (exists && !S_ISREG(old.st_mode))
        return WriteInPlace(fileName, target, data);
    // Renaming needs only the folder's permission; a file that could not be
    // opened for writing must not be replaced either.
    if (exists && ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
        throw EFCreateError(fileName);

    // Readers and appenders of the old file are kept out until it is replaced.
    TFileDescriptor oldFile;
    if (exists) {
        oldFile = TFileDescriptor(::open(target.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY));
        if (oldFile.IsOpen() && LockIsBusy(oldFile.Get(), LOCK_EX))
            throw EFCreateError(fileName);
    }

    TTempFile temp(target, fileName);
    LockIsBusy(temp.Descriptor(), LOCK_EX);
    if (exists) {
        // Ownership can only be kept by a privileged process; the bits always.
        [[maybe_unused]] const bool ownerKept =
            ::fchown(temp.Descriptor(), old.st_uid, old.st_gid) == 0;
        if (::fchmod(temp.Descriptor(), old.st_mode & 07777) != 0)
            throw EFCreateError(fileName);
    }
    if (!WriteAll(temp.Descriptor(), data) || ::fsync(temp.Descriptor()) != 0)
        throw EWriteError();
    if (::rename(temp.Path().c_str(), target.c_str()) != 0)
        throw EFCreateError(fileName);
    temp.Keep();
    SyncFolder(temp.Folder());
}

void AppendToFile(const std::string &fileName, std::string_view data) {
    TFileDescriptor file(::open(fileName.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY));
    if (!file.IsOpen() || LockIsBusy(file.Get(), LOCK_EX))
        throw EFOpenError(fileName);
    if (::lseek(file.Get(), 0, SEEK_END) < 0 && errno != ESPIPE)
        throw EWriteError();
    if (!WriteAll(file.Get(), data))
        throw EWriteError();
}

} // namespace

EFCreateError::EFCreateError(std::string_view fileName)
    : EAppError(WithFileName(Message, fileName)) {}

EFOpenError::EFOpenError(std::string_view fileName) : EAppError(WithFileName(Message, fileName)) {}

void MoveBytes(const void *source, void *destination, int count) {
    if (count <= 0 || source == destination)
        return;
    std::memmove(destination, source, static_cast<std::size_t>(count));
}

bool FileIsPresent(const std::string &path) {
    struct stat status;
    if (::stat(path.c_str(), &status) == 0)
        return !S_ISDIR(status.st_mode);
    const int error = errno;
    if (error == ENOENT || error == ENOTDIR || error == ENAMETOOLONG)
        return false;
    return FileFoundBySearch(path);
}

bool FileFoundBySearch(const std::string &path) {
    const std::size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "."
                               : slash == 0               ? "/"
                                                          : path.substr(0, slash);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name.empty())
        return false;
    const std::unique_ptr<DIR, int (*)(DIR *)> listing(::opendir(folder.c_str()), ::closedir);
    if (!listing)
        return false;
    while (const dirent *entry = ::readdir(listing.get())) {
        if (name != entry->d_name)
            continue;
        if (entry->d_type == DT_DIR)
            return false;
        struct stat status;
        if (entry->d_type != DT_REG &&
            ::fstatat(::dirfd(listing.get()), entry->d_name, &status, 0) == 0)
            return !S_ISDIR(status.st_mode);
        return true;
    }
    return false;
}

std::string ReadFileStart(const std::string &fileName, std::size_t maxCount) {
    const TFileDescriptor file(OpenForReading(fileName));
    struct stat status;
    if (::fstat(file.Get(), &status) != 0)
        throw EReadError();
    const std::size_t count = std::min(static_cast<std::size_t>(status.st_size), maxCount);
    std::string data(count, '\0');
    if (!ReadExactly(file.Get(), data.data(), count))
        throw EReadError();
    return data;
}

std::string ReadFileToString(const std::string &fileName) {
    return ReadFileStart(fileName, static_cast<std::size_t>(-1));
}

void WriteStringToFile(const std::string &fileName, std::string_view data, bool append) {
    if (append && FileIsPresent(fileName))
        AppendToFile(fileName, data);
    else
        ReplaceFile(fileName, data);
}
