// The compatibility routines on what only POSIX systems have: symbolic
// links, permission bits and the umask, flock held by another open file.

#include "Compatibility.h"

#include "FileBytes.h"
#include "TempFolder.h"
#include "ThrownMessage.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Another holder of a lock on the file, as a second process would be.
class TForeignLock {
public:
    // A flock belongs to the open file, not the process, so this separate open conflicts with the
    // tested code even inside one process. LOCK_NB makes a lock that cannot be had fail the
    // expectation instead of hanging the test.
    TForeignLock(const std::string& path, int operation)
        : m_fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
        EXPECT_GE(m_fd, 0);
        EXPECT_EQ(::flock(m_fd, operation | LOCK_NB), 0);
    }
    // A copy would close the same descriptor twice.
    TForeignLock(const TForeignLock&) = delete;
    TForeignLock& operator=(const TForeignLock&) = delete;
    // Closing the only descriptor of this open file also releases the lock.
    ~TForeignLock() { ::close(m_fd); }

private:
    int m_fd;
};

mode_t ModeOf(const std::string& path) {
    struct stat status;
    EXPECT_EQ(::stat(path.c_str(), &status), 0);
    // The mask drops the file type and keeps the permission, set-id and sticky bits.
    return status.st_mode & 07777;
}

TEST(FileIsPresent, TrueOnlyForExistingNonDirectories) {
    const TTempFolder folder;
    WriteFileBytes(folder.Path("file"), "x");
    ASSERT_EQ(::mkdir(folder.Path("dir").c_str(), 0755), 0);
    ASSERT_EQ(::symlink("file", folder.Path("to-file").c_str()), 0);
    ASSERT_EQ(::symlink("dir", folder.Path("to-dir").c_str()), 0);
    ASSERT_EQ(::symlink("gone", folder.Path("dangling").c_str()), 0);
    // Links count as what they lead to, so a link to a folder or to nothing is not present. The
    // name of 300 characters is over the usual limit of 255 for one entry, and file/inside treats
    // a plain file as a folder; both mean absent, not an unknown state.
    const struct {
        std::string path;
        bool present;
    } rows[] = {
        {folder.Path("file"), true},
        {folder.Path("dir"), false},
        {folder.Path("missing"), false},
        {folder.Path("file/inside"), false},
        {folder.Path("missing/inside"), false},
        {folder.Path(std::string(300, 'n')), false},
        {folder.Path("to-file"), true},
        {folder.Path("to-dir"), false},
        {folder.Path("dangling"), false},
        {"", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.path);
        EXPECT_EQ(FileIsPresent(row.path), row.present);
    }
}

TEST(FileIsPresent, OtherFailuresLeaveItToTheSearch) {
    const TTempFolder folder;
    // Two links that point at each other make stat fail with ELOOP, which says nothing about
    // whether the entry exists.
    ASSERT_EQ(::symlink("loop-b", folder.Path("loop-a").c_str()), 0);
    ASSERT_EQ(::symlink("loop-a", folder.Path("loop-b").c_str()), 0);
    struct stat status;
    ASSERT_NE(::stat(folder.Path("loop-a").c_str(), &status), 0);
    ASSERT_EQ(errno, ELOOP);
    // The link itself is listed in its folder, so the search finds it although it can't be
    // followed.
    EXPECT_TRUE(FileIsPresent(folder.Path("loop-a")));
    EXPECT_EQ(FileIsPresent(folder.Path("loop-a")), FileFoundBySearch(folder.Path("loop-a")));
}

TEST(FileFoundBySearch, FindsEntriesOfTheFolder) {
    const TTempFolder folder;
    WriteFileBytes(folder.Path("file"), "x");
    ASSERT_EQ(::mkdir(folder.Path("dir").c_str(), 0755), 0);
    ASSERT_EQ(::symlink("dir", folder.Path("to-dir").c_str()), 0);
    // The row fil guards against matching by prefix, dir/ and / have no last name to look for, and
    // to-dir shows that a link to a folder is treated as a folder.
    const struct {
        std::string path;
        bool found;
    } rows[] = {
        {folder.Path("file"), true},       {folder.Path("dir"), false},
        {folder.Path("to-dir"), false},    {folder.Path("missing"), false},
        {folder.Path("nope/file"), false}, {folder.Path("dir/"), false},
        {folder.Path("fil"), false},       {"/", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.path);
        EXPECT_EQ(FileFoundBySearch(row.path), row.found);
    }
}

