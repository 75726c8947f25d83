/*
 * Fixes the exact behavior of splitting degrees into parts, writing them as text and reading such
 * text back. Most tables are written with the point and run under each decimal separator, with
 * UnderSeparator adapting both input and expectation. Values are mostly compared exactly, the
 * round trip within the written precision, and failures by exception type and full message.
 */
#include "AngleText.h"

#include "Errors.h"
#include "NumberText.h"
#include "SeparatorCases.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

struct TDMSCase {
    double x;
    std::string text;
};

struct TParseDMSCase {
    std::string text;
    double value;
};

// Plain double arithmetic would give 0, 42, 0 here.
TEST(SplitDegrees, KeepsTheExactMinuteOfADouble) {
    // The double nearest to 0.7 lies slightly below it, so times 60 it is 41.999999999999997. That
    // truncates to minute 41, and the rest is just under 60 seconds.
    const TDMSParts parts = SplitDegrees(0.7);
    EXPECT_EQ(parts.D, 0);
    EXPECT_EQ(parts.M, 41);
    EXPECT_EQ(parts.S, 59.999999999999844);
}

TEST(SplitDegrees, NegativePartsCarryTheirOwnSignAndZerosNone) {
    const TDMSParts half = SplitDegrees(-0.5);
    EXPECT_EQ(half.D, 0);
    // EXPECT_EQ takes -0.0 and 0.0 as equal, so the sign of a zero needs its own check. A negative
    // zero here could show up as "-0" once written.
    EXPECT_FALSE(std::signbit(half.D));
    EXPECT_EQ(half.M, -30);
    EXPECT_EQ(half.S, 0);
    EXPECT_FALSE(std::signbit(half.S));

    const TDMSParts zero = SplitDegrees(-0.0L);
    EXPECT_FALSE(std::signbit(zero.D));
    EXPECT_FALSE(std::signbit(zero.M));
    EXPECT_FALSE(std::signbit(zero.S));

    const TDMSParts whole = SplitDegrees(-12);
    EXPECT_EQ(whole.D, -12);
    EXPECT_FALSE(std::signbit(whole.M));
    EXPECT_FALSE(std::signbit(whole.S));

    const TDMSParts negative = SplitDegrees(-55.755833);
    EXPECT_EQ(negative.D, -55);
    EXPECT_EQ(negative.M, -45);
    EXPECT_LT(negative.S, 0);
}

TEST(SplitDegrees, TakesTheExtendedValueOfADecimalText) {
    // The extended 0.7 lies above 0.7 where the double lies below it.
    const TDMSParts parts = SplitDegrees(ParseNumber("0.7", '.'));
    EXPECT_EQ(parts.D, 0);
    EXPECT_EQ(parts.M, 42);
    EXPECT_LT(std::fabs(parts.S), 1e-12);
}

TEST(SplitDegrees, FailsBeyondTheSigned64BitRange) {
    // 2^63 is one above the largest signed 64-bit integer. The lower bound -2^63 would fit such an
    // integer but must fail all the same, as must the infinities and NaN.
    const std::vector<Extended> cases = {
        0x1p63L,
        -0x1p63L,
        1e19L,
        -1e19L,
        std::numeric_limits<Extended>::infinity(),
        -std::numeric_limits<Extended>::infinity(),
        std::numeric_limits<Extended>::quiet_NaN(),
    };
    for (const Extended x : cases) {
        SCOPED_TRACE(static_cast<double>(x));
        try {
            SplitDegrees(x);
            // ADD_FAILURE records and goes on, so the remaining values are still tried.
            ADD_FAILURE() << "no failure";
        } catch (const EInvalidOp& e) {
            EXPECT_STREQ(e.what(), "Invalid floating point operation");
        }
    }
    // These two need a 64-bit significand. In plain double, 2^63 - 1 rounds back to 2^63, which
    // the list above expects to fail.
    EXPECT_NO_THROW(SplitDegrees(0x1p63L - 1));
    EXPECT_NO_THROW(SplitDegrees(-0x1p63L + 1));
}

