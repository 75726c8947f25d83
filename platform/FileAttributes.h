#pragma once
// What a file carries beside its bytes, for a replacement that must look to
// every user exactly like the file it replaces, and for the copy of a file
// written in place. Internal to the POSIX side of the platform library.

#include <sys/stat.h>

// Gives the new file the old one's group and extended attributes (the
// access ACL among them), and takes away an access ACL the new file got from
// its folder's default ACL where the old file had none: a folder's default
// must not widen who may read a file that already existed. The owner is the
// caller's own, or the file is written in place. False when any of them
// cannot be reproduced (no such group for us, an attribute only a privileged
// process may set): the file would then grant other rights.
bool CopyFileAttributes(int from, const struct stat& fromStatus, int to);

// Gives the new file the old one's mode bits, after its last write: a write
// by a process without the privilege clears the setuid and setgid bits. With
// an ACL copied before, the mode's group bits are that ACL's mask. False when
// they cannot be set.
bool CopyFileMode(const struct stat& fromStatus, int to);

// The mode the replacement of an existing file is created with: the owner's
// bits alone, so that the file is never open to more people than the one it
// replaces, even before its attributes are copied. A file saved where there
// was none is created like any other (0666 narrowed by the umask or the
// folder's default ACL): that is what it will be.
mode_t CreationMode(const struct stat& replaced);

// Makes the copy of a target's old bytes, still empty, belong to the
// target's owner and group where this process may give it away (root may),
// and take no ACL from its folder. 0, or the error.
int GiveCopyOwner(int copy, const struct stat& target);

// After the copy's last write: the target's mode bits for the owner alone,
// whoever that is. 0, or the error.
int GiveCopyMode(int copy, const struct stat& target);