TEST(ReadFileToString, FailsWhereItCannotOpen) {
    const TTempFolder folder;
    WriteFileBytes(folder.Path("held"), "x");
    // The exclusive lock stays held until the end of the test, so it is in force when the third
    // row is read.
    const TForeignLock writer(folder.Path("held"), LOCK_EX);
    const std::pair<std::string, std::string> rows[] = {
        {folder.Path("missing"), "No such file or directory"},
        {folder.Root(), "Is a directory"},
        {folder.Path("held"), "in use by another program"},
    };
    for (const auto& [path, reason] : rows) {
        SCOPED_TRACE(path);
        EXPECT_EQ(MessageOf<EAppError>([&] { ReadFileToString(path); }),
                  "Cannot open file " + path + ": " + reason);
    }
}

TEST(WriteStringToFile, KeepsPermissionBits) {
    const TTempFolder folder;
    const std::string file = folder.Path("out");
    WriteFileBytes(file, "old");
    // A replacement made with default permissions under the common umask of 022 would end up as
    // 0644, so 0640 shows whether the old bits were carried over.
    ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
    WriteStringToFile(file, "new", false);
    EXPECT_EQ(ModeOf(file), 0640u);
    EXPECT_EQ(ReadFileBytes(file), "new");
}

TEST(WriteStringToFile, NewFileFollowsTheUmask) {
    const TTempFolder folder;
    // The umask belongs to the whole process, so it is put back before anything is checked. A new
    // file asks for 0666, and 0666 without 027 is 0640.
    const mode_t mask = ::umask(027);
    WriteStringToFile(folder.Path("out"), "x", false);
    ::umask(mask);
    EXPECT_EQ(ModeOf(folder.Path("out")), 0640u);
}

TEST(WriteStringToFile, ReplacesWhereASymbolicLinkPoints) {
    const TTempFolder folder;
    ASSERT_EQ(::mkdir(folder.Path("real").c_str(), 0755), 0);
    WriteFileBytes(folder.Path("real/data"), "old content");
    // A relative target is resolved from the link's own folder, not from the working directory.
    // Together with the absolute link below this makes a chain: link to hop to real/data.
    ASSERT_EQ(::symlink("real/data", folder.Path("hop").c_str()), 0);
    ASSERT_EQ(::symlink(folder.Path("hop").c_str(), folder.Path("link").c_str()), 0);
    // The target does not exist yet, so writing through this link has to create real/later.
    ASSERT_EQ(::symlink("real/later", folder.Path("dangling").c_str()), 0);

    WriteStringToFile(folder.Path("link"), "new", false);
    WriteStringToFile(folder.Path("dangling"), "made", false);

    struct stat status;
    for (const char* link : {"link", "hop", "dangling"}) {
        SCOPED_TRACE(link);
        // lstat looks at the link itself, where stat would follow it and miss a link that had been
        // replaced by a plain file.
        ASSERT_EQ(::lstat(folder.Path(link).c_str(), &status), 0);
        EXPECT_TRUE(S_ISLNK(status.st_mode));
    }
    EXPECT_EQ(ReadFileBytes(folder.Path("real/data")), "new");
    EXPECT_EQ(ReadFileBytes(folder.Path("real/later")), "made");
    // The exact listing also shows that no temporary file stays behind next to the targets.
    EXPECT_EQ(folder.Entries("real"), (std::vector<std::string>{"data", "later"}));
}

TEST(WriteStringToFile, HeldFileIsRefused) {
    const TTempFolder folder;
    const std::string file = folder.Path("held");
    WriteFileBytes(file, "old");
    // Even a shared lock, as a mere reader would hold, is enough to have the write refused.
    const TForeignLock reader(file, LOCK_SH);
    EXPECT_EQ(MessageOf<EAppError>([&] { WriteStringToFile(file, "new", false); }),
              "Cannot create file " + file + ": in use by another program");
    // Both values of the last argument are refused for the same reason, but the message says open
    // here and create above.
    EXPECT_EQ(MessageOf<EAppError>([&] { WriteStringToFile(file, "new", true); }),
              "Cannot open file " + file + ": in use by another program");
    // A refused write must leave the old content whole and, as the listing below shows, no extra
    // file in the folder.
    EXPECT_EQ(ReadFileBytes(file), "old");
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"held"});
}

} // namespace
