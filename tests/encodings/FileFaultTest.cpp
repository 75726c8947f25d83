// Saving under real faults: each must raise the right error with the name as
// passed, leave every old byte in place and leave no temporary file behind.

#include "Encodings.h"

#include "FileBytes.h"
#include "FolderSnapshot.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <functional>
#include <map>
#include <typeinfo>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Which call of fstatat fails next, counted from 1; 0 when none will.
std::atomic<int> StatCallToFail{0};
std::atomic<int> StatCallsSeen{0};

} // namespace

// The test program's own fstatat stands in for the C library's and fails the
// chosen call with EIO, as `strace -e inject=newfstatat:error=EIO:when=N`
// would, so that every status query of a save meets an I/O error in turn.
extern "C" int fstatat(int folder, const char* name, struct stat* status, int flags) noexcept {
    using TFstatat = int (*)(int, const char*, struct stat*, int);
    static const auto real = reinterpret_cast<TFstatat>(::dlsym(RTLD_NEXT, "fstatat"));
    if (StatCallToFail != 0 && ++StatCallsSeen == StatCallToFail) {
        errno = EIO;
        return -1;
    }
    return real(folder, name, status, flags);
}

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
    TFileSizeLimit(const TFileSizeLimit&) = delete;
    TFileSizeLimit& operator=(const TFileSizeLimit&) = delete;
    ~TFileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_savedHandler);
    }

private:
    rlimit m_saved{};
    void (*m_savedHandler)(int) = SIG_DFL;
};

struct TFault {
    const char* name;
    // Builds the scene and returns the name to save to.
    std::function<std::string(const TTempFolder&)> prepare;
    const std::type_info& type;
    // The system's reason; the file errors name the file as passed before it.
    std::string_view reason;
    rlim_t sizeLimit;
};

const std::string OldContent(8000, 'o');
const std::vector<std::string> Lines = {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>",
                                        std::string(3000, 'n')};

const TFault Faults[] = {
    {"folder does not exist",
     [](const TTempFolder& folder) {
         WriteFileBytes(folder.Path("neighbour.kml"), OldContent);
         return folder.Root() + "/./no-such-folder/out.kml";
     },
     typeid(EFCreateError), "No such file or directory", 0},
    {"folder part is a regular file",
     [](const TTempFolder& folder) {
         WriteFileBytes(folder.Path("plain"), OldContent);
         return folder.Path("plain/out.kml");
     },
     typeid(EFCreateError), "Not a directory", 0},
    {"target is a directory",
     [](const TTempFolder& folder) {
         ::mkdir(folder.Path("out.kml").c_str(), 0755);
         WriteFileBytes(folder.Path("out.kml/inside"), OldContent);
         return folder.Path("out.kml");
     },
     typeid(EFCreateError), "Is a directory", 0},
    {"name longer than the file system allows",
     [](const TTempFolder& folder) {
         WriteFileBytes(folder.Path("out.kml"), OldContent);
         return folder.Path(std::string(300, 'n') + ".kml");
     },
     typeid(EFCreateError), "File name too long", 0},
    {"write cut short by the file-size limit",
     [](const TTempFolder& folder) {
         WriteFileBytes(folder.Path("out.kml"), OldContent);
         return folder.Path("out.kml");
     },
     typeid(EWriteError), "File too large", 1024},
    {"write in place cut short, old bytes put back under both names",
     [](const TTempFolder& folder) {
         WriteFileBytes(folder.Path("out.kml"), std::string(500, 'o'));
         ::link(folder.Path("out.kml").c_str(), folder.Path("other.kml").c_str());
         return folder.Path("out.kml");
     },
     typeid(EWriteError), "File too large", 1024},
};

