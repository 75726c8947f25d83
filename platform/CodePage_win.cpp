#include "CodePage.h"

#include "CodePageTable.h"

#include <climits>
#include <new>
#include <string>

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

bool IsHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool IsLowSurrogate(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

constexpr char16_t ReplacementCharacter = 0xFFFD;
// A noncharacter that no 8-bit code page holds: it stands for a whole
// surrogate pair, which the system would count as two characters.
constexpr char16_t NoByteCharacter = 0xFFFF;

bool IsSingleByteCodePage(unsigned codePage) {
    CPINFO info;
    return ::GetCPInfo(codePage, &info) && info.MaxCharSize == 1;
}

enum class TRewrite { Unchanged, Rewritten, Refused };

// Where the system's encoder would break a promise of CodePage.h, the text is
// rewritten first: an 8-bit code page makes two "?" of a surrogate pair, and
// UTF-7 carries a lone surrogate as it is, which no reader can decode.
TRewrite RewriteSurrogates(unsigned codePage, bool strict, std::u16string_view units,
                           std::u16string& rewritten) {
    const bool utf7 = codePage == CodePageUtf7;
    if (!utf7 && (codePage == CodePageUtf8 || !IsSingleByteCodePage(codePage)))
        return TRewrite::Unchanged;
    bool changed = false;
    rewritten.clear();
    rewritten.reserve(units.size());
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char16_t unit = units[i];
        const bool pair =
            IsHighSurrogate(unit) && i + 1 < units.size() && IsLowSurrogate(units[i + 1]);
        if (pair && !utf7) {
            rewritten.push_back(NoByteCharacter);
            ++i;
            changed = true;
        } else if (pair) {
            rewritten.push_back(unit);
            rewritten.push_back(units[++i]);
        } else if (utf7 && (IsHighSurrogate(unit) || IsLowSurrogate(unit))) {
            if (strict)
                return TRewrite::Refused;
            rewritten.push_back(ReplacementCharacter);
            changed = true;
        } else {
            rewritten.push_back(unit);
        }
    }
    return changed ? TRewrite::Rewritten : TRewrite::Unchanged;
}

} // namespace

int CodePageToUtf16(unsigned codePage, unsigned flags, const char* src, int srcLen, char16_t* dst,
                    int dstCapacity) {
    if (!ValidArguments(flags, src, srcLen, dstCapacity))
        return 0;
    // Any negative length means "up to the NUL", as the system takes -1.
    if (srcLen < 0)
        srcLen = -1;
    if (dstCapacity == 0)
        return Decode(codePage, flags, src, srcLen, nullptr, 0);
    // Asked first how much room the text takes: some versions of the system
    // write half of a surrogate pair into the last unit instead of failing.
    const int needed = Decode(codePage, flags, src, srcLen, nullptr, 0);
    if (needed > dstCapacity) {
        ::SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    return needed == 0 ? 0 : Decode(codePage, flags, src, srcLen, dst, dstCapacity);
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
    std::u16string rewritten;
    try {
        const std::u16string_view units =
            srcLen < 0 ? std::u16string_view(src, std::char_traits<char16_t>::length(src) + 1)
                       : std::u16string_view(src, static_cast<std::size_t>(srcLen));
        switch (RewriteSurrogates(codePage, strict, units, rewritten)) {
        case TRewrite::Refused:
            ::SetLastError(ERROR_NO_UNICODE_TRANSLATION);
            return 0;
        case TRewrite::Rewritten:
            src = rewritten.data();
            srcLen = static_cast<int>(rewritten.size());
            break;
        case TRewrite::Unchanged:
            break;
        }
    } catch (const std::bad_alloc&) {
        ::SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return 0;
    }
    const LPCWSTR wide = reinterpret_cast<LPCWSTR>(src);
    const auto convert = [&](char* out, int capacity) {
        if (IsUtfCodePage(codePage)) {
            // UTF-8 alone knows a strict mode; UTF-7 holds every character.
            const DWORD systemFlags = strict && codePage == CodePageUtf8 ? WC_ERR_INVALID_CHARS : 0;
            return ::WideCharToMultiByte(codePage, systemFlags, wide, srcLen, out, capacity,
                                         nullptr, nullptr);
        }
        // No best fit: a character the code page cannot hold becomes "?", never a
        // look-alike that would read as something else.
        BOOL usedDefault = FALSE;
        const int length = ::WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, wide, srcLen, out,
                                                 capacity, "?", strict ? &usedDefault : nullptr);
        if (length == 0 && !strict && ::GetLastError() == ERROR_INVALID_FLAGS)
            // The stateful code pages (ISO-2022 and the like) take no flags and no
            // substitute of ours; they can tell no strict caller what they replaced.
            return ::WideCharToMultiByte(codePage, 0, wide, srcLen, out, capacity, nullptr,
                                         nullptr);
        return strict && usedDefault ? 0 : length;
    };
    if (dst == nullptr)
        return convert(nullptr, 0);
    // Asked first how much room the text takes: the system fills a buffer that
    // is too small as far as it goes before it fails.
    const int needed = convert(nullptr, 0);
    if (needed > dstCapacity) {
        ::SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    return needed == 0 ? 0 : convert(dst, dstCapacity);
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
