/*
 * Pins the values ParseNumber reads and the texts FormatGeneral and FormatFixed write, mostly
 * through tables whose rows are compared exactly. The main tables run once per decimal separator,
 * with UnderSeparator turning the input or the expected text, while the two tables about eighteen
 * digits use "." alone. The expected texts rest on two roundings in a row: to 18 significant
 * digits first, then half away from zero at the place the caller asks for. The last test repeats a
 * few checks under a process locale with a decimal comma and then puts the old locale back.
 */
#include "NumberText.h"

#include "Errors.h"
#include "SeparatorCases.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

// The value is compared with ==, so a literal that doubles cannot hold exactly needs the L suffix:
// 55.75 is exact either way, but 0.1 and 0.1L are different extended values.
struct TParseCase {
    std::string text;
    Extended value;
};

// Rows are filled by position and shared by both formatters, so a general row still has to give a
// decimals value, 0 by custom, to reach the expected text.
struct TFormatCase {
    Extended x;
    int precision;
    int decimals; // unused by FormatGeneral
    std::string expected;
};

// Passes only when ParseNumber throws EConvertError with the full text, spaces included, in its
// message. An accepted text is reported with its value; an exception of another type is not caught
// here and fails the whole test.
void ExpectConvertError(std::string_view text, char separator) {
    try {
        const Extended value = ParseNumber(text, separator);
        ADD_FAILURE() << "accepted, value " << static_cast<double>(value);
    } catch (const EConvertError& e) {
        // One side is a std::string, so this compares characters, not pointers.
        EXPECT_EQ(e.what(), "'" + std::string(text) + "' is not a valid floating point value");
    }
}

// Just below 0.125: 18 digits round it to 0.125, the tie that then rounds up.
constexpr Extended BelowEighth = 0.125L - 0x1p-67L;

} // namespace

// A missing part counts as zero: "." is 0 and "1E" has exponent 0. Spaces around the number are
// dropped. The exponent may be large as long as the result fits or vanishes: 1E4932 is still below
// the extended maximum of about 1.19E4932, 0E4999 is 0, and 1e-4999 underflows to 0 without an
// error.
TEST(ParseNumber, AcceptsTheDocumentedForms) {
    const std::vector<TParseCase> cases = {
        {"5", 5},
        {"5.", 5},
        {".5", 0.5},
        {".", 0},
        {"0", 0},
        {"+7", 7},
        {"-45", -45},
        {" -12.5e3 ", -12500},
        {"   3   ", 3},
        {"0001.2500", 1.25},
        {"55.75", 55.75L},
        {"59.995", 59.995L},
        {"0.1", 0.1L},
        {"1E5", 1e5L},
        {"1e-2", 0.01L},
        {"2.5E+3", 2500},
        {"1E", 1},
        {"1e+", 1},
        {"1e-", 1},
        {".E5", 0},
        {"1E500", 1e500L},
        {"1E0500", 1e500L},
        {"1E4932", 1e4932L},
        {"0E4999", 0},
        {"1e-4999", 0},
        {"12345678901234567890", 12345678901234567890.0L},
    };
    for (const char separator : DecimalSeparators) {
        SCOPED_TRACE(SeparatorTrace(separator));
        for (const TParseCase& c : cases) {
            const std::string text = UnderSeparator(c.text, separator);
            SCOPED_TRACE(text);
            // The catch sits inside the loop so that one refused text is recorded as a failure and
            // the remaining rows still run.
            try {
                EXPECT_EQ(ParseNumber(text, separator), c.value);
            } catch (const EAppError& e) {
                ADD_FAILURE() << e.what();
            }
        }
    }
}

