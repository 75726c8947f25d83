#include "JsonText.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

namespace {

std::string Ours(double value) {
    std::string text;
    AppendJsonNumber(text, value);
    return text;
}

// Whole numbers take a shortcut past the library's digit search: it must
// write what the library's own dump writes, down to "-0.0" and the switch
// to an exponent at 10^15.
TEST(AppendJsonNumber, WritesWhatTheLibraryDumps) {
    std::vector<double> values = {0.0,      -0.0,
                                  1,        -1,
                                  200,      1000,
                                  1e6,      123456789,
                                  1e14,     999999999999999,
                                  1e15,     -1e15,
                                  1e15 + 1, 9007199254740992.0,
                                  1e16,     1e21,
                                  55.75,    0.1,
                                  1e-05,    -37.62,
                                  2.5,      0.5,
                                  1e-300,   1.7976931348623157e308};
    std::mt19937_64 random(20261217);
    std::uniform_int_distribution<std::int64_t> whole(-2000000000000000, 2000000000000000);
    std::uniform_real_distribution<double> extent(0, 50000);
    for (int i = 0; i < 100000; ++i) {
        values.push_back(static_cast<double>(whole(random)) / (i % 3 == 0 ? 1 : 1000));
        values.push_back(std::round(extent(random)));
    }
    for (const double value : values) {
        const std::string expected = nlohmann::json(value).dump();
        if (Ours(value) != expected) {
            SCOPED_TRACE(expected);
            ASSERT_EQ(Ours(value), expected);
        }
    }
    EXPECT_EQ(Ours(std::numeric_limits<double>::quiet_NaN()), "null");
    EXPECT_EQ(Ours(-std::numeric_limits<double>::infinity()), "null");
}

} // namespace
