// Saves that are killed, that meet another save, or that run out of disk:
// nothing old may be lost, nothing may be left behind, nobody may fail only
// because another save held the file for a moment.

#include "Encodings.h"
#include "FileHandles.h"

#include "ChildProcess.h"
#include "FileBytes.h"
#include "FolderSnapshot.h"
#include "TempFolder.h"
#include "WriteHooksGuard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <barrier>
#include <csignal>
#include <fstream>
#include <thread>

#include <fcntl.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const std::vector<std::string> Lines = {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>", "<kml/>"};
const std::string OldBytes(8000, 'o');

// "area.kml" holding the old bytes; with a second name, "other.kml", when
// the save must write in place.
std::string OldTarget(const TTempFolder& folder, bool secondName) {
    const std::string file = folder.Path("area.kml");
    WriteFileBytes(file, OldBytes);
    if (secondName && ::link(file.c_str(), folder.Path("other.kml").c_str()) != 0)
        ADD_FAILURE() << "cannot link other.kml";
    return file;
}

// Saves killed at each step: SaveFaultTableTest.cpp.

TEST(SaveStringsToFile, LeavesTheTemporaryOfALiveSaveAlone) {
    const THooksGuard hooks;
    const TTempFolder folder;
    FileWriteHooks().NamedTemporaryOnly = true;
    std::atomic<bool> paused = false;
    std::atomic<bool> resume = false;
    // Only the first save to get here stops.
    FileWriteHooks().BeforeReplace = [&] {
        if (paused.exchange(true))
            return;
        while (!resume)
            std::this_thread::yield();
    };
    std::thread first([&] { SaveStringsToFile({"first"}, folder.Path("a.kml"), nullptr); });
    while (!paused)
        std::this_thread::yield();
    const std::vector<std::string> during = folder.Entries();
    SaveStringsToFile({"second"}, folder.Path("a.kml"), nullptr);
    EXPECT_EQ(folder.Entries().size(), during.size() + 1);
    resume = true;
    first.join();
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"a.kml"});
    EXPECT_EQ(ReadFileBytes(folder.Path("a.kml")), "first\r\n");
}

TEST(SaveStringsToFile, WaitsForALockHeldForAMoment) {
    for (const bool secondName : {false, true}) {
        SCOPED_TRACE(secondName ? "written in place" : "replaced");
        const TTempFolder folder;
        const std::string file = OldTarget(folder, secondName);
        const int holder = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0);
        std::thread release([holder] {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            ::close(holder);
        });
        EXPECT_NO_THROW(SaveStringsToFile(Lines, file, TEncoding::Utf8Encoding()));
        release.join();
        EXPECT_EQ(ReadFileBytes(file).size(), 3 + Lines[0].size() + Lines[1].size() + 4);
    }
}

TEST(SaveStringsToFile, TwoSavesAtOnceBothSucceed) {
    constexpr int Rounds = 40;
    for (const bool secondName : {false, true}) {
        SCOPED_TRACE(secondName ? "written in place" : "replaced");
        const TTempFolder folder;
        const std::string file = OldTarget(folder, secondName);
        std::atomic<int> failures = 0;
        std::string firstFailure;
        // Each round starts both saves at the same moment.
        std::barrier start(2);
        const auto saver = [&](const std::string& line) {
            for (int round = 0; round < Rounds; ++round) {
                start.arrive_and_wait();
                try {
                    SaveStringsToFile({line}, file, TEncoding::Utf8Encoding());
                } catch (const EAppError& error) {
                    if (failures++ == 0)
                        firstFailure = error.what();
                }
            }
        };
        std::thread one(saver, "one");
        std::thread two(saver, "two");
        one.join();
        two.join();
        EXPECT_EQ(failures, 0) << firstFailure;
        const std::string bytes = ReadFileBytes(file);
        EXPECT_TRUE(bytes == "\xEF\xBB\xBFone\r\n" || bytes == "\xEF\xBB\xBFtwo\r\n") << bytes;
        const std::vector<std::string> expected =
            secondName ? std::vector<std::string>{"area.kml", "other.kml"}
                       : std::vector<std::string>{"area.kml"};
        EXPECT_EQ(folder.Entries(), expected);
    }
}

