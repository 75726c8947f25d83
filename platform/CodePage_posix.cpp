/*
 * Implements the code page conversions on iconv. The public functions check their arguments,
 * convert the whole input into a string of their own and let Deliver copy it out or report its
 * length. The 8-bit code page goes through the shared table, while other code pages use
 * descriptors cached per thread, which are reset before each conversion and flushed after it. Feed
 * runs iconv up to the next bad sequence, and the decode and encode loops then substitute or, when
 * strict, give up. The last two functions supply the table's own data and its UTF-8 decoding.
 */
#include "CodePage.h"

#include "CodePageTable.h"

#include <bit>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstring>
#include <map>
#include <mutex>
#include <new>
#include <vector>

#include <iconv.h>

namespace {

constexpr char16_t ReplacementCharacter = 0xFFFD;
constexpr char DefaultChar = '?';
constexpr int Utf8MaxCharSize = 4;
// A lone character in UTF-7 costs the shift-in, three base64 digits and the shift-out.
constexpr int Utf7MaxCharSize = 5;
const iconv_t NoConverter = reinterpret_cast<iconv_t>(-1);
// The byte order is named because plain "UTF-16" lets iconv add or expect a byte-order mark; code
// here copies units to and from memory directly.
constexpr const char* NativeUtf16Name =
    std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";
constexpr std::size_t IconvFailed = static_cast<std::size_t>(-1);

bool IsAnsiCodePage(unsigned codePage) {
    return codePage == CodePageAnsi || codePage == CodePage1251;
}

// 1252 becomes "CP1252". An unknown number still gets a name, and iconv_open then refuses it.
std::string IconvName(unsigned codePage) {
    switch (codePage) {
    case CodePageAnsi:
        return "CP1251";
    case CodePageUtf7:
        return "UTF-7";
    case CodePageUtf8:
        return "UTF-8";
    default:
        break;
    }
    char digits[16];
    const auto result = std::to_chars(digits, digits + sizeof digits, codePage);
    return "CP" + std::string(digits, result.ptr);
}

// The direction is seen from UTF-16; each code page has a separate descriptor for each.
enum class TDirection { ToUtf16, FromUtf16 };

// iconv descriptors carry conversion state, so each thread keeps its own;
// a code page that cannot be opened is remembered as such.
class TIconvCache {
public:
    TIconvCache() = default;
    // A copy would close the same descriptors a second time.
    TIconvCache(const TIconvCache&) = delete;
    TIconvCache& operator=(const TIconvCache&) = delete;
    ~TIconvCache() {
        for (const TEntry& entry : m_entries)
            if (entry.cd != NoConverter)
                iconv_close(entry.cd);
    }

