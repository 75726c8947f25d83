// Saves killed at each step, or meeting a size limit, a folder that takes no
// new file, ACLs and attributes, long names, a system without /proc: what
// must hold afterwards is that no byte is lost, exposed or misplaced.

#include "Encodings.h"
#include "FileHandles.h"

#include "ChildProcess.h"
#include "FileBytes.h"
#include "FolderSnapshot.h"
#include "TempFolder.h"
#include "WriteHooksGuard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <functional>
#include <iostream>
#include <string_view>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

const std::string OldBytes(8000, 'o');
const std::vector<std::string> Lines = {"<kml/>"};
const std::string NewBytes = "\xEF\xBB\xBF<kml/>\r\n";
constexpr uid_t OtherUser = 65534;

// "area.kml" with the old bytes; with a second name when it must be written in place.
std::string OldTarget(const TTempFolder& folder, bool secondName) {
    const std::string file = folder.Path("area.kml");
    WriteFileBytes(file, OldBytes);
    if (secondName && ::link(file.c_str(), folder.Path("other.kml").c_str()) != 0)
        ADD_FAILURE() << "cannot link other.kml";
    return file;
}

std::string MessageOfSave(const std::string& file) {
    try {
        SaveStringsToFile(Lines, file, TEncoding::Utf8Encoding());
    } catch (const EAppError& error) {
        return error.what();
    }
    return "(no exception)";
}

enum class TTargetAfter { Old, New, Torn };

struct TKill {
    const char* name;
    bool inPlace;
    // Where the file system has no unnamed files; the temporary a killed
    // save leaves is then removed by the next save.
    bool namedTemporary;
    // Empty: at BeforeReplace.
    std::string_view step;
    TTargetAfter target;
    // The copy of the old bytes left beside the target.
    bool backupLeft;
    // The target belongs to another user, whose copy it then is.
    bool otherOwner = false;
};

// Larger than one buffer of the copy, so that a kill between buffers finds
// a part of it written; no two buffers alike, so that a part is never
// mistaken for the whole.
std::string LargeOldBytes() {
    std::string bytes;
    for (int line = 0; bytes.size() < 300 * 1024; ++line)
        bytes += "old line " + std::to_string(line) + "\r\n";
    return bytes;
}

// Forks a save of the file that stops at the step (at BeforeReplace when
// empty) and kills it there with SIGKILL. False when it ended first.
bool KillSaveAt(const std::string& file, std::string_view step) {
    int ready[2];
    if (::pipe(ready) != 0)
        return false;
    const pid_t child = ::fork();
    if (child < 0)
        return false;
    if (child == 0) {
        const auto stop = [&] {
            (void)!::write(ready[1], "!", 1);
            for (;;)
                ::pause();
        };
        if (step.empty())
            FileWriteHooks().BeforeReplace = stop;
        else
            FileWriteHooks().AfterStep = [&](std::string_view now) {
                if (now == step)
                    stop();
            };
        MessageOfSave(file);
        ::_exit(1);
    }
    ::close(ready[1]);
    char signal = 0;
    const bool stopped = ::read(ready[0], &signal, 1) == 1;
    ::close(ready[0]);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    return stopped;
}

std::size_t CountTemporaries(const TTempFolder& folder) {
    const std::vector<std::string> names = folder.Entries();
    return static_cast<std::size_t>(
        std::count_if(names.begin(), names.end(),
                      [](const std::string& name) { return IsTemporaryOf(name, "area.kml"); }));
}

