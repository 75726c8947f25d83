/*
 * Tells whether a name is a file, and reads the start of one, through POSIX calls. The presence
 * test asks stat first and turns to a listing of the folder only when stat fails for a reason that
 * does not settle the question. Reading takes the size from the descriptor it already holds, so
 * size and bytes belong to the same file.
 */
#include "Files.h"

#include "FileHandles.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

std::string SystemReason(int error) {
    // strerror would follow LC_MESSAGES, which the window sets from the user's
    // environment; the descriptions are glibc's English texts.
    if (const char* text = ::strerrordesc_np(error))
        return text;
    return "Unknown error " + std::to_string(error);
}

bool FileIsPresent(const std::string& path) {
    struct stat status;
    if (::stat(path.c_str(), &status) == 0)
        return !S_ISDIR(status.st_mode);
    const int error = errno;
    if (error == ENOENT || error == ENOTDIR || error == ENAMETOOLONG)
        return false;
    // A folder that may be listed but not searched makes stat fail with EACCES, yet its listing
    // still shows the name.
    return FileFoundBySearch(path);
}

bool FileFoundBySearch(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    // "a.txt" is looked for in ".", "/a.txt" in "/" and "/tmp/a.txt" in "/tmp".
    const std::string folder = slash == std::string::npos ? "."
                               : slash == 0               ? "/"
                                                          : path.substr(0, slash);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name.empty())
        return false;
    const std::unique_ptr<DIR, int (*)(DIR*)> listing(::opendir(folder.c_str()), ::closedir);
    if (!listing)
        return false;
    while (const dirent* entry = ::readdir(listing.get())) {
        if (name != entry->d_name)
            continue;
        if (entry->d_type == DT_DIR)
            return false;
        struct stat status;
        // A link, or an entry whose type the file system does not tell, needs a query that follows
        // links. If that fails too, the listing has still shown the name, so it counts as present.
        if (entry->d_type != DT_REG &&
            ::fstatat(::dirfd(listing.get()), entry->d_name, &status, 0) == 0)
            return !S_ISDIR(status.st_mode);
        return true;
    }
    return false;
}

std::string ReadFileStart(const std::string& fileName, std::size_t maxCount) {
    const TFileDescriptor file(OpenForReading(fileName));
    struct stat status;
    if (::fstat(file.Get(), &status) != 0)
        throw EReadError(SystemReason(errno));
    // A 10-byte file with maxCount 4 gives 4; an empty file gives 0 and an empty string.
    const std::size_t count = std::min(static_cast<std::size_t>(status.st_size), maxCount);
    std::string data(count, '\0');
    if (!ReadExactly(file.Get(), data.data(), count))
        throw EReadError();
    return data;
}