// Several rows sit just past an accepted one: "1E4933" overflows where "1E4932" fits, "1e-5000" is
// refused where "1e-4999" gives 0, and a tab is refused where spaces are dropped. "1,5" becomes
// "1.5" under the comma, so it holds the wrong separator in both runs.
TEST(ParseNumber, RejectsEverythingElseQuotingTheWholeText) {
    const std::vector<std::string> cases = {
        "",      " ",   "-",   "+",   "1,5",   " 1,5 ", "1.5.",   "1..5",    "- 5",    "--5", "+-5",
        "5-",    "inf", "INF", "nan", "NAN",   "0x10",  "1E5000", "1e-5000", "1E4933", "\t5", "5\t",
        "1 000", "5 5", "e5",  "E",   "5e5e5", "1.2.3", "1e5.5",  "5d",      "\xB0",
    };
    for (const char separator : DecimalSeparators) {
        SCOPED_TRACE(SeparatorTrace(separator));
        for (const std::string& c : cases) {
            const std::string text = UnderSeparator(c, separator);
            SCOPED_TRACE(text);
            ExpectConvertError(text, separator);
        }
    }
}

// The second text is worth about 10^4932, which would fit. Its digits taken as one integer, with
// the point ignored, make 10^4933 + 5, which does not, and it is that mantissa which decides.
TEST(ParseNumber, RejectsAMantissaBeyondTheExtendedRange) {
    ExpectConvertError(std::string(5000, '9'), '.');
    ExpectConvertError("1" + std::string(4932, '0') + ".5", '.');
}

// The first text is worth 10^-6001, below the smallest extended denormal, so the exact result is 0
// and not an error.
TEST(ParseNumber, DividesByPowersBeyondTheExtendedRangeInSteps) {
    EXPECT_EQ(ParseNumber("0." + std::string(6000, '0') + "1", '.'), 0);
    // 10^4930 / 10^4941: the divisor alone would overflow.
    const std::string text = "0." + std::string(10, '0') + "1" + std::string(4930, '0');
    // The tolerance is about 1e-13 of the value, room for the rounding of a division in steps and
    // of the cast to double.
    EXPECT_NEAR(static_cast<double>(ParseNumber(text, '.')), 1e-11, 1e-24);
}

// -0 == 0 holds, so an equality check could not see a lost sign.
TEST(ParseNumber, NegativeZeroKeepsItsSign) {
    EXPECT_TRUE(std::signbit(ParseNumber("-0", '.')));
}

// With 15 digits the plain form covers 0.0001 up to below 1E15. The form is chosen after rounding:
// 999999999999999.9 has 15 digits before the point, rounds up to a sixteenth, and is written
// "1E15". Negative zero loses its sign here, though ParseNumber keeps it.
TEST(FormatGeneral, WritesShortestTextsWithFifteenDigits) {
    const std::vector<TFormatCase> cases = {
        {55, 15, 0, "55"},
        {-45, 15, 0, "-45"},
        {100, 15, 0, "100"},
        {0.5, 15, 0, "0.5"},
        {0.0001, 15, 0, "0.0001"},
        {0.00001, 15, 0, "1E-5"},
        {-0.00001, 15, 0, "-1E-5"},
        {1e15, 15, 0, "1E15"},
        {1234567890123456, 15, 0, "1.23456789012346E15"},
        {123456789012345, 15, 0, "123456789012345"},
        {1e14, 15, 0, "100000000000000"},
        {999999999999999.9, 15, 0, "1E15"},
        {0, 15, 0, "0"},
        {-0.0, 15, 0, "0"},
        {0.1, 15, 0, "0.1"},
        {1.0L / 3, 15, 0, "0.333333333333333"},
        {2.0L / 3, 15, 0, "0.666666666666667"},
        {1.5e-10, 15, 0, "1.5E-10"},
        {1e300, 15, 0, "1E300"},
        {-2.5e-300, 15, 0, "-2.5E-300"},
        {1e19, 15, 0, "1E19"},
        {12345678901234567890.0L, 15, 0, "1.23456789012346E19"},
    };
    for (const char separator : DecimalSeparators) {
        SCOPED_TRACE(SeparatorTrace(separator));
        for (const TFormatCase& c : cases) {
            SCOPED_TRACE(c.expected);
            EXPECT_EQ(FormatGeneral(c.x, c.precision, separator),
                      UnderSeparator(c.expected, separator));
        }
    }
}

