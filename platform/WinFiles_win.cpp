/*
 * Turns UTF-8 paths into names the Windows calls accept, opens files with a wait for other
 * holders, writes whole buffers and puts failures into words. The pieces chain: FullWidePath makes
 * the name through Wide, OpenWaiting opens it, WriteAll fills the handle, and FileReason words the
 * error code. Wide and OpenWaiting leave that code in the thread's last error, so it must be read
 * before another system call, while FullWidePath and WriteAll hand it over directly.
 */
#include "WinFiles.h"

#include "FileErrors.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <thread>

namespace {

constexpr std::chrono::milliseconds HoldWait{1000};
constexpr std::chrono::milliseconds HoldPoll{10};
// MAX_PATH counts the terminating NUL.
constexpr std::size_t OldPathLimit = MAX_PATH - 1;
// The largest piece one WriteFile call takes.
constexpr std::size_t WriteChunk = 1u << 30;

} // namespace

THandle& THandle::operator=(THandle&& other) noexcept {
    if (this != &other) {
        Close();
        m_handle = other.m_handle;
        other.m_handle = INVALID_HANDLE_VALUE;
    }
    return *this;
}

bool THandle::Close() {
    if (m_handle == INVALID_HANDLE_VALUE)
        return true;
    const bool closed = ::CloseHandle(m_handle) != 0;
    // Cleared even when CloseHandle failed, so that a later Close or the destructor does not close
    // the same value twice.
    m_handle = INVALID_HANDLE_VALUE;
    return closed;
}

bool Wide(std::string_view utf8, std::wstring& wide) {
    wide.clear();
    if (utf8.empty())
        return true;
    if (utf8.size() > static_cast<std::size_t>(INT_MAX)) {
        ::SetLastError(ERROR_FILENAME_EXCED_RANGE);
        return false;
    }
    const int size = static_cast<int>(utf8.size());
    // This first call measures and the one below converts. MB_ERR_INVALID_CHARS makes malformed
    // bytes fail here instead of turning into replacement characters.
    const int length =
        ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, nullptr, 0);
    if (length <= 0)
        return false;
    wide.resize(static_cast<std::size_t>(length));
    return ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, wide.data(),
                                 length) == length;
}

std::string Narrow(std::wstring_view wide) {
    if (wide.empty() || wide.size() > static_cast<std::size_t>(INT_MAX))
        return {};
    const int size = static_cast<int>(wide.size());
    const int length =
        ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    if (length <= 0)
        return {};
    std::string text(static_cast<std::size_t>(length), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, text.data(), length, nullptr, nullptr);
    return text;
}

bool FullWidePath(const std::string& path, std::wstring& full, DWORD& lastError) {
    std::wstring wide;
    if (!Wide(path, wide) || wide.empty()) {
        // An empty path converts without an error, so the last error would have nothing to do with
        // it.
        lastError = wide.empty() && path.empty() ? ERROR_PATH_NOT_FOUND : ::GetLastError();
        return false;
    }
    if (wide.starts_with(L"\\\\?\\")) {
        full = wide;
        return true;
    }
    for (;;) {
        const DWORD needed = ::GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
        if (needed == 0) {
            lastError = ::GetLastError();
            return false;
        }
        full.assign(needed, L'\0');
        const DWORD got = ::GetFullPathNameW(wide.c_str(), needed, full.data(), nullptr);
        if (got == 0) {
            lastError = ::GetLastError();
            return false;
        }
        // The measuring call counts the terminating NUL and the second does not, so a result that
        // fits is smaller than needed. Otherwise the path grew in between, as when the current
        // directory changed, and is measured again.
        if (got < needed) {
            full.resize(got);
            break;
        }
    }
    if (full.size() > OldPathLimit) {
        // C:\dir becomes \\?\C:\dir, while \\server\share loses its two backslashes and becomes
        // \\?\UNC\server\share.
        if (full.starts_with(L"\\\\"))
            full = L"\\\\?\\UNC\\" + full.substr(2);
        else
            full = L"\\\\?\\" + full;
    }
    return true;
}

bool IsSharingViolation(DWORD error) {
    return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION;
}

THandle OpenWaiting(const std::wstring& path, DWORD access, DWORD sharing, DWORD disposition,
                    DWORD attributes) {
    const auto deadline = std::chrono::steady_clock::now() + HoldWait;
    for (;;) {
        THandle file(::CreateFileW(path.c_str(), access, sharing, nullptr, disposition, attributes,
                                   nullptr));
        if (file.IsOpen())
            return file;
        const DWORD error = ::GetLastError();
        // The clock is read after a failed attempt, so the file is tried at least once; an error
        // such as a missing file returns without waiting.
        if (!IsSharingViolation(error) || std::chrono::steady_clock::now() >= deadline) {
            ::SetLastError(error);
            return file;
        }
        std::this_thread::sleep_for(HoldPoll);
    }
}

DWORD WriteAll(HANDLE file, std::string_view data) {
    while (!data.empty()) {
        const DWORD want = static_cast<DWORD>(std::min(data.size(), WriteChunk));
        DWORD written = 0;
        if (!::WriteFile(file, data.data(), want, &written, nullptr))
            return ::GetLastError();
        // No error and no progress: the device takes no more.
        if (written == 0)
            return ERROR_DISK_FULL;
        // WriteFile may take less than it was asked to, so the next piece starts after the bytes
        // it reports.
        data.remove_prefix(written);
    }
    return 0;
}

std::string FileReason(DWORD error) {
    if (IsSharingViolation(error))
        return std::string(HeldByAnotherProgram);
    return SystemReason(static_cast<int>(error));
}
