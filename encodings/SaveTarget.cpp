#include "SaveTarget.h"

#include "Compatibility.h"

#include <cerrno>
#include <climits>

#include <fcntl.h>
#include <unistd.h>

namespace {

// The kernel's own limit on links followed in one lookup.
constexpr int MaxLinkHops = 40;

struct TPathParts {
    std::string Folder;
    std::string Name;
};

TPathParts SplitPath(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return {".", path};
    return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

// The folder part is opened relative to the folder that held the link, as the
// kernel resolves a relative link. O_PATH: a folder we may search and write
// but not list is still a place to save in.
TFileDescriptor OpenFolder(int base, const std::string& folder, const std::string& fileName) {
    TFileDescriptor handle(::openat(base, folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!handle.IsOpen())
        throw EFCreateError(fileName, SystemReason(errno));
    return handle;
}

std::string ReadLink(int folder, const std::string& name, const std::string& fileName) {
    std::string text(PATH_MAX, '\0');
    const ssize_t length = ::readlinkat(folder, name.c_str(), text.data(), text.size());
    if (length < 0)
        throw EFCreateError(fileName, SystemReason(errno));
    if (static_cast<std::size_t>(length) == text.size())
        throw EFCreateError(fileName, SystemReason(ENAMETOOLONG));
    text.resize(static_cast<std::size_t>(length));
    return text;
}

// "." and ".." name folders, and so does a path ending in "/".
bool NamesAFolder(const std::string& name) {
    return name.empty() || name == "." || name == "..";
}

} // namespace

bool LinkMayBeFollowed(const struct stat& folder, const struct stat& link) {
    constexpr mode_t OpenToAll = S_ISVTX | S_IWOTH;
    if ((folder.st_mode & OpenToAll) != OpenToAll)
        return true;
    return link.st_uid == ::geteuid() || link.st_uid == folder.st_uid;
}

TSaveTarget ResolveSaveTarget(const std::string& fileName) {
    TSaveTarget target;
    TPathParts parts = SplitPath(fileName);
    target.Folder = OpenFolder(AT_FDCWD, parts.Folder, fileName);
    for (int hop = 0;; ++hop) {
        if (NamesAFolder(parts.Name))
            throw EFCreateError(fileName, SystemReason(EISDIR));
        target.Name = parts.Name;
        if (::fstatat(target.Folder.Get(), target.Name.c_str(), &target.Status,
                      AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno != ENOENT)
                throw EFCreateError(fileName, SystemReason(errno));
            target.Exists = false;
            return target;
        }
        target.Exists = true;
        if (!S_ISLNK(target.Status.st_mode))
            return target;
        if (hop == MaxLinkHops)
            throw EFCreateError(fileName, SystemReason(ELOOP));
        struct stat folderStatus;
        if (::fstat(target.Folder.Get(), &folderStatus) != 0)
            throw EFCreateError(fileName, SystemReason(errno));
        if (!LinkMayBeFollowed(folderStatus, target.Status))
            throw EFCreateError(fileName, SystemReason(EACCES));
        parts = SplitPath(ReadLink(target.Folder.Get(), target.Name, fileName));
        target.Folder = OpenFolder(target.Folder.Get(), parts.Folder, fileName);
    }
}
