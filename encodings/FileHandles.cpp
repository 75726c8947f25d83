/*
 * Wraps POSIX descriptors, temporary files, advisory locks and full-length reads and writes. A
 * descriptor is closed when its owner is destroyed or takes over another, so exceptions and early
 * returns release it too. A temporary lives in the target's own folder under an unused name and is
 * unlinked on destruction unless marked kept. The read and write loops take raw descriptors and
 * report failure by returning false.
 */
#include "FileHandles.h"

#include "Compatibility.h"

#include <cerrno>
#include <random>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Leaves room for the prefix and suffix within the 255 bytes of a file name.
constexpr std::size_t MaxTempStemLength = 200;
constexpr int TempNameAttempts = 100;
// Plain read and write permission, narrowed by the umask like any new file.
constexpr mode_t NewFileMode = 0666;

// Spends one 64-bit draw four bits at a time, lowest first: a value ending in 0x2F gives a suffix
// starting "f2".
std::string RandomSuffix() {
    thread_local std::mt19937_64 generator{std::random_device{}()};
    static constexpr char Digits[] = "0123456789abcdef";
    std::uint64_t value = generator();
    std::string suffix(16, '0');
    for (char &digit : suffix) {
        digit = Digits[value & 0xF];
        value >>= 4;
    }
    return suffix;
}

} // namespace

TFileDescriptor &TFileDescriptor::operator=(TFileDescriptor &&other) noexcept {
    if (this != &other) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = other.m_fd;
        // Otherwise both objects would close the same number, perhaps after another file had
        // reused it.
        other.m_fd = -1;
    }
    return *this;
}

TFileDescriptor::~TFileDescriptor() {
    if (m_fd >= 0)
        ::close(m_fd);
}

TTempFile::TTempFile(const std::filesystem::path &target, const std::string &fileName)
    : m_folder(target.has_parent_path() ? target.parent_path() : std::filesystem::path(".")) {
    const std::string stem = target.filename().string().substr(0, MaxTempStemLength);
    for (int attempt = 0; attempt < TempNameAttempts; ++attempt) {
        m_path = m_folder / ("." + stem + "." + RandomSuffix() + ".tmp");
        // O_EXCL refuses a name already taken, even by a link, so nobody else's file is opened
        // here.
        m_file = TFileDescriptor(
            ::open(m_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, NewFileMode));
        if (m_file.IsOpen())
            return;
        // Only a name collision earns another draw; other errors end the loop at once.
        if (errno != EEXIST)
            break;
    }
    throw EFCreateError(fileName);
}

TTempFile::~TTempFile() {
    m_file = TFileDescriptor();
    if (!m_kept)
        ::unlink(m_path.c_str());
}

// Never waits. Failures other than a conflicting lock, such as a file system without locks, count
// as not busy.
bool LockIsBusy(int fd, int operation) {
    while (::flock(fd, operation | LOCK_NB) != 0) {
        if (errno != EINTR)
            return errno == EWOULDBLOCK;
    }
    return false;
}

TFileDescriptor OpenForReading(const std::string &fileName) {
    TFileDescriptor file(::open(fileName.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY));
    struct stat status;
    // The shared lock lasts as long as the returned descriptor stays open.
    if (!file.IsOpen() || (::fstat(file.Get(), &status) == 0 && S_ISDIR(status.st_mode)) ||
        LockIsBusy(file.Get(), LOCK_SH))
        throw EFOpenError(fileName);
    return file;
}

bool ReadExactly(int fd, char *buffer, std::size_t count) {
    while (count > 0) {
        const ssize_t got = ::read(fd, buffer, count);
        if (got < 0 && errno == EINTR)
            continue;
        // Zero is an early end: asking for 10 bytes of a 6-byte file fails with 6 already in the
        // buffer.
        if (got <= 0)
            return false;
        buffer += got;
        count -= static_cast<std::size_t>(got);
    }
    return true;
}

// One write may accept only part of the data, so the rest goes in further rounds.
bool WriteAll(int fd, std::string_view data) {
    const char *next = data.data();
    std::size_t left = data.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, next, left);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        next += written;
        left -= static_cast<std::size_t>(written);
    }
    return true;
}
