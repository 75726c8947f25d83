// Saving on Windows under the faults a user meets there, through the one
// save the window uses: each row fails or succeeds as it should, leaves the
// old file's bytes and no temporary, and a failure names the file as passed
// and gives the system's reason in English.

#include "Files.h"

#include "FileBytes.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <windows.h>
#undef ReplaceFile

namespace {

const std::string OldBytes = "old bytes of the target\r\n";
const std::string NewBytes = "\xEF\xBB\xBF<kml/>\r\n";
// "Площадь.kml" in the program's file-name bytes and as the system names it.
const std::string CyrillicName = "\xD0\x9F\xD0\xBB\xD0\xBE\xD1\x89\xD0\xB0\xD0\xB4\xD1\x8C.kml";
const std::wstring CyrillicWideName = L"\u041F\u043B\u043E\u0449\u0430\u0434\u044C.kml";
// Three folders of this length and the file put the path past MAX_PATH (260).
constexpr std::size_t LongPartLength = 90;

std::wstring WideOf(const std::string& utf8) {
    const int length = ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(),
                                             static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), static_cast<int>(utf8.size()),
                          wide.data(), length);
    return wide;
}

// The form the system takes for a path of any length.
std::wstring LongForm(const std::wstring& path) {
    std::wstring full(32768, L'\0');
    const DWORD length =
        ::GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    full.resize(length);
    return L"\\\\?\\" + full;
}

// The system's English text for an error, as the file errors end it: the
// test's own reading of FormatMessageW, not the code under test's.
std::string EnglishText(DWORD error) {
    wchar_t buffer[512];
    DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_MAX_WIDTH_MASK,
        nullptr, error, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), buffer, 512, nullptr);
    while (length > 0 && (buffer[length - 1] == L' ' || buffer[length - 1] == L'.' ||
                          buffer[length - 1] == L'\r' || buffer[length - 1] == L'\n'))
        --length;
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, buffer, static_cast<int>(length), nullptr, 0,
                                           nullptr, nullptr);
    std::string text(static_cast<std::size_t>(size), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, buffer, static_cast<int>(length), text.data(), size, nullptr,
                          nullptr);
    return text;
}

