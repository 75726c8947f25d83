#pragma once
// Handles, names and waits of the Windows side of the file routines.
// Internal to the Windows side of the platform library.

#include <string>
#include <string_view>

#include <windows.h>
// The name is the file interface's own; the system's function is called
// ReplaceFileW by name.
#undef ReplaceFile

class THandle {
public:
    THandle() = default;
    explicit THandle(HANDLE handle) : m_handle(handle) {}
    THandle(THandle&& other) noexcept : m_handle(other.m_handle) {
        other.m_handle = INVALID_HANDLE_VALUE;
    }
    THandle& operator=(THandle&& other) noexcept;
    THandle(const THandle&) = delete;
    THandle& operator=(const THandle&) = delete;
    ~THandle() { Close(); }

    bool IsOpen() const { return m_handle != INVALID_HANDLE_VALUE; }
    HANDLE Get() const { return m_handle; }
    // False with the system's error when closing lost data.
    bool Close();

private:
    HANDLE m_handle = INVALID_HANDLE_VALUE;
};

// UTF-8 to UTF-16 and back. Wide fails (false, ERROR_NO_UNICODE_TRANSLATION)
// on bytes that are no UTF-8: such a name cannot reach the system.
bool Wide(std::string_view utf8, std::wstring& wide);
std::string Narrow(std::wstring_view wide);

// The full UTF-16 form of a path, with the "\\?\" prefix where it is longer
// than the old limit of 260 characters, so that such paths work wherever the
// system allows them. False with the system's error in lastError.
bool FullWidePath(const std::string& path, std::wstring& full, DWORD& lastError);

// Another program holds the file open in a way that excludes us.
bool IsSharingViolation(DWORD error);

// CreateFileW, tried again for up to a second while another program holds
// the file: long enough for another save of a small file to finish, short
// enough that the window does not seem to hang. The error is left for
// GetLastError.
THandle OpenWaiting(const std::wstring& path, DWORD access, DWORD sharing, DWORD disposition,
                    DWORD attributes = FILE_ATTRIBUTE_NORMAL);

// 0 when every byte reached the file, else the system's error.
DWORD WriteAll(HANDLE file, std::string_view data);

// The reason for a failure of this module: the system's text, or "in use by
// another program" where another program holds the file.
std::string FileReason(DWORD error);
