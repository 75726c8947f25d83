#include "CodePage.h"

#include "CodePageTable.h"

#include <climits>
#include <new>

#include <windows.h>

// Code page 0 is the system's ANSI code page, which Windows spells the same
// way, so every number goes to the system as it is.

namespace {

bool IsUtfCodePage(unsigned codePage) {
    return codePage == CodePageUtf7 || codePage == CodePageUtf8;
}

bool ValidArguments(unsigned flags, const void* src, int srcLen, int dstCapacity) {
    return (flags & ~ConvertFailOnInvalid) == 0 && src != nullptr && srcLen != 0 &&
           dstCapacity >= 0;
}

// The system refuses MB_ERR_INVALID_CHARS on UTF-7, so UTF-7 is decoded the
// lenient way in both modes.
int Decode(unsigned codePage, unsigned flags, const char* src, int srcLen, char16_t* dst,
           int dstCapacity) {
    DWORD systemFlags = 0;
    if ((flags & ConvertFailOnInvalid) != 0 && codePage != CodePageUtf7)
        systemFlags = MB_ERR_INVALID_CHARS;
    return ::MultiByteToWideChar(codePage, systemFlags, src, srcLen, reinterpret_cast<LPWSTR>(dst),
                                 dst == nullptr ? 0 : dstCapacity);
}

} // namespace

int CodePageToUtf16(unsigned codePage, unsigned flags, const char* src, int srcLen, char16_t* dst,
                    int dstCapacity) {
    if (!ValidArguments(flags, src, srcLen, dstCapacity))
        return 0;
    // Any negative length means "up to the NUL", as the system takes -1.
    return Decode(codePage, flags, src, srcLen < 0 ? -1 : srcLen, dstCapacity == 0 ? nullptr : dst,
                  dstCapacity);
}

int Utf16ToCodePage(unsigned codePage, unsigned flags, const char16_t* src, int srcLen, char* dst,
                    int dstCapacity) {
    if (!ValidArguments(flags, src, srcLen, dstCapacity))
        return 0;
    if (dstCapacity == 0)
        dst = nullptr;
    if (srcLen < 0)
        srcLen = -1;
    const bool strict = (flags & ConvertFailOnInvalid) != 0;
    const LPCWSTR wide = reinterpret_cast<LPCWSTR>(src);
    if (IsUtfCodePage(codePage)) {
        // UTF-8 alone knows a strict mode; UTF-7 holds every character.
        const DWORD systemFlags = strict && codePage == CodePageUtf8 ? WC_ERR_INVALID_CHARS : 0;
        return ::WideCharToMultiByte(codePage, systemFlags, wide, srcLen, dst,
                                     dst == nullptr ? 0 : dstCapacity, nullptr, nullptr);
    }
    // No best fit: a character the code page cannot hold becomes "?", never a
    // look-alike that would read as something else.
    BOOL usedDefault = FALSE;
    const int length = ::WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, wide, srcLen, dst,
                                             dst == nullptr ? 0 : dstCapacity, "?",
                                             strict ? &usedDefault : nullptr);
    if (length == 0 && !strict && ::GetLastError() == ERROR_INVALID_FLAGS)
        // The stateful code pages (ISO-2022 and the like) take no flags and no
        // substitute of ours; they can tell no strict caller what they replaced.
        return ::WideCharToMultiByte(codePage, 0, wide, srcLen, dst,
                                     dst == nullptr ? 0 : dstCapacity, nullptr, nullptr);
    return strict && usedDefault ? 0 : length;
}

bool CodePageMaxCharSize(unsigned codePage, int& maxCharSize) {
    CPINFO info;
    if (!::GetCPInfo(codePage, &info))
        return false;
    maxCharSize = static_cast<int>(info.MaxCharSize);
    return true;
}

bool SystemAnsiUnits(std::array<char16_t, 256>& units) {
    CPINFO info;
    if (!::GetCPInfo(CP_ACP, &info) || info.MaxCharSize != 1)
        return false;
    for (unsigned byte = 0; byte < 256; ++byte) {
        const char in = static_cast<char>(byte);
        wchar_t unit = 0;
        if (::MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, &in, 1, &unit, 1) == 1)
            units[byte] = static_cast<char16_t>(unit);
    }
    return true;
}

bool SystemUtf8ToUtf16(std::string_view utf8, std::u16string& units) {
    if (utf8.size() > static_cast<std::size_t>(INT_MAX))
        return false;
    const int size = static_cast<int>(utf8.size());
    const int length = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
    if (length <= 0)
        return false;
    units.resize(static_cast<std::size_t>(length));
    return ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size,
                                 reinterpret_cast<LPWSTR>(units.data()), length) == length;
}