void WriteWide(const std::wstring& path, const std::string& bytes) {
    const HANDLE file = ::CreateFileW(LongForm(path).c_str(), GENERIC_WRITE, 0, nullptr,
                                      CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << ::GetLastError();
    DWORD written = 0;
    ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    ::CloseHandle(file);
    ASSERT_EQ(written, bytes.size());
}

std::string ReadWide(const std::wstring& path) {
    const HANDLE file = ::CreateFileW(LongForm(path).c_str(), GENERIC_READ, FILE_SHARE_READ,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return "(cannot open: " + std::to_string(::GetLastError()) + ")";
    std::string bytes(65536, '\0');
    DWORD got = 0;
    ::ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr);
    ::CloseHandle(file);
    bytes.resize(got);
    return bytes;
}

// Names in a folder as the system spells them, sorted.
std::vector<std::wstring> WideEntries(const std::wstring& folder) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found;
    const HANDLE search = ::FindFirstFileW((LongForm(folder) + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return names;
    do {
        const std::wstring name = found.cFileName;
        if (name != L"." && name != L"..")
            names.push_back(name);
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
    std::sort(names.begin(), names.end());
    return names;
}

enum class TScene { HeldWithoutSharing, ReadOnly, FolderMissing, LongPath, CyrillicName };

struct TRow {
    const char* name;
    TScene scene;
    // The system's error the save reports; 0 where it succeeds.
    DWORD error;
};

const TRow Rows[] = {
    {"target held open without sharing", TScene::HeldWithoutSharing, ERROR_SHARING_VIOLATION},
    {"read-only target", TScene::ReadOnly, ERROR_ACCESS_DENIED},
    {"target folder missing", TScene::FolderMissing, ERROR_PATH_NOT_FOUND},
    {"path longer than MAX_PATH", TScene::LongPath, 0},
    {"Cyrillic name", TScene::CyrillicName, 0},
};

struct TTarget {
    std::string fileName;    // as the program passes it, UTF-8
    std::wstring wideFolder; // the folder the file lies in, as the system names it
    std::wstring wideName;   // the file's own name, as the system names it
    bool existing = true;
};

TTarget Prepare(TScene scene, const TTempFolder& folder) {
    const std::wstring root = WideOf(folder.Root());
    switch (scene) {
    case TScene::FolderMissing:
        return {folder.Path("missing/area.kml"), root + L"\\missing", L"area.kml", false};
    case TScene::LongPath: {
        std::string fileName = folder.Root();
        std::wstring wideFolder = root;
        for (const char part : {'d', 'e', 'f'}) {
            fileName += "/" + std::string(LongPartLength, part);
            wideFolder += L"\\" + std::wstring(LongPartLength, static_cast<wchar_t>(part));
            EXPECT_TRUE(::CreateDirectoryW(LongForm(wideFolder).c_str(), nullptr));
        }
        return {fileName + "/area.kml", wideFolder, L"area.kml"};
    }
    case TScene::CyrillicName:
        return {folder.Path(CyrillicName), root, CyrillicWideName};
    default:
        return {folder.Path("area.kml"), root, L"area.kml"};
    }
}

TEST(ReplaceFile, WindowsFaultsKeepTheOldBytesAndGiveTheSystemsReason) {
    for (const TRow& row : Rows) {
        SCOPED_TRACE(row.name);
        const TTempFolder folder;
        const TTarget target = Prepare(row.scene, folder);
        ASSERT_GT(target.fileName.size(), 0u);
        const std::wstring widePath = target.wideFolder + L"\\" + target.wideName;
        if (target.existing) {
            WriteWide(widePath, OldBytes);
            WriteWide(target.wideFolder + L"\\neighbour.kml", OldBytes);
        }
        if (row.scene == TScene::ReadOnly) {
            ASSERT_TRUE(::SetFileAttributesW(widePath.c_str(), FILE_ATTRIBUTE_READONLY));
        }
        const std::vector<std::wstring> before = WideEntries(target.wideFolder);
        HANDLE holder = INVALID_HANDLE_VALUE;
        if (row.scene == TScene::HeldWithoutSharing) {
            holder = ::CreateFileW(widePath.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                   OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
            ASSERT_NE(holder, INVALID_HANDLE_VALUE);
        }

        std::string message = "(no exception)";
        try {
            ReplaceFile(target.fileName, NewBytes);
        } catch (const EFCreateError& error) {
            message = error.what();
        }
        if (holder != INVALID_HANDLE_VALUE)
            ::CloseHandle(holder);

        const std::string reason = row.error == ERROR_SHARING_VIOLATION
                                       ? "in use by another program"
                                       : EnglishText(row.error);
        if (row.error != 0) {
            EXPECT_FALSE(reason.empty());
            EXPECT_EQ(message, "Cannot create file " + target.fileName + ": " + reason);
            EXPECT_EQ(WideEntries(target.wideFolder), before) << "a temporary was left";
            if (target.existing) {
                EXPECT_EQ(ReadWide(widePath), OldBytes);
            }
        } else {
            EXPECT_EQ(message, "(no exception)");
            EXPECT_EQ(WideEntries(target.wideFolder), before) << "a temporary was left";
            EXPECT_EQ(ReadWide(widePath), NewBytes);
            EXPECT_EQ(ReadWide(target.wideFolder + L"\\neighbour.kml"), OldBytes);
            EXPECT_EQ(ReadFileStart(target.fileName, 64), NewBytes);
        }
        if (row.scene == TScene::ReadOnly)
            ::SetFileAttributesW(widePath.c_str(), FILE_ATTRIBUTE_NORMAL);
    }
}

} // namespace

// Regression: the next save's clean-up removed a person's file named like a
// temporary, and an earlier version's hidden copy. Only what a save sealed
// goes, so a save leaves both alone.
TEST(ReplaceFile, CleanUpLeavesFilesNamedLikeTemporaries) {
    const TTempFolder folder;
    const std::string file = folder.Path("area.kml");
    WriteFileBytes(file, "old");
    const std::string kept[] = {
        ".area.kml.0123456789abcdef.tmp",
        ".area.kml.0123456789abcdef.bak",
        ".area.kml.0123456789abcdef-0123456789abcdef.tmp",
        "area.kml.bak",
    };
    for (const std::string& name : kept)
        WriteFileBytes(folder.Path(name), "a person's file " + name);

    ReplaceFile(file, "new");

    EXPECT_EQ(ReadFileBytes(file), "new");
    for (const std::string& name : kept) {
        SCOPED_TRACE(name);
        EXPECT_EQ(ReadFileBytes(folder.Path(name)), "a person's file " + name);
    }
}
