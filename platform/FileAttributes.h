#pragma once
// What a file carries beside its bytes, for a replacement that must look to
// every user exactly like the file it replaces. Internal to the POSIX side
// of the platform library.

#include <sys/stat.h>

// Gives the new file the old one's group, extended attributes (access and
// default ACLs among them) and mode bits, in that order: a mode set after the
// ACL keeps its mask only because the old mode's group bits are that mask.
// The owner is the caller's own, or the file is written in place. False when
// any of them cannot be reproduced (no such group for us, an attribute only a
// privileged process may set): the file would then grant other rights.
bool CopyFileAttributes(int from, const struct stat& fromStatus, int to);

// The mode a replacement is created with: the owner's bits alone, so that the
// file is never open to more people than the one it replaces, even before
// its attributes are copied.
mode_t CreationMode(const struct stat& replaced);
