/*
 * Pins how ExtractToken cuts a text at a one-character separator and returns the piece with a
 * given number, counted from 1. Separators are not merged, so two in a row enclose an empty piece,
 * and a number past the last piece gives the empty text, not an error.
 */
#include "TGeoMath.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The index is an int for readable rows and is narrowed to 8 bits at the call, so it must stay
// within 0 to 255.
struct TTokenCase {
    std::string text;
    int index;
    std::string token;
};

TEST(ExtractToken, CutsAtEverySeparator) {
    const std::vector<TTokenCase> cases = {
        {"N55|45|20.50|", 1, "N55"},
        {"N55|45|20.50|", 2, "45"},
        {"N55|45|20.50|", 3, "20.50"},
        {"N55|45|20.50|", 4, ""},
        {"N55|45|20.50|", 5, ""},
        {"55", 1, "55"},
        {"55", 2, ""},
        {"|45", 1, ""},
        {"|45", 2, "45"},
        {"a||b", 2, ""},
        {"a||b", 3, "b"},
        {"|", 1, ""},
        {"|", 2, ""},
        {"|", 3, ""},
        {"a|b", 255, ""},
    };
    for (const TTokenCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text << " #" << c.index);
        EXPECT_EQ(ExtractToken(c.text, '|', static_cast<std::uint8_t>(c.index)), c.token);
    }
}

TEST(ExtractToken, IndexZeroAndTheEmptyTextGiveTheEmptyText) {
    for (const std::string text : {"", "N55|45", "|", "abc"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(ExtractToken(text, '|', 0), "");
    }
    // An 8-bit counter would wrap from 255 to 0 and never end the loop.
    for (int index = 0; index <= 255; ++index)
        EXPECT_EQ(ExtractToken("", '|', static_cast<std::uint8_t>(index)), "");
}

TEST(ExtractToken, CutsAtTheDegreeMark) {
    // The literal is split because a hex escape takes every hex digit after it and would swallow
    // the "45".
    const std::string text = "N55\xB0"
                             "45'20.50\"";
    EXPECT_EQ(ExtractToken(text, '\xB0', 1), "N55");
    EXPECT_EQ(ExtractToken(text, '\xB0', 2), "45'20.50\"");
    EXPECT_EQ(ExtractToken(ExtractToken(text, '\xB0', 2), '\'', 1), "45");
}

// The index has 8 bits, but the lengths of the text and its pieces must not be bound by that.
TEST(ExtractToken, CutsTextsLongerThan255Characters) {
    const std::string text = std::string(300, 'x') + "|tail|" + std::string(300, 'y');
    EXPECT_EQ(ExtractToken(text, '|', 1), std::string(300, 'x'));
    EXPECT_EQ(ExtractToken(text, '|', 2), "tail");
    EXPECT_EQ(ExtractToken(text, '|', 3), std::string(300, 'y'));
    EXPECT_EQ(ExtractToken(text, '|', 4), "");
}

} // namespace
