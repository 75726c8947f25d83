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

enum class TTargetAfter { Old, New, Either };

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
};

// A save stopped at the step and killed there leaves at the target the old
// or the new bytes; where it may hold neither, a whole copy lies beside it.
TEST(SaveStringsToFile, KilledAtAnyStepLeavesOldOrNewBytesOrAWholeCopy) {
    const THooksGuard hooks;
    const TKill kills[] = {
        {"replacing, new bytes complete", false, false, {}, TTargetAfter::Old, false},
        {"replacing, named temporary complete", false, true, {}, TTargetAfter::Old, false},
        {"replacing, new file published", false, false, SaveSteps::Published, TTargetAfter::New,
         false},
        {"in place, copy written", true, false, SaveSteps::BackupWritten, TTargetAfter::Old, true},
        {"in place, new bytes over the old", true, false, SaveSteps::NewBytesWritten,
         TTargetAfter::Either, true},
        {"in place, target complete", true, false, SaveSteps::TargetComplete, TTargetAfter::New,
         true},
    };
    for (const TKill& kill : kills) {
        SCOPED_TRACE(kill.name);
        const TTempFolder folder;
        const std::string file = OldTarget(folder, kill.inPlace);
        FileWriteHooks().NamedTemporaryOnly = kill.namedTemporary;
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const auto stop = [&] {
                (void)!::write(ready[1], "!", 1);
                for (;;)
                    ::pause();
            };
            if (kill.step.empty())
                FileWriteHooks().BeforeReplace = stop;
            else
                FileWriteHooks().AfterStep = [&](std::string_view step) {
                    if (step == kill.step)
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
        ASSERT_TRUE(stopped) << "the save ended before it reached the step";

        const std::vector<std::string> names = folder.Entries();
        EXPECT_EQ(std::count_if(names.begin(), names.end(),
                                [](const std::string& name) {
                                    return IsTemporaryOf(name, "area.kml", NewContentSuffix);
                                }),
                  kill.namedTemporary ? 1 : 0);
        const std::string target = ReadFileBytes(file);
        if (kill.target == TTargetAfter::Old) {
            EXPECT_EQ(target, OldBytes);
        } else if (kill.target == TTargetAfter::New) {
            EXPECT_EQ(target, NewBytes);
        }
        const std::string backup = folder.Path("area.kml.bak");
        EXPECT_EQ(::access(backup.c_str(), F_OK) == 0, kill.backupLeft);
        if (kill.backupLeft) {
            EXPECT_EQ(ReadFileBytes(backup), OldBytes);
            struct stat status;
            ASSERT_EQ(::stat(backup.c_str(), &status), 0);
            EXPECT_EQ(status.st_mode & 0777, 0600u) << "the copy is readable by others";
        }

        // The next save completes, and keeps a copy it did not make.
        EXPECT_EQ(MessageOfSave(file), "(no exception)");
        EXPECT_EQ(ReadFileBytes(file), NewBytes);
        std::vector<std::string> expected = {"area.kml"};
        if (kill.backupLeft)
            expected.push_back("area.kml.bak");
        if (kill.inPlace)
            expected.push_back("other.kml");
        EXPECT_EQ(folder.Entries(), expected);
    }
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
    for (const std::string_view suffix : {NewContentSuffix, BackupSuffix}) {
        EXPECT_TRUE(IsTemporaryOf(TemporaryName(one, suffix), one, suffix));
        EXPECT_FALSE(IsTemporaryOf(TemporaryName(one, suffix), two, suffix));
        EXPECT_LE(TemporaryName(one, suffix).size(), 255u);
    }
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