    // 1251 is folded into 0 so that both numbers share one entry. The result may be NoConverter,
    // which callers must check; the cache keeps ownership of the descriptor.
    iconv_t Get(unsigned codePage, TDirection direction) {
        if (codePage == CodePage1251)
            codePage = CodePageAnsi;
        for (const TEntry& entry : m_entries)
            if (entry.codePage == codePage && entry.direction == direction)
                return entry.cd;
        const std::string name = IconvName(codePage);
        const iconv_t cd = direction == TDirection::ToUtf16
                               ? iconv_open(NativeUtf16Name, name.c_str())
                               : iconv_open(name.c_str(), NativeUtf16Name);
        m_entries.push_back({codePage, direction, cd});
        return cd;
    }

private:
    struct TEntry {
        unsigned codePage;
        TDirection direction;
        iconv_t cd;
    };
    std::vector<TEntry> m_entries;
};

// The cache is destroyed with its thread, which closes the descriptors, so a returned one must not
// be handed to another thread.
iconv_t ThreadConverter(unsigned codePage, TDirection direction) {
    thread_local TIconvCache cache;
    return cache.Get(codePage, direction);
}

// BadInput leaves the input pointer at the offending sequence, so the caller can skip it and go
// on. Failed covers errors that skipping cannot cure.
enum class TFeedResult { Done, BadInput, Failed };

// Runs the converter over the input, growing out as needed; stops in front
// of an invalid or incomplete sequence. A null in flushes the shift state.
TFeedResult Feed(iconv_t cd, char*& in, std::size_t& inLeft, std::string& out, std::size_t& used) {
    for (;;) {
        // out.size() is the room available and used is the part filled. Growing here also gives an
        // empty string its first 16 bytes.
        if (out.size() - used < 16)
            out.resize(out.size() * 2 + 16);
        char* outPtr = out.data() + used;
        std::size_t outLeft = out.size() - used;
        const std::size_t result = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        // Saved at once, because a later library call may change errno.
        const int error = errno;
        // Updated on failure too: iconv has already written what precedes the stopping point and
        // moved in past it, so a retry after E2BIG neither loses nor repeats output.
        used = out.size() - outLeft;
        if (result != IconvFailed)
            return TFeedResult::Done;
        if (error == E2BIG)
            out.resize(out.size() * 2);
        else if (error == EILSEQ || error == EINVAL)
            return TFeedResult::BadInput;
        else
            return TFeedResult::Failed;
    }
}

// With no input, iconv writes whatever returns the target to its initial state, such as the end of
// an open UTF-7 base64 run.
bool Flush(iconv_t cd, std::string& out, std::size_t& used) {
    char* none = nullptr;
    std::size_t noneLeft = 0;
    return Feed(cd, none, noneLeft, out, used) == TFeedResult::Done;
}

// The length of the maximal ill-formed subpart at p, so that one U+FFFD
// stands for it as the Unicode standard recommends ("\xE2\x82" is one).
std::size_t Utf8BadLength(const unsigned char* p, std::size_t left) {
    const unsigned char lead = p[0];
    std::size_t trail = 0;
    // The range allowed for the second byte. Some leads narrow it: 0xE0 and 0xF0 to exclude
    // overlong forms, 0xED to exclude surrogates, 0xF4 to stay within U+10FFFF. A byte that cannot
    // lead keeps trail at 0 and gives length 1.
    unsigned char low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF)
        trail = 1;
    else if (lead == 0xE0)
        trail = 2, low = 0xA0;
    else if (lead == 0xED)
        trail = 2, high = 0x9F;
    else if (lead >= 0xE1 && lead <= 0xEF)
        trail = 2;
    else if (lead == 0xF0)
        trail = 3, low = 0x90;
    else if (lead == 0xF4)
        trail = 3, high = 0x8F;
    else if (lead >= 0xF1 && lead <= 0xF3)
        trail = 3;
    std::size_t length = 1;
    // For E2 82 41 the count stops at 2, as 0x41 is no trail byte. For ED A0 80 it stops at 1,
    // since 0xA0 is above 0x9F.
    while (length <= trail && length < left && p[length] >= low && p[length] <= high) {
        // Only the second byte has a narrowed range; later ones take the full 0x80 to 0xBF.
        low = 0x80;
        high = 0xBF;
        ++length;
    }
    return length;
}

bool DecodeWithIconv(unsigned codePage, bool strict, const char* src, std::size_t n,
                     std::u16string& result) {
    const iconv_t cd = ThreadConverter(codePage, TDirection::ToUtf16);
    if (cd == NoConverter)
        return false;
    // The descriptor is reused, and an earlier conversion that returned early may have left it in
    // a shifted state.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    std::string out(n * sizeof(char16_t) + 16, '\0');
    std::size_t used = 0;
    char* in = const_cast<char*>(src);
    std::size_t inLeft = n;
    while (inLeft > 0) {
        const TFeedResult fed = Feed(cd, in, inLeft, out, used);
        if (fed == TFeedResult::Done)
            break;
        // result is assigned only at the end, so a failed call leaves it as it was.
        if (fed == TFeedResult::Failed || strict)
            return false;
        // Only UTF-8 has a rule for how many bytes one U+FFFD replaces; elsewhere a single byte is
        // dropped and decoding resumes at the next. In UTF-8, "a\xE2\x82z" gives "a", one U+FFFD
        // and "z".
        const std::size_t skip =
            codePage == CodePageUtf8
                ? Utf8BadLength(reinterpret_cast<const unsigned char*>(in), inLeft)
                : 1;
        in += skip;
        inLeft -= skip;
        // Feed may stop with the buffer full, so room for the replacement is checked here.
        if (out.size() - used < sizeof(char16_t))
            out.resize(out.size() * 2);
        std::memcpy(out.data() + used, &ReplacementCharacter, sizeof(char16_t));
        used += sizeof(char16_t);
    }
    if (!Flush(cd, out, used))
        return false;
    // used counts bytes, while result is measured in UTF-16 units.
    result.resize(used / sizeof(char16_t));
    std::memcpy(result.data(), out.data(), result.size() * sizeof(char16_t));
    return true;
}

