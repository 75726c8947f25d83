#include "DMSWriter.h"

#include "AngleText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace {

std::string Written(double x, double bound, char separator = '.') {
    TDMSText text;
    text.Append('N');
    if (!TryWriteDMS(x, bound, separator, text))
        return "refused";
    return text.String();
}

std::string Dms(const std::string& d, const std::string& m, const std::string& s) {
    return "N" + d + "\xB0" + m + "'" + s + "\"";
}

constexpr double Second = 1.0 / 3600;

TEST(TryWriteDMS, WritesFormatDMSWhereTheTextIsCertain) {
    struct TCase {
        double x;
        double bound;
        std::string text;
    };
    const std::vector<TCase> cases = {
        {55.755833, 0, Dms("55", "45", "21.00")},
        {-55.755833, 1e-9, Dms("-55", "-45", "-21.00")},
        {-0.5, 0, Dms("0", "-30", "0.00")},
        {-0.001, 1e-12, Dms("0", "0", "-3.60")},
        {-0.0001, 0, Dms("0", "0", "-0.36")},
        {0.7, 0, Dms("0", "41", "60.00")},
        {180.0008, 1e-12, Dms("180", "0", "2.88")},
        {0, 0, Dms("0", "0", "0.00")},
        {-0.0, 0, Dms("0", "0", "0.00")},
        // Straddling zero but inside the band that writes zero seconds.
        {1e-10, 1e-9, Dms("0", "0", "0.00")},
        {-1e-10, 1e-9, Dms("0", "0", "0.00")},
        {123456789.5, 0, Dms("123456789", "30", "0.00")},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << " +- " << c.bound);
        EXPECT_EQ(Written(c.x, c.bound), c.text);
        std::string comma = c.text;
        std::replace(comma.begin(), comma.end(), '.', ',');
        EXPECT_EQ(Written(c.x, c.bound, ','), comma);
    }
}

TEST(TryWriteDMS, RefusesAnIntervalThatCrossesAChangeOfText) {
    struct TCase {
        double x;
        double bound;
    };
    const std::vector<TCase> cases = {
        {10 + 0.005 * Second, 1e-9},            // the middle of a hundredth
        {10 + 0.0049 * Second, 0.001 * Second}, // reaches it
        {10 + 1e-12, 1e-11},                    // the start of a minute, and of a degree
        {10 + 1.0 / 60 - 1e-12, 1e-11},         // the end of a minute
        {1e-6, 2e-6},                           // zero, beyond the band of zero seconds
        {1e9, 0},                               // out of the integer range
        {NAN, 0},
        {INFINITY, 0},
        {10, -1},
        {10, NAN},
        {10, 1},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << " +- " << c.bound);
        EXPECT_EQ(Written(c.x, c.bound), "refused");
    }
}

TEST(TryWriteDMS, LeavesTheTextAsItWasWhenRefusing) {
    TDMSText text;
    text.Append('E');
    EXPECT_FALSE(TryWriteDMS(NAN, 0, '.', text));
    EXPECT_EQ(text.String(), "E");
}

// The quick test in double arithmetic must never pass an angle the exact
// one refuses: angles are drawn at and around the points where hundredths
// round, minutes begin and end, and zero, with bounds from none to a
// thousandth of a degree.
TEST(IsDMSCertain, AgreesWithTryWriteDMS) {
    const auto certain = [](double x, double bound) {
        TDMSText text;
        return TryWriteDMS(x, bound, '.', text);
    };
    std::mt19937_64 random(20261217);
    std::uniform_int_distribution<int> hundredth(0, 360 * 360000 - 1);
    std::uniform_int_distribution<int> minute(0, 360 * 60);
    std::uniform_real_distribution<double> unit(-1, 1);
    std::uniform_real_distribution<double> exponent(-18, -3);
    std::vector<double> angles = {0, -0.0, 0.7, 10, 55.755833, 180, -180, 359.99999, 360, 360.0001};
    for (int i = 0; i < 200000; ++i) {
        // Near a point where the hundredths round, where a minute turns,
        // and anywhere; nudged by up to a few nanoseconds of arc.
        const double seconds = i % 3 == 0   ? (hundredth(random) + 0.5) * 0.01
                               : i % 3 == 1 ? minute(random) * 60.0
                                            : (unit(random) + 1) * 180 * 3600;
        const double nudge = unit(random) * std::pow(10, exponent(random)) * 1e3;
        const double x = (seconds + nudge) * Second;
        angles.push_back(i % 2 == 0 ? x : -x);
    }
    int agreed = 0, passed = 0;
    for (std::size_t i = 0; i < angles.size(); ++i) {
        const double x = angles[i];
        const double bound = i % 4 == 0 ? 0 : std::pow(10, exponent(random));
        SCOPED_TRACE(testing::Message() << std::hexfloat << x << " +- " << bound);
        const bool exact = certain(x, bound);
        ASSERT_EQ(IsDMSCertain(x, bound), exact);
        ++agreed;
        passed += exact ? 1 : 0;
    }
    // Both answers must occur often, or the sample shows nothing.
    EXPECT_GT(passed, agreed / 10);
    EXPECT_LT(passed, agreed - agreed / 10);
}

} // namespace
