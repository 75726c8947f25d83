// The scratch file the kml writer keeps its center points in: in the folder
// TMPDIR names, as users expect when /tmp is small or full.

#include "ScratchFile.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

namespace {

// Sets TMPDIR for one test and puts back what was there.
class TTmpDir {
public:
    explicit TTmpDir(const std::string& folder) {
        if (const char* old = std::getenv("TMPDIR"))
            m_old = old;
        ::setenv("TMPDIR", folder.c_str(), 1);
    }
    ~TTmpDir() {
        if (m_old)
            ::setenv("TMPDIR", m_old->c_str(), 1);
        else
            ::unsetenv("TMPDIR");
    }

private:
    std::optional<std::string> m_old;
};

TEST(OpenScratchFile, KeepsAndReadsBackInTheFolderTmpdirNames) {
    TTempFolder folder;
    const TTmpDir tmpdir(folder.Root());
    std::FILE* file = OpenScratchFile();
    ASSERT_NE(file, nullptr) << std::strerror(errno);
    const std::string text = "kept aside";
    ASSERT_EQ(std::fwrite(text.data(), 1, text.size(), file), text.size());
    ASSERT_EQ(std::fflush(file), 0);
    ASSERT_EQ(std::fseek(file, 0, SEEK_SET), 0);
    std::string read(text.size(), '\0');
    EXPECT_EQ(std::fread(read.data(), 1, read.size(), file), text.size());
    EXPECT_EQ(read, text);
    // Unnamed from the start: nothing for anyone else to open.
    EXPECT_TRUE(folder.Entries().empty());
    std::fclose(file);
    EXPECT_TRUE(folder.Entries().empty());
}

TEST(OpenScratchFile, FailsWithTheReasonWhereTmpdirNamesNoFolder) {
    TTempFolder folder;
    const TTmpDir tmpdir(folder.Path("missing"));
    errno = 0;
    EXPECT_EQ(OpenScratchFile(), nullptr);
    EXPECT_EQ(errno, ENOENT);
}

} // namespace
