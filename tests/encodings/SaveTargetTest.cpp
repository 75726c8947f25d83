// What a save does with targets that are not a plain file of ours: pipes and
// devices, links planted by someone else, files of another owner or with a
// second name. Every case compares the whole folder before and after.

#include "Encodings.h"

#include "FileBytes.h"
#include "FolderSnapshot.h"
#include "TempFolder.h"
#include "ThrownMessage.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <future>
#include <iostream>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

const std::vector<std::string> Lines = {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>", "<kml/>"};
// What a UTF-8 save of Lines must leave in the file: the three mark bytes, then both lines, each
// closed by CR LF, the last one too.
const std::string NewBytes = "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<kml/>\r\n";
const std::string OldBytes = "old bytes of the victim\n";
// The uid and gid of "nobody" and "nogroup", the second user of these tests.
constexpr uid_t OtherUser = 65534;
// Far beyond any save; reached only when the save hangs.
constexpr std::chrono::seconds Watchdog{20};

// The ASSERT macros return from this helper only, so the calling test goes on after a failure
// here.
void MakeSocket(const std::string& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The path must be strictly shorter than the field: the address starts zeroed and copy() adds
    // no terminator, so at least one zero byte has to remain behind the path.
    ASSERT_LT(path.size(), sizeof address.sun_path);
    path.copy(address.sun_path, path.size());
    // Binding creates the name in the folder, and closing the descriptor does not remove it, so a
    // socket entry stays behind for the save to meet.
    ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
}

// One target: make puts it at the given path, save is the call under test, and message is the
// expected text, in which the loop puts the path for %s.
struct TNonRegular {
    const char* name;
    std::function<void(const std::string&)> make;
    std::function<void(const std::string&)> save;
    const char* message;
};

TEST(SaveStringsToFile, RefusesWhatIsNotARegularFileWithoutWaiting) {
    const auto saveUtf8 = [](const std::string& file) {
        SaveStringsToFile(Lines, file, TEncoding::Utf8Encoding());
    };
    // Nobody holds the other end of this pipe, so a plain blocking open for writing would wait for
    // ever; the watchdog below is there for that.
    const auto makePipe = [](const std::string& file) {
        ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    };
    const TNonRegular targets[] = {
        {"pipe", makePipe, saveUtf8, "Cannot create file %s: not a regular file"},
        {"pipe, encoding taken from the file", makePipe,
         [](const std::string& file) { SaveStringsToFile(Lines, file, nullptr); },
         "Cannot create file %s: not a regular file"},
        {"pipe appended to", makePipe,
         [](const std::string& file) { WriteStringToFile(file, "x", true); },
         "Cannot open file %s: not a regular file"},
        {"socket", MakeSocket, saveUtf8, "Cannot create file %s: not a regular file"},
        {"device behind a link",
         [](const std::string& file) { ASSERT_EQ(::symlink("/dev/null", file.c_str()), 0); },
         saveUtf8, "Cannot create file %s: not a regular file"},
    };
    for (const TNonRegular& target : targets) {
        SCOPED_TRACE(target.name);
        const TTempFolder folder;
        const std::string file = folder.Path("area.kml");
        target.make(file);
        // A plain file beside the target, so that the comparison also shows a save that touched
        // something else in the folder.
        WriteFileBytes(folder.Path("neighbour.kml"), OldBytes);
        const TFolderSnapshot before = Snapshot(folder.Root());

        // The save runs on a thread of its own so that this one can stop waiting for it. The
        // lambda refers to locals of the loop body, which is sound because a future from
        // std::async waits for its task before it goes away.
        std::future<std::string> message = std::async(
            std::launch::async, [&] { return MessageOf<EAppError>([&] { target.save(file); }); });
        if (message.wait_for(Watchdog) != std::future_status::ready) {
            // ADD_FAILURE does not leave the test, which matters here: the blocked thread must
            // still be released, or the future's destructor would wait for ever.
            ADD_FAILURE() << "the save hangs";
            // A reader lets a writer that waits on the pipe go on.
            const int reader = ::open(file.c_str(), O_RDONLY | O_NONBLOCK);
            // The reader stays open until the save has ended, so the pipe keeps a reading end for
            // as long as the writer needs it.
            message.wait();
            ::close(reader);
        }
        std::string expected = target.message;
        expected.replace(expected.find("%s"), 2, file);
        EXPECT_EQ(message.get(), expected);
        EXPECT_EQ(Changes(before, Snapshot(folder.Root())), std::vector<std::string>{});
    }
}

// Runs a command as the second user; false when that cannot be done here.
bool RunAsOtherUser(const std::string& command) {
    // The shell splits this line at blanks and nothing is quoted, so the paths passed in must hold
    // no spaces. Clearing the groups keeps root's extra groups from staying with the second user.
    const std::string line = "setpriv --reuid=" + std::to_string(OtherUser) +
                             " --regid=" + std::to_string(OtherUser) + " --clear-groups " + command;
    return std::system(line.c_str()) == 0;
}

// One way to plant a link: who owns the shared folder and the link, the folder's mode, and whether
// the save is expected to go through.
struct TPlantedLink {
    const char* name;
    mode_t folderMode;
    bool folderOfOtherUser;
    bool linkOfOtherUser;
    bool followed;
    // The link names the folder the file is saved in, not the file.
    bool inFolderPart = false;
};

TEST(SaveStringsToFile, FollowsLinksOnlyAsProtectedLinksAllow) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "planting a link as a second user needs root";
    // In a sticky folder that all may write to, a link is followed only if its owner is the one
    // saving or the folder's owner. Root saves here, so a link of user 65534 in root's 01777
    // folder is refused, but followed once that user owns the folder too. Without the sticky bit
    // the rule does not apply.
    const TPlantedLink links[] = {
        {"sticky folder open to all, link of another user", 01777, false, true, false},
        {"sticky folder open to all, link of our own", 01777, false, false, true},
        {"sticky folder of the link's owner", 01777, true, true, true},
        {"folder open to all without the sticky bit", 0777, false, true, true},
        {"sticky folder open to all, link of another user to a folder", 01777, false, true, false,
         true},
        {"sticky folder open to all, link of our own to a folder", 01777, false, false, true, true},
    };
    for (const TPlantedLink& link : links) {
        SCOPED_TRACE(link.name);
        const TTempFolder folder;
        // The second user has to pass through this folder to reach the shared one, which takes the
        // search bit for others.
        ASSERT_EQ(::chmod(folder.Root().c_str(), 0755), 0);
        const std::string shared = folder.Path("shared");
        ASSERT_EQ(::mkdir(shared.c_str(), 0755), 0);
        // The umask cuts the mode given to mkdir, so the wanted one is set separately: under umask
        // 022, 0777 would end as 0755 and the second user could not plant a link.
        ASSERT_EQ(::chmod(shared.c_str(), link.folderMode), 0);
        if (link.folderOfOtherUser) {
            ASSERT_EQ(::chown(shared.c_str(), OtherUser, OtherUser), 0);
        }
        // Only the owner can enter this folder, so the second user cannot reach the victim
        // directly, yet can still make a link that names it.
        ASSERT_EQ(::mkdir(folder.Path("private").c_str(), 0700), 0);
        const std::string victim = folder.Path("private/area.kml");
        WriteFileBytes(victim, OldBytes);
        // Both kinds of link lead to the same victim: shared/area.kml points at the file itself,
        // while shared/nd points at the private folder, so that shared/nd/area.kml ends at
        // private/area.kml.
        const std::string linkTarget = link.inFolderPart ? folder.Path("private") : victim;
        const std::string linkName = shared + (link.inFolderPart ? "/nd" : "/area.kml");
        const std::string file = shared + (link.inFolderPart ? "/nd/area.kml" : "/area.kml");
        if (link.linkOfOtherUser) {
            ASSERT_TRUE(RunAsOtherUser("ln -s " + linkTarget + " " + linkName)) << "setpriv failed";
        } else {
            ASSERT_EQ(::symlink(linkTarget.c_str(), linkName.c_str()), 0);
        }
        const TFolderSnapshot before = Snapshot(folder.Root());

        const std::string message = MessageOf<EAppError>(
            [&] { SaveStringsToFile(Lines, file, TEncoding::Utf8Encoding()); });

        if (link.followed) {
            EXPECT_EQ(message, "(no exception)");
            // The victim's new bytes are the only difference allowed, so a save that put a plain
            // file in place of the link would fail here.
            TFolderSnapshot expected = before;
            expected[victim] = "file:" + NewBytes;
            EXPECT_EQ(Changes(expected, Snapshot(folder.Root())), std::vector<std::string>{});
        } else {
            EXPECT_EQ(message, "Cannot create file " + file + ": Permission denied");
            EXPECT_EQ(Changes(before, Snapshot(folder.Root())), std::vector<std::string>{});
        }
    }
}

