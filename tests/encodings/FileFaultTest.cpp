// Saving under real faults: each must raise the right error with the name as
// passed, leave every old byte in place and leave no temporary file behind.

#include "Encodings.h"

#include "TestFiles.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <map>
#include <typeinfo>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Lowers the file-size limit for this process and ignores the signal, so that
// writing past it comes up short instead of killing the test run.
class TFileSizeLimit {
public:
    explicit TFileSizeLimit(rlim_t bytes) {
        EXPECT_EQ(::getrlimit(RLIMIT_FSIZE, &m_saved), 0);
        m_savedHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = m_saved;
        lowered.rlim_cur = bytes;
        EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &lowered), 0);
    }
    TFileSizeLimit(const TFileSizeLimit &) = delete;
    TFileSizeLimit &operator=(const TFileSizeLimit &) = delete;
    ~TFileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_savedHandler);
    }

private:
    rlimit m_saved{};
    void (*m_savedHandler)(int) = SIG_DFL;
};

// Every entry under the folder with the bytes of each regular file.
std::map<std::string, std::string> Snapshot(const TTempFolder &folder) {
    std::map<std::string, std::string> entries;
    for (const auto &entry : std::filesystem::recursive_directory_iterator(folder.Root())) {
        const std::string path = entry.path().string();
        entries[path] = entry.is_regular_file() ? "file:" + ReadBytes(path) : "other";
    }
    return entries;
}

// What changed between two snapshots, one line per path.
std::vector<std::string> Changes(const std::map<std::string, std::string> &before,
                                 const std::map<std::string, std::string> &after) {
    std::vector<std::string> changes;
    for (const auto &[path, content] : before) {
        const auto now = after.find(path);
        if (now == after.end())
            changes.push_back("removed " + path);
        else if (now->second != content)
            changes.push_back("changed " + path);
    }
    for (const auto &entry : after)
        if (before.count(entry.first) == 0)
            changes.push_back("added " + entry.first);
    return changes;
}

struct TFault {
    const char *name;
    // Builds the scene and returns the name to save to.
    std::function<std::string(const TTempFolder &)> prepare;
    const std::type_info &type;
    // The system's reason; the file errors name the file as passed before it.
    std::string_view reason;
    rlim_t sizeLimit;
};

const std::string OldContent(8000, 'o');
const std::vector<std::string> Lines = {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>",
                                        std::string(3000, 'n')};

const TFault Faults[] = {
    {"folder does not exist",
     [](const TTempFolder &folder) {
         WriteBytes(folder.Path("neighbour.kml"), OldContent);
         return folder.Root() + "/./no-such-folder/out.kml";
     },
     typeid(EFCreateError), "No such file or directory", 0},
    {"folder part is a regular file",
     [](const TTempFolder &folder) {
         WriteBytes(folder.Path("plain"), OldContent);
         return folder.Path("plain/out.kml");
     },
     typeid(EFCreateError), "Not a directory", 0},
    {"target is a directory",
     [](const TTempFolder &folder) {
         ::mkdir(folder.Path("out.kml").c_str(), 0755);
         WriteBytes(folder.Path("out.kml/inside"), OldContent);
         return folder.Path("out.kml");
     },
     typeid(EFCreateError), "Is a directory", 0},
    {"name longer than the file system allows",
     [](const TTempFolder &folder) {
         WriteBytes(folder.Path("out.kml"), OldContent);
         return folder.Path(std::string(300, 'n') + ".kml");
     },
     typeid(EFCreateError), "File name too long", 0},
    {"write cut short by the file-size limit",
     [](const TTempFolder &folder) {
         WriteBytes(folder.Path("out.kml"), OldContent);
         return folder.Path("out.kml");
     },
     typeid(EWriteError), "File too large", 1024},
};

TEST(SaveStringsToFile, FaultLeavesOldFilesAsTheyWere) {
    for (const TFault &fault : Faults) {
        SCOPED_TRACE(fault.name);
        const TTempFolder folder;
        const std::string fileName = fault.prepare(folder);
        const auto before = Snapshot(folder);
        std::string message = "(no exception)";
        const std::type_info *raised = nullptr;
        {
            const std::unique_ptr<TFileSizeLimit> limit =
                fault.sizeLimit > 0 ? std::make_unique<TFileSizeLimit>(fault.sizeLimit) : nullptr;
            try {
                SaveStringsToFile(Lines, fileName, TEncoding::Utf8Encoding());
            } catch (const EAppError &error) {
                message = error.what();
                raised = &typeid(error);
            }
        }
        const std::string expected =
            (fault.type == typeid(EWriteError) ? "Stream write error"
                                               : "Cannot create file " + fileName) +
            ": " + std::string(fault.reason);
        EXPECT_EQ(message, expected);
        EXPECT_TRUE(raised != nullptr && *raised == fault.type);
        EXPECT_EQ(Changes(before, Snapshot(folder)), std::vector<std::string>{});
    }
}

TEST(SaveStringsToFile, FileSizeLimitGivesWayAfterwards) {
    const TTempFolder folder;
    const std::string file = folder.Path("out.kml");
    WriteBytes(file, OldContent);
    {
        const TFileSizeLimit limit(1024);
        EXPECT_THROW(SaveStringsToFile(Lines, file, TEncoding::Utf8Encoding()), EWriteError);
    }
    SaveStringsToFile(Lines, file, TEncoding::Utf8Encoding());
    EXPECT_EQ(ReadBytes(file).size(), 3 + Lines[0].size() + 2 + Lines[1].size() + 2);
}

TEST(SaveStringsToFile, TargetHeldByAnotherWriterStaysAsItWas) {
    const TTempFolder folder;
    const std::string file = folder.Path("out.kml");
    WriteBytes(file, OldContent);
    const int other = ::open(file.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(other, 0);
    ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
    const auto before = Snapshot(folder);
    try {
        SaveStringsToFile(Lines, file, TEncoding::Utf8Encoding());
        ADD_FAILURE() << "no exception";
    } catch (const EFCreateError &error) {
        EXPECT_EQ(std::string(error.what()),
                  "Cannot create file " + file + ": in use by another program");
    }
    ::close(other);
    EXPECT_EQ(Changes(before, Snapshot(folder)), std::vector<std::string>{});
}

} // namespace