TEST(SaveStringsToFile, FaultLeavesOldFilesAsTheyWere) {
    for (const TFault& fault : Faults) {
        SCOPED_TRACE(fault.name);
        const TTempFolder folder;
        const std::string fileName = fault.prepare(folder);
        const auto before = Snapshot(folder.Root());
        std::string message = "(no exception)";
        const std::type_info* raised = nullptr;
        {
            const std::unique_ptr<TFileSizeLimit> limit =
                fault.sizeLimit > 0 ? std::make_unique<TFileSizeLimit>(fault.sizeLimit) : nullptr;
            try {
                SaveStringsToFile(Lines, fileName, TEncoding::Utf8Encoding());
            } catch (const EAppError& error) {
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
        EXPECT_EQ(Changes(before, Snapshot(folder.Root())), std::vector<std::string>{});
    }
}

TEST(SaveStringsToFile, FileSizeLimitGivesWayAfterwards) {
    const TTempFolder folder;
    const std::string file = folder.Path("out.kml");
    WriteFileBytes(file, OldContent);
    {
        const TFileSizeLimit limit(1024);
        EXPECT_THROW(SaveStringsToFile(Lines, file, TEncoding::Utf8Encoding()), EWriteError);
    }
    SaveStringsToFile(Lines, file, TEncoding::Utf8Encoding());
    EXPECT_EQ(ReadFileBytes(file).size(), 3 + Lines[0].size() + 2 + Lines[1].size() + 2);
}

TEST(SaveStringsToFile, TargetHeldByAnotherWriterStaysAsItWas) {
    const TTempFolder folder;
    const std::string file = folder.Path("out.kml");
    WriteFileBytes(file, OldContent);
    const int other = ::open(file.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(other, 0);
    ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
    const auto before = Snapshot(folder.Root());
    try {
        SaveStringsToFile(Lines, file, TEncoding::Utf8Encoding());
        ADD_FAILURE() << "no exception";
    } catch (const EFCreateError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "Cannot create file " + file + ": in use by another program");
    }
    ::close(other);
    EXPECT_EQ(Changes(before, Snapshot(folder.Root())), std::vector<std::string>{});
}

// Regression: an I/O error when the file's status was read again under the
// lock was taken for "the file is gone", and a hard-linked file was replaced
// by a new one of default mode. Each status query of a save fails in turn:
// the save then either fails with the reason and changes nothing, or has not
// needed that answer and ends as a save without the fault would.
TEST(SaveStringsToFile, IoErrorOfAnyStatusQueryNeverSplitsOrWidensTheFile) {
    for (const bool secondName : {false, true}) {
        SCOPED_TRACE(secondName ? "written in place" : "replaced");
        int failures = 0;
        for (int call = 1;; ++call) {
            SCOPED_TRACE("status query " + std::to_string(call));
            const TTempFolder folder;
            const std::string file = folder.Path("area.kml");
            WriteFileBytes(file, OldContent);
            ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
            if (secondName) {
                ASSERT_EQ(::link(file.c_str(), folder.Path("other.kml").c_str()), 0);
            }
            struct stat old;
            ASSERT_EQ(::stat(file.c_str(), &old), 0);
            const auto before = Snapshot(folder.Root());
            std::string message = "(no exception)";
            StatCallsSeen = 0;
            StatCallToFail = call;
            try {
                SaveStringsToFile(Lines, file, TEncoding::Utf8Encoding());
            } catch (const EAppError& error) {
                message = error.what();
            }
            StatCallToFail = 0;
            if (StatCallsSeen < call)
                break;
            if (message != "(no exception)") {
                ++failures;
                EXPECT_EQ(message, "Cannot create file " + file + ": Input/output error");
                EXPECT_EQ(Changes(before, Snapshot(folder.Root())), std::vector<std::string>{});
                continue;
            }
            struct stat now;
            ASSERT_EQ(::stat(file.c_str(), &now), 0);
            EXPECT_EQ(now.st_mode, old.st_mode);
            EXPECT_EQ(now.st_nlink, old.st_nlink);
            if (secondName) {
                EXPECT_EQ(now.st_ino, old.st_ino);
                EXPECT_TRUE(ReadFileBytes(folder.Path("other.kml")) == ReadFileBytes(file));
            }
            EXPECT_NE(ReadFileBytes(file), OldContent);
            std::vector<std::string> expected = {"area.kml"};
            // A copy the save could not tell for its own is left, whole.
            if (secondName && ::access(folder.Path("area.kml.bak").c_str(), F_OK) == 0) {
                EXPECT_TRUE(ReadFileBytes(folder.Path("area.kml.bak")) == OldContent);
                expected.push_back("area.kml.bak");
            }
            if (secondName)
                expected.push_back("other.kml");
            EXPECT_EQ(folder.Entries(), expected);
        }
        EXPECT_GT(failures, 0) << "no status query failed the save";
    }
}

} // namespace
