#pragma once
// Where a save lands: the folder and the name in it, found the way the kernel
// would open the path, links included. Internal to the POSIX side of the
// platform library.

#include "FileHandles.h"

#include <string>

#include <sys/stat.h>

struct TSaveTarget {
    // Opened with O_PATH: enough to look up, create and rename in it.
    TFileDescriptor Folder;
    // Never a symbolic link: every later step works on this name in Folder
    // without following links, so a link swapped in meanwhile is replaced,
    // not followed.
    std::string Name;
    bool Exists = false;
    struct stat Status {};
};

// Follows every symbolic link on the path, in the folder part as in the last
// part, by the rule of the kernel's protected_symlinks, whatever that switch
// says on this machine (it covers only the last part): in a sticky folder
// that anyone may write, only a link owned by the follower or by the folder's
// owner is followed, because anyone else could have planted it there to make
// us write where they choose.
//
// Throws EFCreateError with fileName and the reason: folder missing or not a
// folder, a planted link ("Permission denied"), too many links, the name too
// long.
TSaveTarget ResolveSaveTarget(const std::string& fileName);

// Whether a link with this status, found in a folder with that status, may be
// followed under the rule above.
bool LinkMayBeFollowed(const struct stat& folder, const struct stat& link);