// Precision is held between 1 and 18: 0 gives the same text as 1, and 30 the same as 18. The
// double 0.1 shows its error at the eighteenth digit, 0.1L does not. 999.6 at three digits rounds
// to 1000, one digit too many for the plain form, hence "1E3"; 99.96 becomes "100", which still
// fits.
TEST(FormatGeneral, RoundsHalfAwayFromZeroAfterEighteenDigits) {
    const std::vector<TFormatCase> cases = {
        {0.125, 2, 0, "0.13"},       {-0.125, 2, 0, "-0.13"},
        {1.25, 2, 0, "1.3"},         {0.0125, 2, 0, "0.013"},
        {BelowEighth, 2, 0, "0.13"}, {0.1, 18, 0, "0.100000000000000006"},
        {0.1L, 18, 0, "0.1"},        {1.23456, 1, 0, "1.2"},
        {1.23456, 0, 0, "1.2"},      {0.1, 30, 0, "0.100000000000000006"},
        {99.96, 3, 0, "100"},        {999.6, 3, 0, "1E3"},
    };
    for (const TFormatCase& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(FormatGeneral(c.x, c.precision, '.'), c.expected);
    }
}

// The first rounding is to nearest: an exact tie at the 19th digit goes to
// the even 18th, unlike the half-away rounding that follows it.
TEST(FormatGeneral, RoundsToEighteenDigitsToNearestEven) {
    // Only the ties after an even digit tell the two rules apart: 2.5 at the end goes to 2 and .25
    // to .2, where half away would give 3 and .3. The ties after 3 and .7 go up under both. These
    // integers and quarters are exact in a 64-bit significand, so they are true ties.
    const std::vector<TFormatCase> cases = {
        {600000000000000002.5L, 18, 0, "600000000000000002"},
        {600000000000000003.5L, 18, 0, "600000000000000004"},
        {60000000000000000.25L, 18, 0, "60000000000000000.2"},
        {60000000000000000.75L, 18, 0, "60000000000000000.8"},
        {0.001, 18, 0, "0.00100000000000000002"},
        {0.012, 18, 0, "0.0120000000000000002"},
        {59.999999999999844, 18, 0, "59.9999999999998437"},
    };
    for (const TFormatCase& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(FormatGeneral(c.x, c.precision, '.'), c.expected);
    }
}

// ParseNumber refuses "NAN" and "INF", so these texts cannot be read back.
TEST(FormatGeneral, WritesNonFiniteValuesAsWords) {
    EXPECT_EQ(FormatGeneral(std::numeric_limits<Extended>::quiet_NaN(), 15, '.'), "NAN");
    EXPECT_EQ(FormatGeneral(std::numeric_limits<Extended>::infinity(), 15, '.'), "INF");
    EXPECT_EQ(FormatGeneral(-std::numeric_limits<Extended>::infinity(), 15, '.'), "-INF");
}

