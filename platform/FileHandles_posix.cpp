#include "FileHandles.h"

#include "FileErrors.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// Leaves room for the prefix and suffix within the 255 bytes of a file name.
constexpr std::size_t MaxTempStemLength = 200;
constexpr std::size_t MaxNameLength = 255;
constexpr std::size_t RandomDigits = 16;
constexpr std::size_t HashDigits = 16;
constexpr char HashMark = '~';
// Copies go through a buffer of this size, whatever the size of the file.
constexpr std::size_t CopyBufferSize = 64 * 1024;
constexpr int TempNameAttempts = 100;
// Long enough for another save of a small file to finish, short enough that
// the window does not seem to hang.
constexpr std::chrono::milliseconds LockWait{1000};
constexpr std::chrono::milliseconds LockPoll{10};

std::string HexDigits(std::uint64_t value, std::size_t count) {
    static constexpr char Digits[] = "0123456789abcdef";
    std::string text(count, '0');
    for (char& digit : text) {
        digit = Digits[value & 0xF];
        value >>= 4;
    }
    return text;
}

std::string RandomSuffix() {
    thread_local std::mt19937_64 generator{std::random_device{}()};
    return HexDigits(generator(), RandomDigits);
}

// FNV-1a: stable between runs and builds, so that the next save finds the
// temporaries of a killed one under the same name.
std::uint64_t NameHash(const std::string& name) {
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (const char c : name) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

// The target name cut to at most length bytes; where it must be cut, the
// hash of the whole name stands for what was cut away.
std::string NameStem(const std::string& target, std::size_t length) {
    if (target.size() <= length)
        return target;
    return target.substr(0, length - HashDigits - 1) + HashMark +
           HexDigits(NameHash(target), HashDigits);
}

std::string TemporaryPrefix(const std::string& target) {
    return "." + NameStem(target, MaxTempStemLength) + ".";
}

// An unnamed file gets its name through /proc, unless the process holds the
// privilege to link it by descriptor; without /proc it could not be named
// at the end, so it must not be started.
bool UnnamedFileCanBeNamed(int fd) {
    if (FileWriteHooks().UnnamedFilesUnlinkable)
        return false;
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    return ::faccessat(AT_FDCWD, self.c_str(), F_OK, AT_SYMLINK_NOFOLLOW) == 0;
}

// Locks a named temporary that is still at its name: a cleaner may have
// removed it between our create and our lock.
bool LockedAtName(int folder, const std::string& name, int fd) {
    if (LockIsBusy(fd, LOCK_EX))
        return false;
    struct stat atName, opened;
    return ::fstatat(folder, name.c_str(), &atName, AT_SYMLINK_NOFOLLOW) == 0 &&
           ::fstat(fd, &opened) == 0 && SameFile(atName, opened);
}

void RemoveIfStale(int folder, const std::string& name) {
    const TFileDescriptor file(
        ::openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat opened, atName;
    if (!file.IsOpen() || ::fstat(file.Get(), &opened) != 0 || !S_ISREG(opened.st_mode) ||
        opened.st_uid != ::geteuid())
        return;
    // A live save holds its lock until its temporary is gone or renamed.
    if (::flock(file.Get(), LOCK_EX | LOCK_NB) != 0)
        return;
    if (::fstatat(folder, name.c_str(), &atName, AT_SYMLINK_NOFOLLOW) == 0 &&
        SameFile(atName, opened))
        ::unlinkat(folder, name.c_str(), 0);
}

} // namespace

TFileWriteHooks& FileWriteHooks() {
    static TFileWriteHooks hooks;
    return hooks;
}

TFileDescriptor& TFileDescriptor::operator=(TFileDescriptor&& other) noexcept {
    if (this != &other) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = other.m_fd;
        other.m_fd = -1;
    }
    return *this;
}

TFileDescriptor::~TFileDescriptor() {
    if (m_fd >= 0)
        ::close(m_fd);
}

std::string SiblingName(const std::string& target, std::string_view suffix) {
    return NameStem(target, MaxNameLength - suffix.size()) + std::string(suffix);
}

std::string TemporaryName(const std::string& target, std::string_view suffix) {
    return TemporaryPrefix(target) + RandomSuffix() + std::string(suffix);
}

bool IsTemporaryOf(const std::string& entry, const std::string& target, std::string_view suffix) {
    const std::string prefix = TemporaryPrefix(target);
    if (entry.size() != prefix.size() + RandomDigits + suffix.size() ||
        entry.compare(0, prefix.size(), prefix) != 0 ||
        entry.compare(entry.size() - suffix.size(), suffix.size(), suffix) != 0)
        return false;
    const auto digits = entry.begin() + static_cast<std::ptrdiff_t>(prefix.size());
    return std::all_of(digits, digits + RandomDigits,
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

TNamedTemporary CreateNamedTemporary(int folder, const std::string& target, std::string_view suffix,
                                     mode_t mode) {
    TNamedTemporary temp;
    for (int attempt = 0; attempt < TempNameAttempts; ++attempt) {
        temp.Name = TemporaryName(target, suffix);
        temp.File = TFileDescriptor(
            ::openat(folder, temp.Name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode));
        if (!temp.File.IsOpen()) {
            if (errno == EEXIST)
                continue;
            return temp;
        }
        if (LockedAtName(folder, temp.Name, temp.File.Get()))
            return temp;
        temp.File = TFileDescriptor();
    }
    errno = EEXIST;
    return temp;
}

TNewFile::TNewFile(int folder, const std::string& target, const std::string& fileName, mode_t mode)
    : m_folder(folder), m_target(target), m_fileName(fileName) {
    if (!FileWriteHooks().NamedTemporaryOnly) {
        m_file = TFileDescriptor(::openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode));
        if (m_file.IsOpen()) {
            LockIsBusy(m_file.Get(), LOCK_EX);
            if (UnnamedFileCanBeNamed(m_file.Get()))
                return;
            m_file = TFileDescriptor();
        } else if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
            // Only a file system without unnamed files falls back; any other
            // failure would strike a named temporary just the same.
            throw EFCreateError(fileName, SystemReason(errno));
        }
    }
    TNamedTemporary temp = CreateNamedTemporary(folder, target, NewContentSuffix, mode);
    if (!temp.File.IsOpen())
        throw EFCreateError(fileName, SystemReason(errno));
    m_file = std::move(temp.File);
    m_name = std::move(temp.Name);
}

