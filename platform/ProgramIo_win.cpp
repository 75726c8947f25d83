#include "ProgramIo.h"

#include "WinFiles.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>

#include <io.h>

#include <shellapi.h>

std::vector<std::string> ProgramArguments(int argc, char** argv) {
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide == nullptr)
        return std::vector<std::string>(argv, argv + argc);
    std::vector<std::string> arguments;
    arguments.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        arguments.push_back(Narrow(wide[i]));
    LocalFree(wide);
    return arguments;
}

std::string ProgramFolder() {
    // Long paths (past MAX_PATH) come back truncated: grow until whole.
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0)
            return {};
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    const auto slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::string()
                                       : Narrow(std::wstring_view(path).substr(0, slash));
}

int LastWriteError(int descriptor) {
    // The C runtime says EINVAL when the reader of a pipe went away, and not
    // always with the system's own error beside it: a write of good bytes to
    // a pipe fails for no other reason.
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(descriptor));
    if (errno == EINVAL && handle != INVALID_HANDLE_VALUE && GetFileType(handle) == FILE_TYPE_PIPE)
        return EPIPE;
    return errno;
}

namespace {

// The console's code pages before the program changed them, 0 where it left
// them alone. Read by the console's control handler on its own thread.
std::atomic<UINT> savedInputCodePage = 0;
std::atomic<UINT> savedOutputCodePage = 0;

bool IsConsole(DWORD standardHandle) {
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(standardHandle), &mode) != 0;
}

void RestoreCodePages() {
    if (const UINT input = savedInputCodePage.exchange(0); input != 0)
        SetConsoleCP(input);
    if (const UINT output = savedOutputCodePage.exchange(0); output != 0)
        SetConsoleOutputCP(output);
}

// The program is ended by the system after this returns FALSE; the code
// pages are the console's again before that.
BOOL WINAPI RestoreOnEnd(DWORD) {
    RestoreCodePages();
    return FALSE;
}

} // namespace

TConsoleUtf8::TConsoleUtf8() {
    const bool input = IsConsole(STD_INPUT_HANDLE);
    const bool output = IsConsole(STD_OUTPUT_HANDLE) || IsConsole(STD_ERROR_HANDLE);
    if (!input && !output)
        return;
    SetConsoleCtrlHandler(RestoreOnEnd, TRUE);
    if (input) {
        const UINT old = GetConsoleCP();
        if (old != CP_UTF8 && SetConsoleCP(CP_UTF8))
            savedInputCodePage = old;
    }
    if (output) {
        const UINT old = GetConsoleOutputCP();
        if (old != CP_UTF8 && SetConsoleOutputCP(CP_UTF8))
            savedOutputCodePage = old;
    }
}

TConsoleUtf8::~TConsoleUtf8() {
    RestoreCodePages();
    SetConsoleCtrlHandler(RestoreOnEnd, FALSE);
}
