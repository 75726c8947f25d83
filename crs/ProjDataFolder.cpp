/*
 * Keeps one folder path for the whole process behind a mutex, handing out copies so that callers
 * hold no reference past the lock.
 */
#include "ProjDataFolder.h"

#include <mutex>

namespace {

std::mutex& FolderLock() {
    static std::mutex lock;
    return lock;
}

std::string& Folder() {
    static std::string folder;
    return folder;
}

} // namespace

void SetProjDataFolder(std::string folder) {
    const std::lock_guard<std::mutex> guard(FolderLock());
    Folder() = std::move(folder);
}

std::string ProjDataFolder() {
    const std::lock_guard<std::mutex> guard(FolderLock());
    return Folder();
}
