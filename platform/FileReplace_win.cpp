#include "Files.h"

#include "WinFiles.h"

#include <algorithm>
#include <cstdint>
#include <random>

namespace {

// A temporary's name stays within the 255 units, or bytes, of a file name.
constexpr std::size_t MaxTempStemLength = 200;
constexpr std::size_t RandomDigits = 16;
constexpr std::size_t HashDigits = 16;
constexpr std::size_t SealDigits = 16;
constexpr wchar_t HashMark = L'~';
constexpr wchar_t SealMark = L'-';
constexpr std::wstring_view NewContentSuffix = L".tmp";
// Mixed into every seal, so that a seal is not just the hash of the visible name.
constexpr std::wstring_view SealKey = L"selrect temporary of ";
constexpr int TempNameAttempts = 100;

std::wstring HexDigits(std::uint64_t value, std::size_t count) {
    static constexpr wchar_t Digits[] = L"0123456789abcdef";
    std::wstring text(count, L'0');
    for (wchar_t& digit : text) {
        digit = Digits[value & 0xF];
        value >>= 4;
    }
    return text;
}

// FNV-1a: stable between runs and builds, so that the next save finds the
// temporaries of a killed one under the same name.
std::uint64_t NameHash(std::wstring_view name) {
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (const wchar_t unit : name) {
        hash ^= static_cast<std::uint16_t>(unit);
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

// A name's length in UTF-8, which is what a temporary's name costs where the
// files lie on a file system that counts bytes (a network share, Wine).
std::size_t Utf8Length(std::wstring_view name) {
    std::size_t length = 0;
    for (const wchar_t unit : name)
        length += unit < 0x80 ? 1 : unit < 0x800 ? 2 : (unit >= 0xD800 && unit <= 0xDFFF) ? 2 : 3;
    return length;
}

// The target name cut to the stem length in UTF-8, never between the two
// halves of a surrogate pair; the hash of the whole name stands for what was
// cut away. Counted in UTF-8, the name fits whether the file system counts
// UTF-16 units or bytes.
std::wstring TemporaryPrefix(const std::wstring& target) {
    std::wstring stem = target;
    if (Utf8Length(stem) > MaxTempStemLength) {
        std::size_t keep = 0;
        for (std::size_t bytes = 0; keep < stem.size(); ++keep) {
            bytes += Utf8Length(std::wstring_view(stem).substr(keep, 1));
            if (bytes > MaxTempStemLength - HashDigits - 1)
                break;
        }
        if (keep > 0 && stem[keep - 1] >= 0xD800 && stem[keep - 1] <= 0xDBFF)
            --keep;
        stem = stem.substr(0, keep) + HashMark + HexDigits(NameHash(target), HashDigits);
    }
    return L"." + stem + L".";
}

// The last digits of a temporary's name: what tells a temporary this program
// made from a person's file that happens to be named like one, which the
// clean-up must never take.
std::wstring Seal(const std::wstring& prefix, std::wstring_view digits) {
    return HexDigits(NameHash(std::wstring(SealKey) + prefix + std::wstring(digits)), SealDigits);
}

bool IsTemporaryOf(std::wstring_view entry, const std::wstring& target) {
    const std::wstring prefix = TemporaryPrefix(target);
    if (entry.size() != prefix.size() + RandomDigits + 1 + SealDigits + NewContentSuffix.size() ||
        !entry.starts_with(prefix) || !entry.ends_with(NewContentSuffix) ||
        entry[prefix.size() + RandomDigits] != SealMark)
        return false;
    const std::wstring_view digits = entry.substr(prefix.size(), RandomDigits);
    const bool hex = std::all_of(digits.begin(), digits.end(), [](wchar_t c) {
        return (c >= L'0' && c <= L'9') || (c >= L'a' && c <= L'f');
    });
    return hex &&
           entry.substr(prefix.size() + RandomDigits + 1, SealDigits) == Seal(prefix, digits);
}

// ".<target>.<16 random hex digits>-<16 hex digits of their seal>.tmp"
std::wstring TemporaryName(const std::wstring& target) {
    thread_local std::mt19937_64 generator{std::random_device{}()};
    const std::wstring prefix = TemporaryPrefix(target);
    const std::wstring digits = HexDigits(generator(), RandomDigits);
    return prefix + digits + SealMark + Seal(prefix, digits) + std::wstring(NewContentSuffix);
}

// Removes what killed saves of this target left. A live save holds its
// temporary open without sharing, so the system refuses to delete that one.
void RemoveStaleTemporaries(const std::wstring& folder, const std::wstring& target) {
    WIN32_FIND_DATAW found;
    const std::wstring pattern = folder + L"\\" + TemporaryPrefix(target) + L"*";
    const HANDLE search = ::FindFirstFileW(pattern.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 &&
            IsTemporaryOf(found.cFileName, target))
            ::DeleteFileW((folder + L"\\" + found.cFileName).c_str());
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
}

// The new contents beside the target, deleted again unless they took the
// target's place.
class TTemporary {
public:
    TTemporary(const std::wstring& folder, const std::wstring& target,
               const std::string& fileName) {
        DWORD error = ERROR_FILE_EXISTS;
        for (int attempt = 0; attempt < TempNameAttempts && error == ERROR_FILE_EXISTS; ++attempt) {
            m_path = folder + L"\\" + TemporaryName(target);
            m_file = THandle(::CreateFileW(m_path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                           FILE_ATTRIBUTE_NORMAL, nullptr));
            error = m_file.IsOpen() ? 0 : ::GetLastError();
        }
        if (error != 0) {
            m_path.clear();
            throw EFCreateError(fileName, FileReason(error));
        }
    }
    TTemporary(const TTemporary&) = delete;
    TTemporary& operator=(const TTemporary&) = delete;
    ~TTemporary() {
        m_file.Close();
        if (!m_path.empty())
            ::DeleteFileW(m_path.c_str());
    }

    HANDLE Handle() const { return m_file.Get(); }
    const std::wstring& Path() const { return m_path; }
    bool Close() { return m_file.Close(); }
    void Published() { m_path.clear(); }

private:
    std::wstring m_path;
    THandle m_file;
};

void CheckFolder(const std::wstring& folder, const std::string& fileName) {
    const DWORD attributes = ::GetFileAttributesW(folder.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = ::GetLastError();
        throw EFCreateError(
            fileName, FileReason(error == ERROR_FILE_NOT_FOUND ? ERROR_PATH_NOT_FOUND : error));
    }
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
        throw EFCreateError(fileName, FileReason(ERROR_DIRECTORY));
}

// Opens the existing target for writing and keeps other writers out while the
// new contents are written: a file we may not write must not be replaced
// either. An unopened handle where there is no file at the name.
THandle OpenOld(const std::wstring& path, const std::string& fileName) {
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = ::GetLastError();
        if (error == ERROR_FILE_NOT_FOUND)
            return THandle();
        throw EFCreateError(fileName, FileReason(error));
    }
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        throw EFCreateError(fileName, NotARegularFile);
    THandle old = OpenWaiting(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, OPEN_EXISTING);
    if (!old.IsOpen()) {
        const DWORD error = ::GetLastError();
        if (error == ERROR_FILE_NOT_FOUND)
            return old;
        throw EFCreateError(fileName, FileReason(error));
    }
    // Devices ("NUL", "COM1") would take the bytes in place.
    if (::GetFileType(old.Get()) != FILE_TYPE_DISK)
        throw EFCreateError(fileName, NotARegularFile);
    return old;
}

} // namespace

void ReplaceFile(const std::string& fileName, std::string_view data) {
    std::wstring full;
    DWORD error = 0;
    if (!FullWidePath(fileName, full, error))
        throw EFCreateError(fileName, FileReason(error));
    const std::size_t slash = full.find_last_of(L'\\');
    if (slash == std::wstring::npos)
        throw EFCreateError(fileName, FileReason(ERROR_INVALID_NAME));
    const std::wstring folder = full.substr(0, slash);
    const std::wstring name = full.substr(slash + 1);
    if (name.empty())
        throw EFCreateError(fileName, NotARegularFile);
    CheckFolder(folder + L"\\", fileName);

    THandle old = OpenOld(full, fileName);
    RemoveStaleTemporaries(folder, name);
    TTemporary temp(folder, name, fileName);
    if (const DWORD failure = WriteAll(temp.Handle(), data))
        throw EWriteError(SystemReason(static_cast<int>(failure)));
    if (!::FlushFileBuffers(temp.Handle()) || !temp.Close())
        throw EWriteError(SystemReason(static_cast<int>(::GetLastError())));

    // Our own handle would keep the old file from being replaced.
    const bool replacing = old.IsOpen();
    old.Close();
    // ReplaceFileW gives the new file the old one's attributes and access
    // rights, and fails rather than lose them; the old file keeps its name
    // on every failure.
    const bool moved =
        replacing ? ::ReplaceFileW(full.c_str(), temp.Path().c_str(), nullptr, 0, nullptr, nullptr)
                  : ::MoveFileExW(temp.Path().c_str(), full.c_str(),
                                  MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    if (!moved)
        throw EFCreateError(fileName, FileReason(::GetLastError()));
    temp.Published();
    RemoveStaleTemporaries(folder, name);
}
