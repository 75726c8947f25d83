/*
 * Supplies the checked, index-based layer over the raw operations of each encoding, along with
 * detection by mark and the shared instances. The public forms validate their indices, turn them
 * into pointers and call the virtual methods; those that allocate a result count first and convert
 * second. The shared instances sit in four atomic slots filled on demand, and one static object
 * deletes them at program end.
 */
#include "Encodings.h"

#include "CodePage.h"

#include <atomic>
#include <charconv>
#include <climits>
#include <memory>

namespace {

// Texts and arrays beyond the 32-bit counts cannot be handed to the slots.
int Length32(std::size_t size) {
    if (size > static_cast<std::size_t>(INT_MAX))
        throw EEncodingError(EEncodingError::InvalidSourceArray);
    return static_cast<int>(size);
}

// An index just past the end is accepted with a count of 0. In "ab", index 2 allows one character
// (2 - 2 + 1), while index 4 gives -1 and so refuses even a count of 0. The sum is done in 64
// bits, so large values cannot overflow.
void CheckCharRange(std::string_view s, int charIndex, int charCount) {
    if (charIndex < 1)
        throw EEncodingError(EEncodingError::CharIndexOutOfBounds, charIndex);
    if (charCount < 0)
        throw EEncodingError(EEncodingError::InvalidCount, charCount);
    if (charCount > static_cast<std::int64_t>(s.size()) - charIndex + 1)
        throw EEncodingError(EEncodingError::InvalidCount, charCount);
}

void CheckByteSource(const TBytes& bytes, int byteIndex, int byteCount) {
    // An empty array with a count of 0 is valid and passes when the index is 0 too.
    if (bytes.empty() && byteCount != 0)
        throw EEncodingError(EEncodingError::InvalidSourceArray);
    if (byteIndex < 0)
        throw EEncodingError(EEncodingError::StartIndexOutOfBounds, byteIndex);
    if (byteCount < 0)
        throw EEncodingError(EEncodingError::InvalidCount, byteCount);
    // With an index beyond the end the right side is negative, so a count of 0 also fails.
    if (byteCount > static_cast<std::int64_t>(bytes.size()) - byteIndex)
        throw EEncodingError(EEncodingError::InvalidCount, byteCount);
}

// The slots are initialised at compile time, so they can be used even while static objects
// elsewhere are being constructed.
std::atomic<TEncoding*> g_systemEncoding{nullptr};
std::atomic<TEncoding*> g_utf8Encoding{nullptr};
std::atomic<TEncoding*> g_utf16LeEncoding{nullptr};
std::atomic<TEncoding*> g_utf16BeEncoding{nullptr};

// A thread that loses the race to fill the slot discards its own instance and
// returns the winner's, so every caller sees one object. A construction that
// throws leaves the slot empty.
template <class TMake> TEncoding* SharedInstance(std::atomic<TEncoding*>& slot, TMake make) {
    // The acquire pairs with the release of the exchange below, so a thread that sees the pointer
    // also sees the finished object.
    if (TEncoding* current = slot.load(std::memory_order_acquire))
        return current;
    std::unique_ptr<TEncoding> created = make();
    TEncoding* expected = nullptr;
    // Ownership passes to the slot only if the exchange succeeds; otherwise the unique_ptr deletes
    // this instance on return.
    if (slot.compare_exchange_strong(expected, created.get(), std::memory_order_acq_rel,
                                     std::memory_order_acquire))
        return created.release();
    // A failed exchange has stored the winner's pointer in expected.
    return expected;
}

// Emptying each slot as it is deleted keeps a stale pointer from being handed out later. Pointers
// obtained earlier are no longer valid after this runs.
struct TSharedEncodingsRelease {
    ~TSharedEncodingsRelease() {
        for (std::atomic<TEncoding*>* slot :
             {&g_systemEncoding, &g_utf8Encoding, &g_utf16LeEncoding, &g_utf16BeEncoding})
            delete slot->exchange(nullptr, std::memory_order_acq_rel);
    }
};
TSharedEncodingsRelease g_sharedEncodingsRelease;

} // namespace

EEncodingError::EEncodingError(std::string_view pattern, int value)
    : EAppError([&] {
          // Sixteen characters are enough, as the longest 32-bit value, -2147483648, takes 11.
          char digits[16];
          const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
          std::string message(pattern);
          // The pattern must contain "%d": without it the position is npos and replace throws
          // std::out_of_range.
          message.replace(message.find("%d"), 2, digits, static_cast<std::size_t>(end - digits));
          return message;
      }()) {}

int TEncoding::CountBytes(std::string_view s) const {
    return CountBytes(s.data(), Length32(s.size()));
}

int TEncoding::CountBytes(std::string_view s, int charIndex, int charCount) const {
    CheckCharRange(s, charIndex, charCount);
    return CountBytes(s.data() + (charIndex - 1), charCount);
}

