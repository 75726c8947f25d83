/*
 * Walks a save path one part at a time until it holds an open folder and a last name that is
 * absent or not a link. ResolveSaveTarget splits the path, has OpenFolder open the folder part and
 * looks at the last name; while that is a link, it starts again with the link's text. One hop
 * counter runs through all these walks, the recursive ones included, so links that form a loop end
 * in ELOOP.
 */
#include "SaveTarget.h"

#include "FileErrors.h"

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

// "a.txt" gives "." and "a.txt", "/a.txt" gives "/" and "a.txt". "dir/" gives "dir" and an empty
// name, which NamesAFolder catches later.
TPathParts SplitPath(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return {".", path};
    return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

std::string ReadLink(int folder, const std::string& name, const std::string& fileName) {
    std::string text(PATH_MAX, '\0');
    const ssize_t length = ::readlinkat(folder, name.c_str(), text.data(), text.size());
    if (length < 0)
        throw EFCreateError(fileName, SystemReason(errno));
    // readlinkat cuts a long text without an error and adds no terminator, so a full buffer may
    // hold only part of the link and is refused.
    if (static_cast<std::size_t>(length) == text.size())
        throw EFCreateError(fileName, SystemReason(ENAMETOOLONG));
    text.resize(static_cast<std::size_t>(length));
    return text;
}

// "." and ".." name folders, and so does a path ending in "/".
bool NamesAFolder(const std::string& name) {
    return name.empty() || name == "." || name == "..";
}

TFileDescriptor OpenAt(int base, const char* name, int flags, const std::string& fileName) {
    TFileDescriptor handle(::openat(base, name, flags | O_CLOEXEC));
    if (!handle.IsOpen())
        throw EFCreateError(fileName, SystemReason(errno));
    return handle;
}

void RefuseUnlessFollowable(int folder, const struct stat& link, const std::string& fileName) {
    struct stat folderStatus;
    if (::fstat(folder, &folderStatus) != 0)
        throw EFCreateError(fileName, SystemReason(errno));
    if (!LinkMayBeFollowed(folderStatus, link))
        throw EFCreateError(fileName, SystemReason(EACCES));
}

// Opens the folder at path relative to base one part at a time, as the
// kernel would, but holding every link it meets to the rule above. O_PATH: a
// folder we may search and write but not list is still a place to save in.
// Each part is opened without following links, so a link swapped in after
// the check is refused, not followed.
TFileDescriptor OpenFolder(int base, const std::string& path, const std::string& fileName,
                           int& hops) {
    constexpr int FolderFlags = O_PATH | O_DIRECTORY;
    // An absolute path, such as the text of a link to "/srv/x", starts at the root whatever base
    // is. Otherwise "." opens base anew, so the caller's descriptor stays its own.
    TFileDescriptor folder = OpenAt(path.starts_with('/') ? AT_FDCWD : base,
                                    path.starts_with('/') ? "/" : ".", FolderFlags, fileName);
    std::size_t at = 0;
    while (at < path.size()) {
        std::size_t end = path.find('/', at);
        if (end == std::string::npos)
            end = path.size();
        const std::string part = path.substr(at, end - at);
        at = end + 1;
        // "a//b" yields an empty part between the slashes, which changes nothing, as "." does.
        if (part.empty() || part == ".")
            continue;
        struct stat status;
        if (::fstatat(folder.Get(), part.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0)
            throw EFCreateError(fileName, SystemReason(errno));
        if (S_ISLNK(status.st_mode)) {
            if (++hops > MaxLinkHops)
                throw EFCreateError(fileName, SystemReason(ELOOP));
            RefuseUnlessFollowable(folder.Get(), status, fileName);
            const std::string text = ReadLink(folder.Get(), part, fileName);
            // A link's text is relative to the folder that holds the link, so that folder is the
            // base here. It stays open until the recursive call has returned its replacement.
            folder = OpenFolder(folder.Get(), text, fileName, hops);
            continue;
        }
        // ".." comes through here too: after a link it means the parent of the folder the link led
        // to, not of the one the link is in.
        folder = OpenAt(folder.Get(), part.c_str(), FolderFlags | O_NOFOLLOW, fileName);
    }
    return folder;
}

} // namespace

bool LinkMayBeFollowed(const struct stat& folder, const struct stat& link) {
    constexpr mode_t OpenToAll = S_ISVTX | S_IWOTH;
    // Both bits must be set for the owner check to apply: a folder of mode 1777 is checked, those
    // of mode 0777 or 1755 are not.
    if ((folder.st_mode & OpenToAll) != OpenToAll)
        return true;
    return link.st_uid == ::geteuid() || link.st_uid == folder.st_uid;
}

TSaveTarget ResolveSaveTarget(const std::string& fileName) {
    TSaveTarget target;
    TPathParts parts = SplitPath(fileName);
    int hops = 0;
    target.Folder = OpenFolder(AT_FDCWD, parts.Folder, fileName, hops);
    for (;;) {
        if (NamesAFolder(parts.Name))
            throw EFCreateError(fileName, SystemReason(EISDIR));
        target.Name = parts.Name;
        if (::fstatat(target.Folder.Get(), target.Name.c_str(), &target.Status,
                      AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno != ENOENT)
                throw EFCreateError(fileName, SystemReason(errno));
            // Only ENOENT means a new file; Status then describes nothing. A link to a name that
            // does not exist ends here as well, with the folder and name it points to.
            target.Exists = false;
            return target;
        }
        target.Exists = true;
        if (!S_ISLNK(target.Status.st_mode))
            return target;
        if (++hops > MaxLinkHops)
            throw EFCreateError(fileName, SystemReason(ELOOP));
        RefuseUnlessFollowable(target.Folder.Get(), target.Status, fileName);
        parts = SplitPath(ReadLink(target.Folder.Get(), target.Name, fileName));
        // Relative text starts from the folder just examined: where "/a/b" is a link to "../c/d",
        // and "/a" is no link, the next round looks for "d" in "/c".
        target.Folder = OpenFolder(target.Folder.Get(), parts.Folder, fileName, hops);
    }
}
