/*
 * Checks the overloads that take a start position and a count: which argument is refused first,
 * with what exact message, and where the limits lie. Positions in a text count from 1, positions
 * in a byte array from 0. Most cases are table rows whose call runs through MessageOf, and the
 * text "(no exception)" marks a call that must be accepted. Many rows carry a second, later fault
 * as well, so reordering the checks in the encodings changes the reported message and fails the
 * row.
 */
#include "Encodings.h"

#include "ThrownMessage.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

struct TCheckRow {
    const char* name;
    std::function<void()> call;
    const char* message;
};

void ExpectMessages(const std::vector<TCheckRow>& rows) {
    for (const TCheckRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(MessageOf<EEncodingError>(row.call), row.message);
    }
}

// Static, so the captureless lambdas in the tables can reach one shared object; the same goes for
// Utf8 below.
const TEncoding& Ansi() {
    static const TMBCSEncoding encoding;
    return encoding;
}

const TEncoding& Utf8() {
    static const TUTF8Encoding encoding;
    return encoding;
}

// The index has only a lower limit of its own; an index too far right shows up as a bad count. For
// "abc" the room is 3 - index + 1: index 2 leaves 2, index 4 leaves 0 and still allows an empty
// run, and index 5 leaves -1, so even a count of 0 is refused.
TEST(CountBytes, ChecksIndexThenCount) {
    ExpectMessages({
        {"index 0", [] { Ansi().CountBytes("abc", 0, 1); }, "Character index out of bounds (0)"},
        {"index before count", [] { Ansi().CountBytes("abc", -5, -1); },
         "Character index out of bounds (-5)"},
        {"negative count", [] { Ansi().CountBytes("abc", 1, -1); }, "Invalid count (-1)"},
        {"count past the end", [] { Ansi().CountBytes("abc", 2, 3); }, "Invalid count (3)"},
        {"index past the end", [] { Ansi().CountBytes("abc", 5, 0); }, "Invalid count (0)"},
        {"empty run at the end", [] { Ansi().CountBytes("abc", 4, 0); }, "(no exception)"},
    });
    // The run starts at the second character, and 0xE0 and 0xB0 take two bytes each.
    EXPECT_EQ(Utf8().CountBytes("a\xE0\xB0", 2, 2), 4);
}

// The order is empty destination, character index, count, destination index, then room for the
// encoded bytes.
TEST(EncodeChars, ChecksInTheGivenOrder) {
    ExpectMessages({
        {"empty destination before all else",
         [] {
             // The empty array is reported ahead of the bad index 0 and the bad destination index
             // -1. With a count of 0, as in the last row, it is accepted.
             TBytes none;
             Ansi().EncodeChars("abc", 0, 1, none, -1);
         },
         "Invalid source array"},
        {"char index",
         [] {
             TBytes bytes(3);
             Ansi().EncodeChars("abc", 0, -1, bytes, -1);
         },
         "Character index out of bounds (0)"},
        {"negative count",
         [] {
             TBytes bytes(3);
             Ansi().EncodeChars("abc", 1, -2, bytes, -1);
         },
         "Invalid count (-2)"},
        {"count past the end",
         [] {
             TBytes bytes(3);
             Ansi().EncodeChars("abc", 1, 4, bytes, -1);
         },
         "Invalid count (4)"},
        {"negative destination index",
         [] {
             TBytes bytes(3);
             Ansi().EncodeChars("abc", 1, 1, bytes, -1);
         },
         "Invalid destination index (-1)"},
        {"destination index past the end",
         [] {
             // The destination index is checked even when nothing is to be written. The array's
             // size, here 3, is the largest one allowed.
             TBytes bytes(3);
             Ansi().EncodeChars("abc", 1, 0, bytes, 4);
         },
         "Invalid destination index (4)"},
        {"too little room",
         [] {
             // Three bytes are needed, but from index 1 only two are left.
             TBytes bytes(3);
             Ansi().EncodeChars("abc", 1, 3, bytes, 1);
         },
         "Invalid destination array"},
        {"too little room for utf8",
         [] {
             // One character is not one byte here: 0xE0 becomes D0 B0, so room is measured in
             // encoded bytes.
             TBytes bytes(1);
             Utf8().EncodeChars("\xE0", 1, 1, bytes, 0);
         },
         "Invalid destination array"},
        {"nothing into an empty array",
         [] {
             TBytes none;
             Ansi().EncodeChars("abc", 1, 0, none, 0);
         },
         "(no exception)"},
    });
}