TNewFile::~TNewFile() {
    if (!m_name.empty())
        ::unlinkat(m_folder, m_name.c_str(), 0);
}

void TNewFile::Publish() {
    if (m_name.empty()) {
        // linkat cannot replace a name, so the complete file gets a temporary
        // name first; the rename below replaces the target in one step.
        const std::string name = TemporaryName(m_target, NewContentSuffix);
        int linked = FileWriteHooks().UnnamedFilesUnlinkable
                         ? -1
                         : ::linkat(m_file.Get(), "", m_folder, name.c_str(), AT_EMPTY_PATH);
        if (linked != 0) {
            // Linking by descriptor needs a privilege; the proc link does not.
            const std::string self = "/proc/self/fd/" + std::to_string(m_file.Get());
            linked = ::linkat(AT_FDCWD, self.c_str(), m_folder, name.c_str(), AT_SYMLINK_FOLLOW);
        }
        if (linked != 0)
            throw EFCreateError(m_fileName, SystemReason(errno));
        m_name = name;
    }
    if (::renameat(m_folder, m_name.c_str(), m_folder, m_target.c_str()) != 0)
        throw EFCreateError(m_fileName, SystemReason(errno));
    m_name.clear();
}

void RemoveStaleTemporaries(int folder, const std::string& target, bool withBackups) {
    const int listingFd = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listingFd < 0)
        return;
    const std::unique_ptr<DIR, int (*)(DIR*)> listing(::fdopendir(listingFd), ::closedir);
    if (!listing) {
        ::close(listingFd);
        return;
    }
    // Collected first: removing entries while reading the folder may skip some.
    std::vector<std::string> stale;
    while (const dirent* entry = ::readdir(listing.get())) {
        const std::string name = entry->d_name;
        if (IsTemporaryOf(name, target, NewContentSuffix) ||
            (withBackups && IsTemporaryOf(name, target, BackupSuffix)))
            stale.push_back(name);
    }
    for (const std::string& name : stale)
        RemoveIfStale(folder, name);
}

TLockDeadline LockDeadline() {
    return std::chrono::steady_clock::now() + LockWait;
}

bool LockIsBusy(int fd, int operation, TLockDeadline deadline) {
    while (::flock(fd, operation | LOCK_NB) != 0) {
        if (errno == EINTR)
            continue;
        if (errno != EWOULDBLOCK)
            return false;
        if (std::chrono::steady_clock::now() >= deadline)
            return true;
        std::this_thread::sleep_for(LockPoll);
    }
    return false;
}

TFileDescriptor OpenForReading(const std::string& fileName) {
    // Without O_NONBLOCK, opening a pipe waits for a writer that may never come.
    TFileDescriptor file(::open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (!file.IsOpen())
        throw EFOpenError(fileName, SystemReason(errno));
    struct stat status;
    if (::fstat(file.Get(), &status) == 0 && S_ISDIR(status.st_mode))
        throw EFOpenError(fileName, SystemReason(EISDIR));
    if (LockIsBusy(file.Get(), LOCK_SH))
        throw EFOpenError(fileName, HeldByAnotherProgram);
    return file;
}

bool ReadExactly(int fd, char* buffer, std::size_t count) {
    while (count > 0) {
        const ssize_t got = ::read(fd, buffer, count);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        buffer += got;
        count -= static_cast<std::size_t>(got);
    }
    return true;
}

int WriteAll(int fd, std::string_view data, off_t offset) {
    const char* next = data.data();
    std::size_t left = data.size();
    while (left > 0) {
        const ssize_t written =
            offset < 0 ? ::write(fd, next, left) : ::pwrite(fd, next, left, offset);
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return errno;
        // No error and no progress: the device takes no more.
        if (written == 0)
            return ENOSPC;
        next += written;
        left -= static_cast<std::size_t>(written);
        if (offset >= 0)
            offset += written;
    }
    return 0;
}

int CopyBytes(int source, int target, off_t size) {
    std::vector<char> buffer(CopyBufferSize);
    for (off_t done = 0; done < size;) {
        const std::size_t want = static_cast<std::size_t>(
            std::min<off_t>(size - done, static_cast<off_t>(CopyBufferSize)));
        const ssize_t got = ::pread(source, buffer.data(), want, done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return errno;
        if (got == 0)
            return EIO;
        if (const int error =
                WriteAll(target, {buffer.data(), static_cast<std::size_t>(got)}, done))
            return error;
        done += got;
    }
    return 0;
}

void SyncFolder(int folder) {
    const TFileDescriptor listing(::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (listing.IsOpen())
        ::fsync(listing.Get());
}

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}
