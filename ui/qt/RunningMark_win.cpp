#include "RunningMark.h"

#include <windows.h>

void MarkRunning() {
    // Never closed: the system lets it go with the process. Failing to make
    // it costs only the installer's question, so the program starts anyway.
    static const HANDLE mark = CreateMutexW(nullptr, FALSE, RunningMarkName);
    (void)mark;
}