// A save killed at any step leaves at the target the old or the new bytes;
// where it may hold neither, a whole copy lies beside it. A copy is whole or
// absent under its name at every moment, and whatever part of one a kill
// leaves under a temporary name is gone after the next save.
TEST(SaveStringsToFile, KilledAtAnyStepLeavesOldOrNewBytesOrAWholeCopy) {
    const THooksGuard hooks;
    const std::string oldBytes = LargeOldBytes();
    const TKill kills[] = {
        {"replacing, new bytes complete", false, false, {}, TTargetAfter::Old, false},
        {"replacing, named temporary complete", false, true, {}, TTargetAfter::Old, false},
        {"replacing, new file published", false, false, SaveSteps::Published, TTargetAfter::New,
         false},
        {"in place, copy started", true, false, SaveSteps::CopyStarted, TTargetAfter::Old, false},
        {"in place, named copy started", true, true, SaveSteps::CopyStarted, TTargetAfter::Old,
         false},
        {"in place, copy partly written", true, false, SaveSteps::CopyPartWritten,
         TTargetAfter::Old, false},
        {"in place, named copy partly written", true, true, SaveSteps::CopyPartWritten,
         TTargetAfter::Old, false},
        {"in place, copy complete without its name", true, false, SaveSteps::CopyComplete,
         TTargetAfter::Old, false},
        {"in place, named copy complete without its name", true, true, SaveSteps::CopyComplete,
         TTargetAfter::Old, false},
        {"in place, copy written", true, false, SaveSteps::BackupWritten, TTargetAfter::Old, true},
        {"in place, named copy written", true, true, SaveSteps::BackupWritten, TTargetAfter::Old,
         true},
        {"in place, new bytes over the old", true, false, SaveSteps::NewBytesWritten,
         TTargetAfter::Torn, true},
        {"in place, target complete", true, false, SaveSteps::TargetComplete, TTargetAfter::New,
         true},
        {"another user's file, copy written", true, false, SaveSteps::BackupWritten,
         TTargetAfter::Old, true, true},
        {"another user's file, new bytes over the old", true, false, SaveSteps::NewBytesWritten,
         TTargetAfter::Torn, true, true},
    };
    for (const TKill& kill : kills) {
        SCOPED_TRACE(kill.name);
        if (kill.otherOwner && ::geteuid() != 0) {
            std::cout << "skipped without root: " << kill.name << "\n";
            continue;
        }
        const TTempFolder folder;
        const std::string file = folder.Path("area.kml");
        WriteFileBytes(file, oldBytes);
        ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
        if (kill.inPlace) {
            ASSERT_EQ(::link(file.c_str(), folder.Path("other.kml").c_str()), 0);
        }
        if (kill.otherOwner) {
            ASSERT_EQ(::chown(file.c_str(), OtherUser, OtherUser), 0);
        }
        FileWriteHooks().NamedTemporaryOnly = kill.namedTemporary;
        ASSERT_TRUE(KillSaveAt(file, kill.step)) << "the save ended before it reached the step";

        const bool fragmentLeft = kill.namedTemporary && !kill.backupLeft;
        EXPECT_EQ(CountTemporaries(folder), fragmentLeft ? 1u : 0u);
        const std::string target = ReadFileBytes(file);
        if (kill.target == TTargetAfter::Old) {
            EXPECT_EQ(target, oldBytes);
        } else if (kill.target == TTargetAfter::New) {
            EXPECT_EQ(target, NewBytes);
        } else {
            EXPECT_NE(target, oldBytes);
            EXPECT_NE(target, NewBytes);
        }
        const std::string backup = folder.Path("area.kml.bak");
        EXPECT_EQ(::access(backup.c_str(), F_OK) == 0, kill.backupLeft);
        if (kill.backupLeft) {
            EXPECT_TRUE(ReadFileBytes(backup) == oldBytes) << "the copy is not the whole old file";
            struct stat status;
            ASSERT_EQ(::stat(backup.c_str(), &status), 0);
            EXPECT_EQ(status.st_mode & 07777, 0600u) << "the copy is open to more than its owner";
            const uid_t owner = kill.otherOwner ? OtherUser : ::geteuid();
            EXPECT_EQ(status.st_uid, owner) << "the target's owner cannot restore the copy";
            if (kill.otherOwner) {
                EXPECT_EQ(status.st_gid, OtherUser);
            }
        }

        // The next save completes, removes what part of a copy the kill left,
        // and keeps a whole copy it did not make.
        FileWriteHooks() = TFileWriteHooks();
        EXPECT_EQ(MessageOfSave(file), "(no exception)");
        EXPECT_EQ(ReadFileBytes(file), NewBytes);
        std::vector<std::string> expected = {"area.kml"};
        if (kill.backupLeft)
            expected.push_back("area.kml.bak");
        if (kill.inPlace)
            expected.push_back("other.kml");
        EXPECT_EQ(folder.Entries(), expected);
        if (kill.backupLeft) {
            EXPECT_TRUE(ReadFileBytes(backup) == oldBytes);
        }
    }
}

