#include "ScratchFile.h"

// In $TMPDIR or /tmp, unlinked at once.
std::FILE* OpenScratchFile() {
    return std::tmpfile();
}