bool IsHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool IsLowSurrogate(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// Sends a substitute through the converter itself, so that a stateful target
// (UTF-7 inside a base64 run) stays well-formed.
bool FeedSubstitute(iconv_t cd, bool loneSurrogate, std::string& out, std::size_t& used) {
    // U+FFFD is tried first for a lone surrogate. BadInput here means that the target has no such
    // character, and control falls through to "?".
    if (loneSurrogate) {
        char16_t unit = ReplacementCharacter;
        char* in = reinterpret_cast<char*>(&unit);
        std::size_t inLeft = sizeof unit;
        const TFeedResult fed = Feed(cd, in, inLeft, out, used);
        if (fed == TFeedResult::Done)
            return true;
        if (fed == TFeedResult::Failed)
            return false;
    }
    char16_t unit = DefaultChar;
    char* in = reinterpret_cast<char*>(&unit);
    std::size_t inLeft = sizeof unit;
    return Feed(cd, in, inLeft, out, used) == TFeedResult::Done;
}

bool EncodeWithIconv(unsigned codePage, bool strict, const char16_t* src, std::size_t n,
                     std::string& result) {
    const iconv_t cd = ThreadConverter(codePage, TDirection::FromUtf16);
    if (cd == NoConverter)
        return false;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    // Three bytes a unit is enough for UTF-8, where a surrogate pair takes four bytes for two
    // units. Feed enlarges the buffer for targets that need more.
    std::string out(n * 3 + 16, '\0');
    std::size_t used = 0;
    char* in = reinterpret_cast<char*>(const_cast<char16_t*>(src));
    std::size_t inLeft = n * sizeof(char16_t);
    while (inLeft > 0) {
        const TFeedResult fed = Feed(cd, in, inLeft, out, used);
        if (fed == TFeedResult::Done)
            break;
        if (fed == TFeedResult::Failed || strict)
            return false;
        // next stays 0 when unit is the last one, so a high surrogate at the end of the input
        // counts as lone.
        char16_t unit, next = 0;
        std::memcpy(&unit, in, sizeof unit);
        if (inLeft >= 2 * sizeof unit)
            std::memcpy(&next, in + sizeof unit, sizeof next);
        const bool pair = IsHighSurrogate(unit) && IsLowSurrogate(next);
        const bool lone = !pair && (IsHighSurrogate(unit) || IsLowSurrogate(unit));
        // In bytes: 4 for a pair, which gets a single substitute, and 2 for anything else.
        const std::size_t skip = (pair ? 2 : 1) * sizeof unit;
        in += skip;
        inLeft -= skip;
        if (!FeedSubstitute(cd, lone, out, used))
            return false;
    }
    // Without this, text that ends inside a shifted run would lack its closing bytes.
    if (!Flush(cd, out, used))
        return false;
    out.resize(used);
    result = std::move(out);
    return true;
}

// Bytes to UTF-16 for any code page; the 8-bit one goes through its table.
bool ToUtf16(unsigned codePage, bool strict, const char* src, std::size_t n,
             std::u16string& result) {
    if (!IsAnsiCodePage(codePage))
        return DecodeWithIconv(codePage, strict, src, n, result);
    const TAnsiTable& table = AnsiTable();
    if (!table.Complete)
        return false;
    result.resize(n);
    for (std::size_t i = 0; i < n; ++i)
        result[i] = table.ToUtf16[static_cast<unsigned char>(src[i])];
    return true;
}

// The counterpart of ToUtf16, with the same refusal when the table is incomplete. On the 8-bit
// path a strict failure can leave a partial result, which the caller discards.
bool FromUtf16(unsigned codePage, bool strict, const char16_t* src, std::size_t n,
               std::string& result) {
    if (!IsAnsiCodePage(codePage))
        return EncodeWithIconv(codePage, strict, src, n, result);
    const TAnsiTable& table = AnsiTable();
    return table.Complete && UnitsToAnsi(table, std::u16string_view(src, n), strict, result);
}

template <class TUnit>
int Deliver(const std::basic_string<TUnit>& converted, TUnit* dst, int dstCapacity) {
    // The length is returned as an int, so a longer result could not be reported.
    if (converted.size() > static_cast<std::size_t>(INT_MAX))
        return 0;
    const int length = static_cast<int>(converted.size());
    if (dst == nullptr || dstCapacity == 0)
        return length;
    // A short buffer is left untouched instead of receiving a truncated text.
    if (length > dstCapacity)
        return 0;
    // No terminator is added: dst ends in a NUL only if the converted input included one.
    std::memcpy(dst, converted.data(), converted.size() * sizeof(TUnit));
    return length;
}

// Settles the input length in units. With srcLen -1, "ab" gives 3, as the NUL counts; a null
// pointer or a length of 0 gives false.
template <class TUnit> bool TakeLength(const TUnit* src, int srcLen, std::size_t& n) {
    if (src == nullptr)
        return false;
    if (srcLen >= 0) {
        n = static_cast<std::size_t>(srcLen);
    } else {
        n = 1;
        while (src[n - 1] != 0)
            ++n;
    }
    return n > 0;
}

// Largest encoded size of one character, found by encoding every character
// of the Basic Multilingual Plane and one beyond it.
int ProbeMaxCharSize(unsigned codePage) {
    int largest = 1;
    std::string out;
    for (char32_t c = 1; c <= 0x10000; ++c) {
        // Surrogates are not characters by themselves; 0x10000, the last step, is encoded as the
        // pair 0xD800 0xDC00.
        if (c >= 0xD800 && c <= 0xDFFF)
            continue;
        const char16_t beyond[2] = {0xD800, 0xDC00};
        const char16_t single = static_cast<char16_t>(c);
        const bool ok = c == 0x10000 ? EncodeWithIconv(codePage, true, beyond, 2, out)
                                     : EncodeWithIconv(codePage, true, &single, 1, out);
        if (ok && static_cast<int>(out.size()) > largest)
            largest = static_cast<int>(out.size());
    }
    return largest;
}

int CachedMaxCharSize(unsigned codePage) {
    static std::mutex guard;
    static std::map<unsigned, int> sizes;
    // Held during the probe as well, so a second thread asking for the same code page waits for
    // the answer and does not repeat some 63,000 conversions.
    std::lock_guard<std::mutex> lock(guard);
    const auto found = sizes.find(codePage);
    if (found != sizes.end())
        return found->second;
    const int size = ProbeMaxCharSize(codePage);
    sizes.emplace(codePage, size);
    return size;
}

} // namespace