// A user who may write another user's file but not give a file away keeps
// the copy as their own, open to nobody else: the file's other readers must
// not gain its old bytes through the copy.
TEST(SaveStringsToFile, CopyThatCannotBeGivenAwayIsTheSaversAlone) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "a file of another user needs root to set up";
    const THooksGuard hooks;
    const TTempFolder folder;
    ASSERT_EQ(::chmod(folder.Root().c_str(), 0777), 0);
    const std::string file = OldTarget(folder, false);
    ASSERT_EQ(::chmod(file.c_str(), 0666), 0);
    const std::string result = RunInChild([&] {
        if (::setgid(OtherUser) != 0 || ::setuid(OtherUser) != 0)
            return std::string("cannot become the other user");
        std::string seen;
        FileWriteHooks().AfterStep = [&](std::string_view step) {
            struct stat status;
            if (step == SaveSteps::BackupWritten &&
                ::stat(folder.Path("area.kml.bak").c_str(), &status) == 0)
                seen = std::to_string(status.st_uid) + " " + std::to_string(status.st_mode & 07777);
        };
        return MessageOfSave(file) + ", copy " + seen;
    });
    EXPECT_EQ(result,
              "(no exception), copy " + std::to_string(OtherUser) + " " + std::to_string(0600));
    EXPECT_EQ(ReadFileBytes(file), NewBytes);
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"area.kml"});
}

// Root passes every permission check, so the folder's refusal needs another user.
std::string AsUserWhomTheFolderRefuses(const TTempFolder& folder, const std::string& file,
                                       const std::function<std::string()>& save) {
    if (::geteuid() != 0) {
        ::chmod(folder.Root().c_str(), 0555);
        const std::string result = save();
        ::chmod(folder.Root().c_str(), 0700);
        return result;
    }
    ::chmod(folder.Root().c_str(), 0755);
    ::chown(file.c_str(), OtherUser, OtherUser);
    return RunInChild([&] {
        if (::setgid(OtherUser) != 0 || ::setuid(OtherUser) != 0)
            return std::string("cannot become the other user");
        return save();
    });
}

TEST(SaveStringsToFile, InPlaceWriteIsRefusedWhereNoCopyCanBeKept) {
    const TTempFolder folder;
    const std::string file = OldTarget(folder, true);
    const TFolderSnapshot before = Snapshot(folder.Root());
    const std::string message =
        AsUserWhomTheFolderRefuses(folder, file, [&] { return MessageOfSave(file); });
    EXPECT_EQ(message, "Cannot create file " + file +
                           ": no copy of the old contents can be kept beside it "
                           "(Permission denied)");
    EXPECT_EQ(Changes(before, Snapshot(folder.Root())), std::vector<std::string>{});
}