// The array is sized by CountBytes, so the checked EncodeChars finds just enough room. Empty text
// gives an empty array, which the checks accept for a count of 0.
TBytes TEncoding::EncodeString(std::string_view s) const {
    const int count = CountBytes(s);
    TBytes bytes(static_cast<std::size_t>(count > 0 ? count : 0));
    EncodeChars(s, 1, Length32(s.size()), bytes, 0);
    return bytes;
}

int TEncoding::EncodeChars(std::string_view s, int charIndex, int charCount, TBytes& bytes,
                           int byteIndex) const {
    if (bytes.empty() && charCount != 0)
        throw EEncodingError(EEncodingError::InvalidSourceArray);
    CheckCharRange(s, charIndex, charCount);
    const std::int64_t byteLength = static_cast<std::int64_t>(bytes.size());
    // An index equal to the array's length is allowed, but leaves room only for an encoding that
    // produces no bytes.
    if (byteIndex < 0 || byteIndex > byteLength)
        throw EEncodingError(EEncodingError::InvalidDestinationIndex, byteIndex);
    // Measuring before converting means that a destination too small is refused without being
    // changed.
    if (CountBytes(s, charIndex, charCount) > byteLength - byteIndex)
        throw EEncodingError(EEncodingError::InvalidDestinationArray);
    // Text indices start at 1, hence the subtraction. The capacity passed on is what remains after
    // byteIndex, not the whole array.
    return EncodeChars(s.data() + (charIndex - 1), charCount, bytes.data() + byteIndex,
                       Length32(bytes.size()) - byteIndex);
}

int TEncoding::CountChars(const TBytes& bytes, int byteIndex, int byteCount) const {
    CheckByteSource(bytes, byteIndex, byteCount);
    return CountChars(bytes.data() + byteIndex, byteCount);
}

TCharArray TEncoding::DecodeBytes(TBytes& bytes, int byteIndex, int byteCount) const {
    CheckByteSource(bytes, byteIndex, byteCount);
    // The count has to come before the conversion, which may rearrange the bytes it reads.
    const int count = CountChars(bytes, byteIndex, byteCount);
    TCharArray chars(static_cast<std::size_t>(count > 0 ? count : 0));
    DecodeBytes(bytes.data() + byteIndex, byteCount, chars.data(), count);
    return chars;
}

TCharArray TEncoding::DecodeBytes(const TBytes& bytes, int byteIndex, int byteCount) const {
    // The whole array is copied, not just the range, so byteIndex keeps its meaning.
    TBytes copy(bytes);
    return DecodeBytes(copy, byteIndex, byteCount);
}

std::string TEncoding::DecodeString(TBytes& bytes, int byteIndex, int byteCount) const {
    const TCharArray chars = DecodeBytes(bytes, byteIndex, byteCount);
    // The length comes from the array, so zero characters inside the text are kept.
    return std::string(chars.begin(), chars.end());
}

std::string TEncoding::DecodeString(const TBytes& bytes, int byteIndex, int byteCount) const {
    const TCharArray chars = DecodeBytes(bytes, byteIndex, byteCount);
    return std::string(chars.begin(), chars.end());
}

int TEncoding::DetectEncoding(const TBytes& buffer, TEncoding*& encoding) {
    // A caller that wants detection must pass a null pointer. A given encoding whose mark is
    // absent stays selected, with length 0.
    if (encoding != nullptr) {
        const TBytes mark = encoding->ByteOrderMark();
        return StartsWithBytes(buffer, mark) ? Length32(mark.size()) : 0;
    }
    // Holding functions, not instances, means an encoding is created only when its turn comes: a
    // buffer starting with FF FE creates just the little-endian one.
    for (TEncoding* (*candidate)() : {&Utf16LeEncoding, &Utf16BeEncoding, &Utf8Encoding}) {
        TEncoding* tried = candidate();
        const TBytes mark = tried->ByteOrderMark();
        if (StartsWithBytes(buffer, mark)) {
            encoding = tried;
            return Length32(mark.size());
        }
    }
    encoding = SystemEncoding();
    return 0;
}

TEncoding* TEncoding::SystemEncoding() {
    // The shared system encoding is a plain byte copy, so text passes through it unchanged in both
    // directions.
    return SharedInstance(g_systemEncoding,
                          [] { return std::make_unique<TMBCSEncoding>(CodePageAnsi, 0, 0); });
}

TEncoding* TEncoding::Utf8Encoding() {
    return SharedInstance(g_utf8Encoding, [] { return std::make_unique<TUTF8Encoding>(); });
}

TEncoding* TEncoding::Utf16LeEncoding() {
    return SharedInstance(g_utf16LeEncoding, [] { return std::make_unique<TUnicodeEncoding>(); });
}

TEncoding* TEncoding::Utf16BeEncoding() {
    return SharedInstance(g_utf16BeEncoding,
                          [] { return std::make_unique<TBigEndianUnicodeEncoding>(); });
}