int CodePageToUtf16(unsigned codePage, unsigned flags, const char* src, int srcLen, char16_t* dst,
                    int dstCapacity) {
    std::size_t n = 0;
    // Checked before any conversion: flag bits other than the strict one, a negative capacity and
    // missing or empty input all give 0.
    if ((flags & ~ConvertFailOnInvalid) != 0 || dstCapacity < 0 || !TakeLength(src, srcLen, n))
        return 0;
    try {
        std::u16string converted;
        if (!ToUtf16(codePage, (flags & ConvertFailOnInvalid) != 0, src, n, converted))
            return 0;
        // The conversion has run in full even when only the length is wanted, so asking for the
        // size first and then converting does the work twice.
        return Deliver(converted, dst, dstCapacity);
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

int Utf16ToCodePage(unsigned codePage, unsigned flags, const char16_t* src, int srcLen, char* dst,
                    int dstCapacity) {
    std::size_t n = 0;
    // srcLen counts UTF-16 units here, not bytes, while the returned length is in bytes.
    if ((flags & ~ConvertFailOnInvalid) != 0 || dstCapacity < 0 || !TakeLength(src, srcLen, n))
        return 0;
    try {
        std::string converted;
        if (!FromUtf16(codePage, (flags & ConvertFailOnInvalid) != 0, src, n, converted))
            return 0;
        return Deliver(converted, dst, dstCapacity);
    } catch (const std::bad_alloc&) {
        // Running out of memory looks the same to the caller as any other failure.
        return 0;
    }
}

// maxCharSize is written only on success; on false it keeps the caller's value.
bool CodePageMaxCharSize(unsigned codePage, int& maxCharSize) {
    try {
        if (IsAnsiCodePage(codePage)) {
            if (!AnsiTable().Complete)
                return false;
            maxCharSize = 1;
            return true;
        }
        // Both directions must open: a code page that iconv can only read or only write is
        // reported as not convertible.
        if (ThreadConverter(codePage, TDirection::ToUtf16) == NoConverter ||
            ThreadConverter(codePage, TDirection::FromUtf16) == NoConverter)
            return false;
        if (codePage == CodePageUtf8)
            maxCharSize = Utf8MaxCharSize;
        else if (codePage == CodePageUtf7)
            maxCharSize = Utf7MaxCharSize;
        else
            maxCharSize = CachedMaxCharSize(codePage);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool SystemAnsiUnits(std::array<char16_t, 256>& units) {
    const iconv_t cd = iconv_open(NativeUtf16Name, "CP1251");
    if (cd == NoConverter)
        return false;
    // Bytes are decoded one at a time, so one that is undefined does not stop the rest.
    for (unsigned byte = 0; byte < 256; ++byte) {
        char in = static_cast<char>(byte);
        char16_t unit = 0;
        char* inPtr = &in;
        char* outPtr = reinterpret_cast<char*>(&unit);
        std::size_t inLeft = 1, outLeft = sizeof unit;
        // Clears anything the previous byte left behind, including after a failure.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        // outLeft is 0 only if a whole unit was written. Otherwise the entry keeps its preset
        // value, which for 0x98 is U+0098.
        if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != IconvFailed && outLeft == 0)
            units[byte] = unit;
    }
    iconv_close(cd);
    return true;
}

// Not strict, so ill-formed input is replaced and does not cause a false result; that is left for
// a converter that cannot be opened or breaks down.
bool SystemUtf8ToUtf16(std::string_view utf8, std::u16string& units) {
    return DecodeWithIconv(CodePageUtf8, false, utf8.data(), utf8.size(), units);
}
