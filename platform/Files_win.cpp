/*
 * Turns system error codes into text, and tests, reads and appends to files through the Windows
 * API. Each path goes through FullWidePath first, which gives an error code where it cannot give a
 * wide path. The presence test judges that code like one from the system, the search answers
 * false, and reading and appending throw it as EFOpenError.
 */
#include "Files.h"

#include "WinFiles.h"

#include <algorithm>

std::string SystemReason(int error) {
    // English whatever the user's language, because the error box shows
    // 8-bit text; the neutral language where the system has no English text.
    constexpr DWORD Flags = FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                            FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_MAX_WIDTH_MASK;
    const DWORD code = static_cast<DWORD>(error);
    for (const WORD language : {MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US),
                                MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL)}) {
        // With FORMAT_MESSAGE_ALLOCATE_BUFFER the system allocates the text and stores its address
        // here, hence the cast below. The text is copied before LocalFree releases it.
        LPWSTR buffer = nullptr;
        const DWORD length = ::FormatMessageW(Flags, nullptr, code, language,
                                              reinterpret_cast<LPWSTR>(&buffer), 0, nullptr);
        if (length == 0)
            continue;
        std::wstring text(buffer, length);
        ::LocalFree(buffer);
        // The system's texts end in ". " or ".\r\n"; the messages add their own.
        while (!text.empty() && (text.back() == L' ' || text.back() == L'\r' ||
                                 text.back() == L'\n' || text.back() == L'.'))
            text.pop_back();
        // A text that the trimming has emptied says nothing, so the next language is tried.
        if (!text.empty())
            return Narrow(text);
    }
    // The code is printed unsigned: an error passed as -1 shows as 4294967295.
    return "Unknown error " + std::to_string(code);
}

bool FileIsPresent(const std::string& path) {
    std::wstring full;
    DWORD error = 0;
    if (FullWidePath(path, full, error)) {
        const DWORD attributes = ::GetFileAttributesW(full.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES)
            return (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
        error = ::GetLastError();
    }
    // An error from FullWidePath and one from the attribute query meet here. These codes mean that
    // the path leads to no file; others, such as ERROR_ACCESS_DENIED or ERROR_SHARING_VIOLATION,
    // do not prove absence and go to the search, which reads the folder's entry.
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ||
        error == ERROR_FILENAME_EXCED_RANGE || error == ERROR_INVALID_NAME ||
        error == ERROR_DIRECTORY || error == ERROR_NO_UNICODE_TRANSLATION)
        return false;
    return FileFoundBySearch(path);
}

bool FileFoundBySearch(const std::string& path) {
    std::wstring full;
    DWORD error = 0;
    if (!FullWidePath(path, full, error))
        return false;
    // Wildcards would make the search match other names.
    const std::size_t slash = full.find_last_of(L"\\/");
    const std::wstring name = slash == std::wstring::npos ? full : full.substr(slash + 1);
    // A path that ends in a separator leaves an empty name.
    if (name.empty() || name.find_first_of(L"*?") != std::wstring::npos)
        return false;
    WIN32_FIND_DATAW found;
    const HANDLE search = ::FindFirstFileW(full.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return false;
    ::FindClose(search);
    return (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

std::string ReadFileStart(const std::string& fileName, std::size_t maxCount) {
    std::wstring full;
    DWORD error = 0;
    if (!FullWidePath(fileName, full, error))
        throw EFOpenError(fileName, SystemReason(static_cast<int>(error)));
    const DWORD attributes = ::GetFileAttributesW(full.c_str());
    // INVALID_FILE_ATTRIBUTES has all bits set, the directory bit too, so it is ruled out first. A
    // missing file then gets its reason from the failed open below, not NotARegularFile.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        throw EFOpenError(fileName, NotARegularFile);
    // Other readers may share the file; a writer may not, as a writer holding
    // it keeps us out until the second is over.
    const THandle file =
        OpenWaiting(full, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL);
    if (!file.IsOpen())
        throw EFOpenError(fileName, FileReason(::GetLastError()));
    LARGE_INTEGER size;
    if (!::GetFileSizeEx(file.Get(), &size))
        throw EReadError(SystemReason(static_cast<int>(::GetLastError())));
    const std::size_t count = std::min(static_cast<std::size_t>(size.QuadPart), maxCount);
    std::string data(count, '\0');
    for (std::size_t done = 0; done < count;) {
        // ReadFile counts in a DWORD, so a large file is read in pieces of at most 1 GiB: 2.5 GiB
        // takes requests of 1, 1 and 0.5 GiB when each is filled. A shorter read only moves done
        // forward by what came.
        const DWORD want = static_cast<DWORD>(std::min<std::size_t>(count - done, 1u << 30));
        DWORD got = 0;
        if (!::ReadFile(file.Get(), data.data() + done, want, &got, nullptr))
            throw EReadError(SystemReason(static_cast<int>(::GetLastError())));
        // Success with no bytes is the end of the file, reached before the size it reported.
        // Without this throw the loop would never end.
        if (got == 0)
            throw EReadError();
        done += got;
    }
    return data;
}

void AppendToFile(const std::string& fileName, std::string_view data) {
    std::wstring full;
    DWORD error = 0;
    if (!FullWidePath(fileName, full, error))
        throw EFOpenError(fileName, SystemReason(static_cast<int>(error)));
    // FILE_APPEND_DATA without the right to write elsewhere makes the system put the bytes at the
    // end, so no seek is needed. OPEN_EXISTING refuses an absent file instead of creating it.
    const THandle file = OpenWaiting(full, FILE_APPEND_DATA, FILE_SHARE_READ, OPEN_EXISTING);
    if (!file.IsOpen())
        throw EFOpenError(fileName, FileReason(::GetLastError()));
    // Opening a device or pipe can succeed, so the type is checked before any byte is written.
    if (::GetFileType(file.Get()) != FILE_TYPE_DISK)
        throw EFOpenError(fileName, NotARegularFile);
    if (const DWORD failure = WriteAll(file.Get(), data))
        throw EWriteError(SystemReason(static_cast<int>(failure)));
}