// Regression: a size limit killed the program by SIGXFSZ mid-save.
TEST(SaveStringsToFile, FileSizeLimitIsAnErrorThatLosesNothing) {
    for (const bool inPlace : {false, true}) {
        SCOPED_TRACE(inPlace ? "written in place" : "replaced");
        const TTempFolder folder;
        const std::string file = folder.Path("area.kml");
        WriteFileBytes(file, "small old bytes");
        if (inPlace) {
            ASSERT_EQ(::link(file.c_str(), folder.Path("other.kml").c_str()), 0);
        }
        const TFolderSnapshot before = Snapshot(folder.Root());
        int status = 0;
        const std::string message = RunInChild(
            [&] {
                // The signal's default action, as the program starts with.
                std::signal(SIGXFSZ, SIG_DFL);
                rlimit limit{};
                ::getrlimit(RLIMIT_FSIZE, &limit);
                limit.rlim_cur = 1024;
                ::setrlimit(RLIMIT_FSIZE, &limit);
                try {
                    SaveStringsToFile({std::string(4096, 'n')}, file, TEncoding::Utf8Encoding());
                } catch (const EAppError& error) {
                    return std::string(error.what());
                }
                return std::string("(no exception)");
            },
            &status);
        EXPECT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
        EXPECT_EQ(message, "Stream write error: File too large");
        EXPECT_EQ(Changes(before, Snapshot(folder.Root())), std::vector<std::string>{});
    }
}

// An access ACL in the kernel's extended-attribute form: the owner rw, user
// `user` rw, the owning group r, mask rw, others nothing.
std::string AccessAcl(uid_t user) {
    std::string acl;
    const auto put32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            acl.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    const auto entry = [&](std::uint16_t tag, std::uint16_t perm, std::uint32_t id) {
        acl.push_back(static_cast<char>(tag & 0xFF));
        acl.push_back(static_cast<char>(tag >> 8));
        acl.push_back(static_cast<char>(perm & 0xFF));
        acl.push_back(static_cast<char>(perm >> 8));
        put32(id);
    };
    constexpr std::uint32_t Undefined = 0xFFFFFFFF;
    put32(2);
    entry(0x01, 6, Undefined); // owner
    entry(0x02, 6, user);      // named user
    entry(0x04, 4, Undefined); // owning group
    entry(0x10, 6, Undefined); // mask
    entry(0x20, 0, Undefined); // others
    return acl;
}

std::string Attribute(const std::string& file, const char* name) {
    std::string value(4096, '\0');
    const ssize_t size = ::getxattr(file.c_str(), name, value.data(), value.size());
    if (size < 0)
        return "(none)";
    value.resize(static_cast<std::size_t>(size));
    return value;
}

// Regression: a replaced file lost its ACL and attributes, and the ACL's
// mask became the group's own rights.
TEST(SaveStringsToFile, ReplacementKeepsGroupAclAttributesAndMode) {
    const TTempFolder folder;
    const std::string file = folder.Path("area.kml");
    WriteFileBytes(file, OldBytes);
    ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(file.c_str(), 0, 1), 0);
    }
    const std::string acl = AccessAcl(OtherUser);
    if (::setxattr(file.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0) != 0 ||
        ::setxattr(file.c_str(), "user.origin", "survey", 6, 0) != 0)
        GTEST_SKIP() << "no ACLs or user attributes on this file system";
    struct stat before;
    ASSERT_EQ(::stat(file.c_str(), &before), 0);
    const std::string aclBefore = Attribute(file, "system.posix_acl_access");

    EXPECT_EQ(MessageOfSave(file), "(no exception)");

    struct stat after;
    ASSERT_EQ(::stat(file.c_str(), &after), 0);
    EXPECT_EQ(ReadFileBytes(file), NewBytes);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
    EXPECT_EQ(Attribute(file, "system.posix_acl_access"), aclBefore);
    EXPECT_EQ(Attribute(file, "user.origin"), "survey");
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"area.kml"});
}

