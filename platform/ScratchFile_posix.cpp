#include "ScratchFile.h"

#include <cerrno>
#include <cstdlib>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace {

// glibc's tmpfile() always uses this folder; TMPDIR is how a user points
// temporary files to a disk with room, and it is honoured here.
constexpr const char* DefaultFolder = "/tmp";

std::string ScratchFolder() {
    const char* folder = std::getenv("TMPDIR");
    // A relative or empty TMPDIR would put the file wherever the program
    // happens to run.
    if (folder == nullptr || folder[0] != '/')
        return DefaultFolder;
    return folder;
}

int OpenUnnamed(const std::string& folder) {
#ifdef O_TMPFILE
    // Never linked into the folder: nothing is left behind, however the run ends.
    const int descriptor = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    // Folders on file systems without unnamed files refuse with these.
    if (descriptor >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL))
        return descriptor;
#endif
    std::string pattern = folder + "/selrect-XXXXXX";
    const int named = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (named >= 0)
        ::unlink(pattern.c_str());
    return named;
}

} // namespace

// In $TMPDIR, or /tmp where it is not set, unlinked at once.
std::FILE* OpenScratchFile() {
    const int descriptor = OpenUnnamed(ScratchFolder());
    if (descriptor < 0)
        return nullptr;
    std::FILE* file = ::fdopen(descriptor, "w+b");
    if (file == nullptr) {
        const int error = errno;
        ::close(descriptor);
        errno = error;
    }
    return file;
}