// A private mount of a small file system needs a mount namespace: root gets
// one directly, anyone else through a user namespace where that is allowed.
bool EnterPrivateMounts() {
    if (::unshare(CLONE_NEWNS) != 0) {
        const uid_t uid = ::geteuid();
        const gid_t gid = ::getegid();
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            return false;
        std::ofstream("/proc/self/setgroups") << "deny";
        std::ofstream("/proc/self/uid_map") << uid << " " << uid << " 1";
        std::ofstream("/proc/self/gid_map") << gid << " " << gid << " 1";
    }
    return ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

constexpr std::size_t Page = 4096;
// Sixteen pages: room for the old file, a few pages of filler, and nothing
// for the new content.
constexpr const char* SmallFileSystem = "size=64k";

// Fills the file system up with one-page files, then frees the pages asked.
void FillUpLeaving(const std::string& folder, int freePages) {
    std::vector<std::string> fillers;
    for (int n = 0;; ++n) {
        const std::string path = folder + "/filler" + std::to_string(n);
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        const std::string page(Page, 'f');
        const bool whole = fd >= 0 && ::write(fd, page.data(), Page) == static_cast<ssize_t>(Page);
        if (fd >= 0)
            ::close(fd);
        if (!whole) {
            ::unlink(path.c_str());
            break;
        }
        fillers.push_back(path);
    }
    for (int n = 0; n < freePages && !fillers.empty(); ++n) {
        ::unlink(fillers.back().c_str());
        fillers.pop_back();
    }
}

// Runs in a child inside its own mount namespace; returns what the parent
// checks: the message of the save, then each change of the folder.
std::string SaveOnFullFileSystem(const std::string& mountPoint, bool secondName) {
    if (!EnterPrivateMounts())
        return "skip: no mount namespace here";
    if (::mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, SmallFileSystem) != 0)
        return "skip: cannot mount a tmpfs here";
    const std::string file = mountPoint + "/area.kml";
    WriteFileBytes(file, OldBytes);
    if (secondName)
        ::link(file.c_str(), (mountPoint + "/other.kml").c_str());
    // Written in place, the copy aside takes two pages and the growth one more.
    FillUpLeaving(mountPoint, secondName ? 3 : 1);
    const TFolderSnapshot before = Snapshot(mountPoint);
    std::string result = "(no exception)";
    try {
        SaveStringsToFile({std::string(5 * Page, 'n')}, file, TEncoding::Utf8Encoding());
    } catch (const EAppError& error) {
        result = error.what();
    }
    for (const std::string& change : Changes(before, Snapshot(mountPoint)))
        result += "\n" + change;
    return result;
}

TEST(SaveStringsToFile, FullFileSystemLosesNothing) {
    for (const bool secondName : {false, true}) {
        SCOPED_TRACE(secondName ? "written in place" : "replaced");
        const TTempFolder folder;
        const std::string mountPoint = folder.Path("small");
        ASSERT_EQ(::mkdir(mountPoint.c_str(), 0700), 0);
        int status = 0;
        const std::string result =
            RunInChild([&] { return SaveOnFullFileSystem(mountPoint, secondName); }, &status);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << result;
        if (result.rfind("skip:", 0) == 0)
            GTEST_SKIP() << result;
        EXPECT_EQ(result, "Stream write error: No space left on device");
    }
}

// Regression: with "area.kml.bak" to "area.kml.bak100" left by interrupted
// saves, every save of the file was refused. Each copy is whole and may be
// all that is left of an old version; none is touched.
TEST(SaveStringsToFile, ManyCopiesLeftBesideDoNotStopASave) {
    constexpr int LeftCopies = 101;
    const TTempFolder folder;
    const std::string file = OldTarget(folder, true);
    for (int n = 1; n <= LeftCopies; ++n) {
        const std::string suffix = n == 1 ? ".bak" : ".bak" + std::to_string(n);
        WriteFileBytes(folder.Path("area.kml" + suffix), "copy " + std::to_string(n));
    }
    const TFolderSnapshot before = Snapshot(folder.Root());

    EXPECT_NO_THROW(SaveStringsToFile(Lines, file, TEncoding::Utf8Encoding()));

    TFolderSnapshot expected = before;
    expected[file] = "file:" + ReadFileBytes(file);
    expected[folder.Path("other.kml")] = expected[file];
    EXPECT_EQ(Changes(expected, Snapshot(folder.Root())), std::vector<std::string>{});
    EXPECT_NE(ReadFileBytes(file), OldBytes);
}

// Regression: the next save's clean-up removed a person's files that were
// named like its temporaries, and the hidden copies of an earlier version.
// Only a temporary this program sealed, of our own and with one name, goes.
TEST(SaveStringsToFile, CleanUpRemovesOnlyWhatASaveProvablyMade) {
    const THooksGuard hooks;
    for (const bool secondName : {false, true}) {
        SCOPED_TRACE(secondName ? "written in place" : "replaced");
        const TTempFolder folder;
        const std::string file = OldTarget(folder, secondName);
        const std::string sealed = TemporaryName("area.kml");
        const std::string kept[] = {
            ".area.kml.0123456789abcdef.tmp",
            ".area.kml.0123456789abcdef.bak",
            ".area.kml.0123456789abcdef-0123456789abcdef.tmp",
            "area.kml.bak",
        };
        for (const std::string& name : kept)
            WriteFileBytes(folder.Path(name), "a person's file " + name);
        // A sealed name with a second name is no temporary of ours either.
        const std::string linked = TemporaryName("area.kml");
        WriteFileBytes(folder.Path(linked), "linked");
        ASSERT_EQ(::link(folder.Path(linked).c_str(), folder.Path("linked.kml").c_str()), 0);
        WriteFileBytes(folder.Path(sealed), "left by a killed save");
        TFolderSnapshot expected = Snapshot(folder.Root());

        SaveStringsToFile(Lines, file, TEncoding::Utf8Encoding());

        expected.erase(folder.Path(sealed));
        expected[file] = "file:" + ReadFileBytes(file);
        if (secondName)
            expected[folder.Path("other.kml")] = expected[file];
        EXPECT_EQ(Changes(expected, Snapshot(folder.Root())), std::vector<std::string>{});
    }
}

} // namespace
