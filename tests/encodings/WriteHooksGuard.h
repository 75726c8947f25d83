#pragma once
// Restores the file writer's seams whatever the test did with them.

#include "FileHandles.h"

class THooksGuard {
public:
    THooksGuard() = default;
    THooksGuard(const THooksGuard&) = delete;
    THooksGuard& operator=(const THooksGuard&) = delete;
    ~THooksGuard() { FileWriteHooks() = TFileWriteHooks(); }
};
