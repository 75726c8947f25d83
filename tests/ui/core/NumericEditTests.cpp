/*
 * Pins three rules of a numeric field on plain values, without a window: how text reads as a
 * number, how a number is shown back, and which keys are taken. The first two fit together: -7 is
 * shown as "(7)", and "(7)" reads as -7. Text that holds no number reads as 0.
 */
#include "NumericEdit.h"

#include <gtest/gtest.h>

#include <string>

TEST(NumericValueOfText, FollowsSignAndDigitRules) {
    struct TRow {
        std::string Text;
        char Separator;
        Extended Value;
    };
    // A '-' or '(' before or after the digits makes the value negative, but a minus after E
    // belongs to the exponent, so "1E-3" stays positive. With a comma as separator the point drops
    // out, and "2.5" is 25.
    const TRow rows[] = {
        {"", '.', 0},
        {"200", '.', 200},
        {"1 500", '.', 1500},
        {"1,500", '.', 1500},
        {"(7)", '.', -7},
        {"-7", '.', -7},
        {"12(", '.', -12},
        {"12abc", '.', 12},
        {"1E3", '.', 1000},
        {"5-", '.', -5},
        {"-1E-3", '.', -0.001L},
        {"1E-3", '.', 0.001L},
        {"abc", '.', 0},
        {"E", '.', 0},
        {"1.2.3", '.', 0},
        {"2,5", ',', 2.5L},
        {"2.5", ',', 25},
        {"+4", '.', 4},
        {"1\xA0"
         "500",
         ',', 1500},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE("text: " + row.Text);
        EXPECT_EQ(NumericValueOfText(row.Text, row.Separator), row.Value);
    }
}

TEST(NumericDisplayForm, RoundsGroupsAndBracketsNegatives) {
    struct TRow {
        Extended Value;
        char Thousands;
        std::string Text;
    };
    // Halves round away from zero: 2.5 gives 3, not the even 2. Signs and groups follow the
    // rounded value, so -0.4 has no brackets and 999.5 gains a separator. 1e20 is beyond a 64-bit
    // integer.
    const TRow rows[] = {
        {200, ' ', "200"},
        {1500, ' ', "1 500"},
        {-7, ' ', "(7)"},
        {0, ' ', "0"},
        {-0.4L, ' ', "0"},
        {2.5L, ',', "3"},
        {-2.5L, ',', "(3)"},
        {1234567, ',', "1,234,567"},
        {999.5L, '\xA0',
         "1\xA0"
         "000"},
        {1e20L, ',', "100,000,000,000,000,000,000"},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE("expected: " + row.Text);
        EXPECT_EQ(NumericDisplayForm(row.Value, row.Thousands), row.Text);
    }
}

TEST(NumericEditAccepts, SignsOnlyAtStartAndOnce) {
    struct TRow {
        char Key;
        std::string Text;
        int SelStart, SelLength;
        bool Accepted;
    };
    // The key is judged by the text left after the selection is replaced: '-' passes over the
    // whole of "-12", but not over the 1 of "1-2", where a minus remains. At position 0 before a
    // sign even Ctrl+V, '\x16', is refused.
    const TRow rows[] = {
        {'5', "12", 2, 0, true},  {'-', "", 0, 0, true},      {'-', "12", 0, 0, true},
        {'-', "12", 1, 0, false}, {'+', "-12", 0, 0, false},  {'-', "-12", 0, 3, true},
        {'-', "-12", 0, 1, true}, {'-', "1-2", 0, 1, false},  {'5', "-12", 0, 0, false},
        {'5', "-12", 1, 0, true}, {'(', "12", 2, 0, true},    {')', "12", 2, 0, true},
        {'.', "12", 2, 0, false}, {',', "12", 2, 0, false},   {'E', "12", 2, 0, false},
        {' ', "12", 2, 0, false}, {'a', "", 0, 0, false},     {'\r', "", 0, 0, false},
        {'\b', "12", 2, 0, true}, {'\x16', "12", 2, 0, true}, {'\x16', "-1", 0, 0, false},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(std::string("key ") + std::to_string(static_cast<int>(row.Key)) + " in '" +
                     row.Text + "' at " + std::to_string(row.SelStart));
        EXPECT_EQ(NumericEditAccepts(row.Key, {row.Text, row.SelStart, row.SelLength}),
                  row.Accepted);
    }
}
