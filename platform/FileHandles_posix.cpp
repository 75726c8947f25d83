#include "FileHandles.h"

#include "FileErrors.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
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
constexpr std::size_t SealDigits = 16;
constexpr char HashMark = '~';
constexpr char SealMark = '-';
constexpr std::string_view TemporarySuffix = ".tmp";
// Mixed into every seal, so that a seal is not just the hash of the visible name.
constexpr std::string_view SealKey = "selrect temporary of ";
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

std::string Seal(const std::string& prefix, std::string_view digits) {
    return HexDigits(NameHash(std::string(SealKey) + prefix + std::string(digits)), SealDigits);
}

bool AreHexDigits(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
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
    // Ours alone: a file of someone else, or one with a second name, is no
    // temporary of this program whatever it is called.
    if (!file.IsOpen() || ::fstat(file.Get(), &opened) != 0 || !S_ISREG(opened.st_mode) ||
        opened.st_uid != ::geteuid() || opened.st_nlink != 1)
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

void AfterSaveStep(std::string_view step) {
    if (FileWriteHooks().AfterStep)
        FileWriteHooks().AfterStep(step);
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

std::string TemporaryName(const std::string& target) {
    const std::string prefix = TemporaryPrefix(target);
    const std::string digits = RandomSuffix();
    return prefix + digits + SealMark + Seal(prefix, digits) + std::string(TemporarySuffix);
}

bool IsTemporaryOf(const std::string& entry, const std::string& target) {
    const std::string prefix = TemporaryPrefix(target);
    const std::string_view name(entry);
    if (name.size() != prefix.size() + RandomDigits + 1 + SealDigits + TemporarySuffix.size() ||
        !name.starts_with(prefix) || !name.ends_with(TemporarySuffix))
        return false;
    const std::string_view digits = name.substr(prefix.size(), RandomDigits);
    const std::string_view seal = name.substr(prefix.size() + RandomDigits + 1, SealDigits);
    return AreHexDigits(digits) && name[prefix.size() + RandomDigits] == SealMark &&
           seal == Seal(prefix, digits);
}

TNamedTemporary CreateNamedTemporary(int folder, const std::string& target, mode_t mode) {
    TNamedTemporary temp;
    for (int attempt = 0; attempt < TempNameAttempts; ++attempt) {
        temp.Name = TemporaryName(target);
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
        m_file = TFileDescriptor(::openat(folder, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, mode));
        if (m_file.IsOpen()) {
            LockIsBusy(m_file.Get(), LOCK_EX);
            if (UnnamedFileCanBeNamed(m_file.Get())) {
                m_unnamed = true;
                return;
            }
            m_file = TFileDescriptor();
        } else if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
            // Only a file system without unnamed files falls back; any other
            // failure would strike a named temporary just the same.
            throw EFCreateError(fileName, SystemReason(errno));
        }
    }
    TNamedTemporary temp = CreateNamedTemporary(folder, target, mode);
    if (!temp.File.IsOpen())
        throw EFCreateError(fileName, SystemReason(errno));
    m_file = std::move(temp.File);
    m_name = std::move(temp.Name);
}

TNewFile::~TNewFile() {
    if (!m_name.empty())
        ::unlinkat(m_folder, m_name.c_str(), 0);
}

int TNewFile::LinkUnnamed(const std::string& name) {
    if (!FileWriteHooks().UnnamedFilesUnlinkable) {
        if (::linkat(m_file.Get(), "", m_folder, name.c_str(), AT_EMPTY_PATH) == 0)
            return 0;
        if (errno == EEXIST)
            return EEXIST;
    }
    // Linking by descriptor needs a privilege; the proc link does not.
    const std::string self = "/proc/self/fd/" + std::to_string(m_file.Get());
    if (::linkat(AT_FDCWD, self.c_str(), m_folder, name.c_str(), AT_SYMLINK_FOLLOW) == 0)
        return 0;
    return errno;
}

void TNewFile::Publish() {
    if (m_unnamed) {
        // linkat cannot replace a name, so the complete file gets a temporary
        // name first; the rename below replaces the target in one step.
        const std::string name = TemporaryName(m_target);
        if (const int error = LinkUnnamed(name))
            throw EFCreateError(m_fileName, SystemReason(error));
        m_unnamed = false;
        m_name = name;
    }
    if (::renameat(m_folder, m_name.c_str(), m_folder, m_target.c_str()) != 0)
        throw EFCreateError(m_fileName, SystemReason(errno));
    m_name.clear();
}

int TNewFile::PublishAsFree(const std::string& name) {
    if (m_unnamed) {
        // A link never replaces an entry, so a taken name fails with EEXIST.
        if (const int error = LinkUnnamed(name))
            return error;
        m_unnamed = false;
        return 0;
    }
    if (::renameat2(m_folder, m_name.c_str(), m_folder, name.c_str(), RENAME_NOREPLACE) != 0) {
        if (errno != EINVAL)
            return errno;
        // A file system without that flag: a second name, then the first one
        // goes. A kill in between leaves the whole copy under both names;
        // the temporary then has two names and the clean-up leaves it.
        if (::linkat(m_folder, m_name.c_str(), m_folder, name.c_str(), 0) != 0)
            return errno;
        ::unlinkat(m_folder, m_name.c_str(), 0);
    }
    m_name.clear();
    return 0;
}

void RemoveStaleTemporaries(int folder, const std::string& target) {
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
        if (IsTemporaryOf(name, target))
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

int CopyBytes(int source, int target, off_t size, std::string_view step) {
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
        if (!step.empty())
            AfterSaveStep(step);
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