// Regression: a file replaced in a folder with a default ACL took that ACL,
// and another user could read what had been the owner's alone; the copy of
// a file written in place took it too.
TEST(SaveStringsToFile, FolderDefaultAclNeverWidensWhoMayRead) {
    const THooksGuard hooks;
    for (const bool inPlace : {false, true}) {
        SCOPED_TRACE(inPlace ? "written in place" : "replaced");
        const TTempFolder folder;
        const std::string shared = folder.Path("shared");
        ASSERT_EQ(::mkdir(shared.c_str(), 0750), 0);
        const std::string acl = AccessAcl(OtherUser);
        if (::setxattr(shared.c_str(), "system.posix_acl_default", acl.data(), acl.size(), 0) != 0)
            GTEST_SKIP() << "no default ACLs on this file system";
        const std::string file = shared + "/area.kml";
        {
            // Made without the folder's default, as a file from elsewhere is.
            const TTempFolder elsewhere;
            WriteFileBytes(elsewhere.Path("area.kml"), OldBytes);
            ASSERT_EQ(::rename(elsewhere.Path("area.kml").c_str(), file.c_str()), 0);
        }
        ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
        ASSERT_EQ(Attribute(file, "system.posix_acl_access"), "(none)");
        if (inPlace) {
            ASSERT_EQ(::link(file.c_str(), (shared + "/other.kml").c_str()), 0);
        }
        std::string copyAcl = "(no copy)";
        FileWriteHooks().AfterStep = [&](std::string_view step) {
            if (step == SaveSteps::BackupWritten)
                copyAcl = Attribute(shared + "/area.kml.bak", "system.posix_acl_access");
        };

        EXPECT_EQ(MessageOfSave(file), "(no exception)");

        EXPECT_EQ(ReadFileBytes(file), NewBytes);
        EXPECT_EQ(Attribute(file, "system.posix_acl_access"), "(none)");
        struct stat status;
        ASSERT_EQ(::stat(file.c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 07777, 0640u);
        EXPECT_EQ(copyAcl, inPlace ? "(none)" : "(no copy)");
    }
}

// Regression: the mode was given before the bytes were written, and the
// kernel clears setuid and setgid on a write by an unprivileged user.
TEST(SaveStringsToFile, OwnFileKeepsSetuidAndSetgid) {
    for (const bool inPlace : {false, true}) {
        SCOPED_TRACE(inPlace ? "written in place" : "replaced");
        const TTempFolder folder;
        const std::string file = folder.Path("area.kml");
        WriteFileBytes(file, OldBytes);
        if (inPlace) {
            ASSERT_EQ(::link(file.c_str(), folder.Path("other.kml").c_str()), 0);
        }
        const bool asRoot = ::geteuid() == 0;
        if (asRoot) {
            // Root keeps the bits on a write; the fault is an ordinary user's.
            ASSERT_EQ(::chmod(folder.Root().c_str(), 0755), 0);
            ASSERT_EQ(::chown(folder.Root().c_str(), OtherUser, OtherUser), 0);
            ASSERT_EQ(::chown(file.c_str(), OtherUser, OtherUser), 0);
        }
        ASSERT_EQ(::chmod(file.c_str(), 06755), 0);
        const std::string message = RunInChild([&] {
            if (asRoot && (::setgid(OtherUser) != 0 || ::setuid(OtherUser) != 0))
                return std::string("cannot become the other user");
            return MessageOfSave(file);
        });
        EXPECT_EQ(message, "(no exception)");
        EXPECT_EQ(ReadFileBytes(file), NewBytes);
        struct stat status;
        ASSERT_EQ(::stat(file.c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 07777, 06755u) << std::oct << (status.st_mode & 07777);
        EXPECT_EQ(status.st_nlink, inPlace ? 2u : 1u);
    }
}

struct TNewFileWay {
    const char* name;
    bool namedOnly;
    bool unlinkable;
};

// The new bytes of a private file are never readable by others on the way,
// however the new file comes about; and without /proc, on a kernel that lets
// only a privileged process name an unnamed file, the save still succeeds.
TEST(SaveStringsToFile, NewFileIsNeverWiderThanTheOneItReplaces) {
    const THooksGuard hooks;
    const TNewFileWay ways[] = {
        {"unnamed file", false, false},
        {"named temporary", true, false},
        {"unnamed file that could not be named", false, true},
    };
    for (const TNewFileWay& way : ways) {
        SCOPED_TRACE(way.name);
        const TTempFolder folder;
        const std::string file = folder.Path("area.kml");
        WriteFileBytes(file, OldBytes);
        ASSERT_EQ(::chmod(file.c_str(), 0600), 0);
        FileWriteHooks().NamedTemporaryOnly = way.namedOnly;
        FileWriteHooks().UnnamedFilesUnlinkable = way.unlinkable;
        std::vector<mode_t> temporaryModes;
        FileWriteHooks().BeforeReplace = [&] {
            for (const std::string& name : folder.Entries()) {
                struct stat status;
                if (name != "area.kml" && ::stat(folder.Path(name).c_str(), &status) == 0)
                    temporaryModes.push_back(status.st_mode & 0777);
            }
        };
        EXPECT_EQ(MessageOfSave(file), "(no exception)");
        for (const mode_t mode : temporaryModes)
            EXPECT_EQ(mode & 077, 0u) << "temporary mode " << std::oct << mode;
        if (way.namedOnly || way.unlinkable) {
            EXPECT_EQ(temporaryModes.size(), 1u);
        }
        struct stat status;
        ASSERT_EQ(::stat(file.c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 0777, 0600u);
        EXPECT_EQ(ReadFileBytes(file), NewBytes);
        EXPECT_EQ(folder.Entries(), std::vector<std::string>{"area.kml"});
    }
}

// Regression: temporary and copy names kept only the first 200 bytes of the
// target's name, so long names differing at the end took each other's
// leftovers for their own.
TEST(SaveStringsToFile, LongNamesDifferingAtTheEndKeepTheirTemporariesApart) {
    // As long as a file name can be.
    const std::string stem(250, 'a');
    const std::string one = stem + "1.kml";
    const std::string two = stem + "2.kml";
    EXPECT_TRUE(IsTemporaryOf(TemporaryName(one), one));
    EXPECT_FALSE(IsTemporaryOf(TemporaryName(one), two));
    EXPECT_LE(TemporaryName(one).size(), 255u);
    EXPECT_NE(SiblingName(one, ".bak"), SiblingName(two, ".bak"));
    EXPECT_EQ(SiblingName(one, ".bak").size(), 255u);
    EXPECT_EQ(SiblingName("area.kml", ".bak"), "area.kml.bak");

    // A name as long as a name can be, written in place: its copy fits too.
    const TTempFolder folder;
    const std::string longest = folder.Path(std::string(251, 'b') + ".kml");
    WriteFileBytes(longest, OldBytes);
    ASSERT_EQ(::link(longest.c_str(), folder.Path("other.kml").c_str()), 0);
    EXPECT_EQ(MessageOfSave(longest), "(no exception)");
    EXPECT_EQ(ReadFileBytes(longest), NewBytes);
    EXPECT_EQ(folder.Entries().size(), 2u);
}

// Regression: the copy aside was read whole into memory first.
TEST(SaveStringsToFile, InPlaceCopyOfAHugeFileTakesLittleMemory) {
    constexpr off_t Huge = off_t(256) << 20;
    constexpr long Allowed = 32 * 1024; // KiB of growth
    const TTempFolder folder;
    const std::string file = folder.Path("area.kml");
    {
        const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::ftruncate(fd, Huge), 0);
        ::close(fd);
    }
    ASSERT_EQ(::link(file.c_str(), folder.Path("other.kml").c_str()), 0);
    const std::string result = RunInChild([&] {
        rusage usage{};
        ::getrusage(RUSAGE_SELF, &usage);
        const long start = usage.ru_maxrss;
        const std::string message = MessageOfSave(file);
        ::getrusage(RUSAGE_SELF, &usage);
        return message + " " + std::to_string(usage.ru_maxrss - start < Allowed);
    });
    EXPECT_EQ(result, "(no exception) 1");
    EXPECT_EQ(ReadFileBytes(file), NewBytes);
}

} // namespace