TEST(EncodeChars, EmptyRunAtTheEndWritesNothing) {
    TBytes bytes = {7, 7, 7};
    EXPECT_EQ(Utf8().EncodeChars("abc", 1, 0, bytes, 3), 0);
    EXPECT_EQ(bytes, (TBytes{7, 7, 7}));
    // Only the second character is encoded, and its two bytes go to positions 1 and 2; the byte
    // before them stays.
    EXPECT_EQ(Utf8().EncodeChars("x\xE0y", 2, 1, bytes, 1), 2);
    EXPECT_EQ(bytes, (TBytes{7, 0xD0, 0xB0}));
}

// An empty array is refused before the start and count are looked at, unless the count is 0.
// Otherwise the count may not exceed size - start: from 1 in three bytes that is 2, so 3 fails,
// while start 3 with count 0 passes.
TEST(CountChars, ChecksInTheGivenOrder) {
    ExpectMessages({
        {"empty source", [] { Ansi().CountChars(TBytes{}, -1, -1); }, "Invalid source array"},
        {"start index",
         [] {
             Ansi().CountChars(TBytes{1, 2, 3}, -1, -1);
         },
         "Start index out of bounds (-1)"},
        {"negative count",
         [] {
             Ansi().CountChars(TBytes{1, 2, 3}, 0, -1);
         },
         "Invalid count (-1)"},
        {"count past the end",
         [] {
             Ansi().CountChars(TBytes{1, 2, 3}, 1, 3);
         },
         "Invalid count (3)"},
        {"empty run at the end",
         [] {
             Ansi().CountChars(TBytes{1, 2, 3}, 3, 0);
         },
         "(no exception)"},
        {"nothing from nothing", [] { Ansi().CountChars(TBytes{}, 0, 0); }, "(no exception)"},
    });
}

TEST(DecodeBytes, ChecksInTheGivenOrder) {
    ExpectMessages({
        {"empty source", [] { Utf8().DecodeBytes(TBytes{}, 5, 1); }, "Invalid source array"},
        {"start index",
         [] {
             Utf8().DecodeBytes(TBytes{1, 2, 3}, -2, 1);
         },
         "Start index out of bounds (-2)"},
        {"negative count",
         [] {
             Utf8().DecodeBytes(TBytes{1, 2, 3}, 0, -3);
         },
         "Invalid count (-3)"},
        {"count past the end",
         [] {
             // DecodeString is held to the same limits: from start 2 only one byte is left.
             Utf8().DecodeString(TBytes{1, 2, 3}, 2, 2);
         },
         "Invalid count (2)"},
    });
    EXPECT_EQ(Utf8().DecodeString(TBytes{'a', 0xD0, 0xB0}, 1, 2), "\xE0");
    EXPECT_EQ(Utf8().DecodeString(TBytes{'a'}, 1, 0), "");
}

// Stands for a conversion the platform refuses: a non-empty text that counts 0 bytes.
class TRefusingEncoding : public TUTF8Encoding {
public:
    using TUTF8Encoding::CountBytes;
    // This override would hide the base class's other CountBytes overloads, so the using
    // declaration above brings them back.
    int CountBytes(const char*, int) const override { return 0; }
};

// EncodeString relies on the virtual CountBytes. A count of 0 is an error only for a non-empty
// text; an empty one gives an empty array.
TEST(EncodeString, RefusedConversionIsAnInvalidSourceArray) {
    const TRefusingEncoding refusing;
    EXPECT_EQ(MessageOf<EEncodingError>([&] { refusing.EncodeString("a"); }),
              "Invalid source array");
    EXPECT_TRUE(refusing.EncodeString("").empty());
}

TEST(EEncodingError, FormatsTheNumberInDecimal) {
    // The lowest int is written as a subtraction because 2147483648 does not fit in a 32-bit int,
    // so its negation would have a wider type.
    EXPECT_STREQ(EEncodingError(EEncodingError::InvalidCount, -2147483647 - 1).what(),
                 "Invalid count (-2147483648)");
    EXPECT_STREQ(EEncodingError(EEncodingError::StartIndexOutOfBounds, 2147483647).what(),
                 "Start index out of bounds (2147483647)");
}

} // namespace