// Seconds are rounded to two decimals without a carry, so 0.7 gives 41'60.00 and not 42'0.00. Each
// nonzero part has its own minus and a zero has none: -0.001 degrees is -3.6 seconds, written with
// plain zeros before it.
TEST(FormatDMS, WritesTheDocumentedTexts) {
    // The literals are split after \xB0 because a hex escape takes in every hex digit that
    // follows; "\xB045" would be read as one escape.
    const std::vector<TDMSCase> cases = {
        {55.755833, "55\xB0"
                    "45'21.00\""},
        {55.755694444444444, "55\xB0"
                             "45'20.50\""},
        {5.085972222222222, "5\xB0"
                            "5'9.50\""},
        {0, "0\xB0"
            "0'0.00\""},
        {-0.0, "0\xB0"
               "0'0.00\""},
        {0.7, "0\xB0"
              "41'60.00\""},
        {55.9999999, "55\xB0"
                     "59'60.00\""},
        {-55.755833, "-55\xB0"
                     "-45'-21.00\""},
        {-0.5, "0\xB0"
               "-30'0.00\""},
        {-0.001, "0\xB0"
                 "0'-3.60\""},
        {180.0008, "180\xB0"
                   "0'2.88\""},
        {1e15, "1E15\xB0"
               "0'0.00\""},
        {-1e15, "-1E15\xB0"
                "0'0.00\""},
        {-33.89955, "-33\xB0"
                    "-53'-58.38\""},
    };
    for (const char separator : DecimalSeparators) {
        SCOPED_TRACE(SeparatorTrace(separator));
        for (const TDMSCase& c : cases) {
            SCOPED_TRACE(c.text);
            EXPECT_EQ(FormatDMS(c.x, separator), UnderSeparator(c.text, separator));
        }
    }
}

TEST(FormatDMS, FailsWhereTheDegreesCannotBeTruncated) {
    // 1e19 exceeds 2^63, about 9.22e18, so the failure of the split must come through the
    // formatter unchanged.
    for (const double x : {1e19, -1e19, std::numeric_limits<double>::infinity(),
                           std::numeric_limits<double>::quiet_NaN()}) {
        SCOPED_TRACE(x);
        try {
            FormatDMS(x, '.');
            ADD_FAILURE() << "no failure";
        } catch (const EInvalidOp& e) {
            EXPECT_STREQ(e.what(), "Invalid floating point operation");
        }
    }
}

TEST(ParseDMSText, ReadsTheDocumentedTexts) {
    // Hemisphere letters are skipped and give no sign, so S10 with W stays 10. Each part counts
    // with its own sign: -55, 45 and 20.5 add up to about -54.2443, not -55.7557. Expected sums
    // are computed in long double and cast once, so that they can match exactly.
    const std::vector<TParseDMSCase> cases = {
        {"N55\xB0"
         "45'20.50\"",
         55.755694444444444},
        {"E37\xB0"
         "37'17.75\"",
         37.62159722222222},
        {"N-33\xB0"
         "-53'-58.38\"",
         -33.89955},
        {"N 55\xB0"
         " 45' 20.50\"",
         55.755694444444444},
        {"N0\xB0"
         "41'60.00\"",
         0.7},
        {"55\xB0"
         "45'20.50\"",
         55.755694444444444},
        {"N00\xB0"
         "00'00.00\"",
         0},
        {"-55\xB0"
         "45'20.5\"",
         static_cast<double>((-55 + 45.0L / 60) + 20.5L / 3600)},
        {"5 5\xB0"
         "4 5'2 0.5\"",
         55.755694444444444},
        {".\xB0"
         ".'.\"",
         0},
        {"N55\xB0"
         "45'20.5\"xyz",
         55.755694444444444},
        {"1\xB0"
         "2'3\"4\xB0",
         static_cast<double>((4 + 2.0L / 60) + 3.0L / 3600)},
        {"1E2\xB0"
         "0'0\"",
         12},
        {"1e2\xB0"
         "0'0\"",
         100},
        {"S10\xB0"
         "0'0\"W",
         10},
        {"0\"1'2\xB0", static_cast<double>(2 + 1.0L / 60)},
    };
    for (const char separator : DecimalSeparators) {
        SCOPED_TRACE(SeparatorTrace(separator));
        for (const TParseDMSCase& c : cases) {
            const std::string text = UnderSeparator(c.text, separator);
            SCOPED_TRACE(text);
            try {
                EXPECT_EQ(ParseDMSText(text, separator), c.value);
            } catch (const EAppError& e) {
                // Caught inside the loop so that one unreadable case is reported with its trace
                // and the others still run.
                ADD_FAILURE() << e.what();
            }
        }
    }
}

