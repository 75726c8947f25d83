#include "FileAttributes.h"

#include <cerrno>
#include <string>
#include <string_view>
#include <vector>

#include <sys/xattr.h>
#include <unistd.h>

namespace {

// The names of a file's extended attributes, one after the other, each ended
// by a NUL; empty where the file system has none.
bool ListAttributes(int fd, std::string& names) {
    for (;;) {
        const ssize_t size = ::flistxattr(fd, nullptr, 0);
        if (size < 0)
            return errno == ENOTSUP;
        names.assign(static_cast<std::size_t>(size), '\0');
        const ssize_t got = ::flistxattr(fd, names.data(), names.size());
        if (got >= 0) {
            names.resize(static_cast<std::size_t>(got));
            return true;
        }
        // Grown since it was measured: measure again.
        if (errno != ERANGE)
            return false;
    }
}

bool CopyAttribute(int from, int to, const char* name) {
    std::vector<char> value;
    for (;;) {
        const ssize_t size = ::fgetxattr(from, name, nullptr, 0);
        if (size < 0)
            return errno == ENODATA;
        value.resize(static_cast<std::size_t>(size));
        const ssize_t got = ::fgetxattr(from, name, value.data(), value.size());
        if (got >= 0) {
            value.resize(static_cast<std::size_t>(got));
            break;
        }
        if (errno != ERANGE)
            return errno == ENODATA;
    }
    return ::fsetxattr(to, name, value.data(), value.size(), 0) == 0;
}

// The kernel keeps a file's access ACL under this attribute name.
constexpr const char* AccessAclName = "system.posix_acl_access";

bool ListHas(const std::string& names, std::string_view name) {
    for (std::size_t at = 0; at < names.size();) {
        const std::string_view entry(names.c_str() + at);
        if (entry == name)
            return true;
        at += entry.size() + 1;
    }
    return false;
}

// 0 when the file has no access ACL now; a file system without ACLs has none.
int RemoveAccessAcl(int fd) {
    if (::fremovexattr(fd, AccessAclName) == 0 || errno == ENODATA || errno == ENOTSUP)
        return 0;
    return errno;
}

} // namespace

bool CopyFileAttributes(int from, const struct stat& fromStatus, int to) {
    struct stat toStatus;
    if (::fstat(to, &toStatus) != 0)
        return false;
    if (toStatus.st_gid != fromStatus.st_gid && ::fchown(to, -1, fromStatus.st_gid) != 0)
        return false;
    std::string names;
    if (!ListAttributes(from, names))
        return false;
    for (std::size_t at = 0; at < names.size();) {
        const std::string name = names.c_str() + at;
        at += name.size() + 1;
        if (!CopyAttribute(from, to, name.c_str()))
            return false;
    }
    return ListHas(names, AccessAclName) || RemoveAccessAcl(to) == 0;
}

bool CopyFileMode(const struct stat& fromStatus, int to) {
    return ::fchmod(to, fromStatus.st_mode & 07777) == 0;
}

mode_t CreationMode(const struct stat& replaced) {
    return replaced.st_mode & S_IRWXU;
}

int GiveCopyOwner(int copy, const struct stat& target) {
    if (target.st_uid != ::geteuid() || target.st_gid != ::getegid()) {
        // Giving a file away takes a privilege; without it the copy stays
        // the saver's, readable by the saver alone.
        if (::fchown(copy, target.st_uid, target.st_gid) != 0 && errno != EPERM)
            return errno;
    }
    return RemoveAccessAcl(copy);
}

int GiveCopyMode(int copy, const struct stat& target) {
    return ::fchmod(copy, target.st_mode & S_IRWXU) == 0 ? 0 : errno;
}