struct TOwnership {
    const char* name;
    bool otherOwner;
    bool secondName;
};

// Writing a new file and renaming it over the old one would give another inode and the saver's
// ownership, and would leave the second name on the old bytes. The checks below tell that from a
// write in place.
TEST(SaveStringsToFile, KeepsOwnerModeAndNamesOfAFileItWritesInPlace) {
    const TOwnership files[] = {
        {"a second name", false, true},
        {"another user's file", true, false},
        {"another user's file with a second name", true, true},
    };
    for (const TOwnership& kind : files) {
        SCOPED_TRACE(kind.name);
        // Only the rows that need chown depend on root, so they are passed over one by one;
        // GTEST_SKIP would end the test for the other row as well.
        if (kind.otherOwner && ::geteuid() != 0) {
            std::cout << "skipped without root: " << kind.name << "\n";
            continue;
        }
        const TTempFolder folder;
        const std::string file = folder.Path("area.kml");
        const std::string other = folder.Path("other name.kml");
        WriteFileBytes(file, OldBytes + OldBytes);
        // Set explicitly because a file newly created under a usual umask of 022 would lack the
        // group's write bit, which makes a lost mode visible.
        ASSERT_EQ(::chmod(file.c_str(), 0664), 0);
        if (kind.otherOwner) {
            ASSERT_EQ(::chown(file.c_str(), OtherUser, OtherUser), 0);
        }
        if (kind.secondName) {
            ASSERT_EQ(::link(file.c_str(), other.c_str()), 0);
        }
        // Taken after chmod, chown and link, so st_nlink is 2 in the rows with a second name and 1
        // in the other.
        struct stat old;
        ASSERT_EQ(::stat(file.c_str(), &old), 0);
        const TFolderSnapshot before = Snapshot(folder.Root());

        SaveStringsToFile(Lines, file, TEncoding::Utf8Encoding());

        struct stat now;
        ASSERT_EQ(::stat(file.c_str(), &now), 0);
        EXPECT_EQ(now.st_ino, old.st_ino);
        EXPECT_EQ(now.st_uid, old.st_uid);
        EXPECT_EQ(now.st_gid, old.st_gid);
        EXPECT_EQ(now.st_mode, old.st_mode);
        EXPECT_EQ(now.st_nlink, old.st_nlink);
        TFolderSnapshot expected = before;
        expected[file] = "file:" + NewBytes;
        // Both names belong to one inode, so the new bytes must show under each.
        if (kind.secondName)
            expected[other] = "file:" + NewBytes;
        EXPECT_EQ(Changes(expected, Snapshot(folder.Root())), std::vector<std::string>{});
    }
}

} // namespace