// What is rounded is the stored double, not the decimal in the source. 59.995 is stored slightly
// below itself, as 59.99499999999999..., and gives "59.99", while 0.125 is exact and goes up to
// "0.13". A value that rounds to zero drops its minus sign: -0.004 gives "0.00", but -0.005 gives
// "-0.01".
TEST(FormatFixed, RoundsAtTheDecimalsHalfAwayFromZero) {
    // Precision limits the significant digits before the decimals are padded: 123.456789 with 5
    // digits and 4 decimals becomes 123.46, then "123.4600". Decimals are held between 0 and 18. A
    // whole part longer than the precision switches to the exponent form, again judged after
    // rounding: 9999999999.4 stays plain at 10 digits, 9999999999.5 becomes "1E10".
    const std::vector<TFormatCase> cases = {
        {20.9988, 10, 2, "21.00"},
        {0.125, 10, 2, "0.13"},
        {59.995, 10, 2, "59.99"},
        {59.996, 10, 2, "60.00"},
        {-0.004, 10, 2, "0.00"},
        {-0.005, 10, 2, "-0.01"},
        {1.5, 10, 0, "2"},
        {123.456789, 5, 4, "123.4600"},
        {0, 10, 2, "0.00"},
        {-0.0, 10, 2, "0.00"},
        {0.004, 10, 2, "0.00"},
        {0.005, 10, 2, "0.01"},
        {0.0004, 10, 2, "0.00"},
        {-0.0004, 10, 2, "0.00"},
        {-0.4, 10, 0, "0"},
        {-0.5, 10, 0, "-1"},
        {0.5, 10, 0, "1"},
        {5, 10, 0, "5"},
        {1.005, 10, 2, "1.00"},
        {2.675, 10, 2, "2.67"},
        {-21, 10, 2, "-21.00"},
        {3.24, 10, 2, "3.24"},
        {0.05, 10, 3, "0.050"},
        {BelowEighth, 10, 2, "0.13"},
        {123.456, 10, 18, "123.456000000000000000"},
        {123.456, 10, 25, "123.456000000000000000"},
        {2.5, 10, -1, "3"},
        {1e15, 10, 2, "1E15"},
        {12345678901.5, 10, 2, "1.23456789E10"},
        {9999999999.5, 10, 0, "1E10"},
        {9999999999.4, 10, 0, "9999999999"},
        {-1e15, 10, 2, "-1E15"},
    };
    for (const char separator : DecimalSeparators) {
        SCOPED_TRACE(SeparatorTrace(separator));
        for (const TFormatCase& c : cases) {
            SCOPED_TRACE(c.expected);
            EXPECT_EQ(FormatFixed(c.x, c.precision, c.decimals, separator),
                      UnderSeparator(c.expected, separator));
        }
    }
}

// The window's toolkit switches the process locale; under ru_RU the C
// library writes and reads "," and none of that may leak into these texts.
TEST(NumberText, IgnoresTheProcessLocale) {
    // Copied at once, because a later setlocale call may overwrite the string it returned.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    bool pinned = false;
    // POSIX names first, then the Windows C library's.
    for (const char* name : {"ru_RU.UTF-8", "ru_RU.utf8", "de_DE.UTF-8", "de_DE.utf8",
                             "Russian_Russia.1251", "German_Germany.1252"}) {
        // A null result means the locale is not installed and leaves the current one in force.
        if (std::setlocale(LC_ALL, name) != nullptr) {
            pinned = true;
            break;
        }
    }
    // Skipping returns from the test here; no attempt succeeded, so there is no locale to put
    // back.
    if (!pinned)
        GTEST_SKIP() << "no locale with a decimal comma is installed";

    EXPECT_EQ(FormatGeneral(0.5, 15, '.'), "0.5");
    EXPECT_EQ(FormatGeneral(1234567890123456, 15, '.'), "1.23456789012346E15");
    EXPECT_EQ(FormatFixed(59.996, 10, 2, '.'), "60.00");
    EXPECT_EQ(FormatFixed(1.5, 10, 2, ','), "1,50");
    EXPECT_EQ(ParseNumber("0.5", '.'), 0.5);
    EXPECT_EQ(ParseNumber("1E40", '.'), 1e40L);
    // A reader that followed the locale would take this text as one half.
    EXPECT_THROW(ParseNumber("0,5", '.'), EConvertError);
    // The locale belongs to the whole process and would otherwise stay for the tests that follow.
    // A failed EXPECT above does not return, so it still gets here.
    std::setlocale(LC_ALL, saved.c_str());
}