TEST(ParseDMSText, ReadsBackWhatFormatDMSWrites) {
    for (const char separator : DecimalSeparators) {
        SCOPED_TRACE(SeparatorTrace(separator));
        for (const double x :
             {55.755833, -55.755833, 0.7, -0.5, -0.001, 180.0008, 89.9999, -179.5}) {
            SCOPED_TRACE(x);
            // Seconds are written with two decimals, so the text may be off by half of 0.01
            // second; divided by 3600 that is about 1.4e-6 degrees.
            EXPECT_NEAR(ParseDMSText("N" + FormatDMS(x, separator), separator), x, 0.005 / 3600);
        }
    }
}

TEST(ParseDMSText, FailsQuotingTheFirstPartThatIsNoNumber) {
    // The second text of each pair is the part the message must quote. A lower-case "n" is not
    // skipped and spoils the degrees, a missing seconds mark leaves an empty part, and with
    // several bad parts the degrees are named first.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"n55\xB0"
         "45'20.5\"",
         "n55"},
        {"N55\xB0"
         "45'20.5",
         ""},
        {"\xB0'\"", ""},
        {"", ""},
        {"N55\xB0"
         "4x5'20.5\"",
         "4x5"},
        {"N55\xB0"
         "45'2,0.5\"",
         "2,0.5"},
        {"N5.5.\xB0"
         "x'y\"",
         "5.5."},
    };
    for (const char separator : DecimalSeparators) {
        SCOPED_TRACE(SeparatorTrace(separator));
        for (const auto& [input, failing] : cases) {
            const std::string text = UnderSeparator(input, separator);
            SCOPED_TRACE(text);
            try {
                ParseDMSText(text, separator);
                ADD_FAILURE() << "no failure";
            } catch (const EConvertError& e) {
                // The quoted part is adapted in the same way as the input, since the message
                // repeats the text as it was given.
                EXPECT_EQ(e.what(), "'" + UnderSeparator(failing, separator) +
                                        "' is not a valid floating point value");
            }
        }
    }
}

TEST(ParseDMSText, RejectsThePointUnderTheCommaSeparator) {
    try {
        // Degrees and minutes hold no separator and can be read, so the failure falls on the
        // seconds, quoted without the closing mark.
        ParseDMSText("N55\xB0"
                     "45'20.50\"",
                     ',');
        ADD_FAILURE() << "no failure";
    } catch (const EConvertError& e) {
        EXPECT_STREQ(e.what(), "'20.50' is not a valid floating point value");
    }
}

TEST(ParseDMSText, FailsWithOverflowWhenTheSumLeavesTheDoubleRange) {
    // Three ways to overflow: degrees too large for a double, seconds still too large after
    // division (1e320 / 3600 is about 2.8e316), and a sum that exceeds even the extended range, as
    // 1.189e4932 plus a sixtieth of itself does.
    for (const std::string text : {"1e400\xB0"
                                   "0'0\"",
                                   "0\xB0"
                                   "0'1e320\"",
                                   "1.189e4932\xB0"
                                   "1.189e4932'0\""}) {
        SCOPED_TRACE(text);
        try {
            ParseDMSText(text, '.');
            ADD_FAILURE() << "no failure";
        } catch (const EOverflow& e) {
            EXPECT_STREQ(e.what(), "Floating point overflow");
        }
    }
    // The other end of the range is no failure: 1e-400 is below the smallest double and rounds to
    // 0.
    EXPECT_EQ(ParseDMSText("1e-400\xB0"
                           "0'0\"",
                           '.'),
              0);
}

} // namespace
