#include "JsonText.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

std::string Ours(double value) {
    std::string text;
    AppendJsonNumber(text, value);
    return text;
}

// The text as the JSON library lays it out, with the shortest digits that
// read back wherever that layout has a point and no exponent.
std::string Expected(double value) {
    const std::string library = nlohmann::json(value).dump();
    char shortest[64];
    const std::string standard(shortest, std::to_chars(shortest, shortest + 64, value).ptr);
    const std::size_t point = standard.find('.');
    const std::size_t whole = point - (value < 0 ? 1 : 0);
    const bool plain = point != std::string::npos && whole <= 15 &&
                       standard.find('e') == std::string::npos && value != std::trunc(value);
    return plain ? standard : library;
}

// Whole numbers take a shortcut past the library's digit search: it must
// write what the library's own dump writes, down to "-0.0" and the switch
// to an exponent at 10^15. Other numbers get the shortest digits in the
// library's layout.
TEST(AppendJsonNumber, WritesWhatTheLibraryDumpsWithTheShortestDigits) {
    std::vector<double> values = {0.0,
                                  -0.0,
                                  1,
                                  -1,
                                  200,
                                  1000,
                                  1e6,
                                  123456789,
                                  1e14,
                                  999999999999999,
                                  1e15,
                                  -1e15,
                                  1e15 + 1,
                                  9007199254740992.0,
                                  1e16,
                                  1e21,
                                  55.75,
                                  0.1,
                                  1e-05,
                                  -37.62,
                                  2.5,
                                  0.5,
                                  0.001,
                                  0.0001,
                                  1e-300,
                                  1.7976931348623157e308,
                                  123456789012345.6,
                                  1234567890123456.8};
    std::mt19937_64 random(20261217);
    std::uniform_int_distribution<std::int64_t> whole(-2000000000000000, 2000000000000000);
    std::uniform_real_distribution<double> extent(0, 50000);
    for (int i = 0; i < 100000; ++i) {
        values.push_back(static_cast<double>(whole(random)) / (i % 3 == 0 ? 1 : 1000));
        values.push_back(std::round(extent(random)));
        // A center as typed, to the millionth of a degree.
        char typed[32];
        const int length = std::snprintf(typed, sizeof typed, "%.6f", extent(random) / 300 - 90);
        double center = 0;
        std::from_chars(typed, typed + length, center);
        values.push_back(center);
    }
    std::size_t shorter = 0;
    for (const double value : values) {
        const std::string expected = Expected(value);
        const std::string ours = Ours(value);
        if (ours != expected) {
            SCOPED_TRACE(expected);
            ASSERT_EQ(ours, expected);
        }
        ASSERT_EQ(nlohmann::json::parse(ours).get<double>(), value) << ours;
        shorter += ours.size() < nlohmann::json(value).dump().size() ? 1 : 0;
    }
    // The sample must hold numbers whose library text is longer.
    EXPECT_GT(shorter, 0u);
    EXPECT_EQ(Ours(std::numeric_limits<double>::quiet_NaN()), "null");
    EXPECT_EQ(Ours(-std::numeric_limits<double>::infinity()), "null");
}

// Centers as people type them read back as typed, where the library alone
// would add digits (43.097410000000004).
TEST(AppendJsonNumber, WritesTypedCentersAsTyped) {
    for (const char* typed : {"-39.579739", "-11.998278", "43.09741", "77.508502", "-15.819299",
                              "55.7558", "-0.5", "0.0001", "179.99"}) {
        double value = 0;
        std::from_chars(typed, typed + std::strlen(typed), value);
        EXPECT_EQ(Ours(value), typed);
    }
}
// Escapes found in whole words and in the bytes after them: random texts
// of every length up to 40 from plain bytes, quotes, backslashes, control
// characters and multi-byte UTF-8, against the library's own dump.
TEST(AppendJsonString, WritesWhatTheLibraryDumps) {
    const std::vector<std::string> pieces = {
        "a",  "7",  " ",  "\"",   "\\",       "\x01",     "\x1f",         "\t", "\n",
        "\r", "\b", "\f", "\x7f", "\xC2\xB0", "\xD0\x96", "\xE2\x82\xAC", "'",  ","};
    std::mt19937_64 random(20261217);
    std::uniform_int_distribution<std::size_t> piece(0, pieces.size() - 1);
    std::uniform_int_distribution<int> plainRun(0, 20);
    for (int i = 0; i < 20000; ++i) {
        std::string text;
        while (text.size() < static_cast<std::size_t>(i % 41)) {
            // Mostly plain runs, as names and corner texts are.
            text.append(static_cast<std::size_t>(plainRun(random)) % 9, 'x');
            text += pieces[piece(random)];
        }
        std::string ours = "[";
        AppendJsonString(ours, text);
        ours += "]";
        const std::string expected = nlohmann::json::array({text}).dump();
        ASSERT_EQ(ours, expected) << i;
    }
}

// A corner text ends in a quote, the seconds' mark: such texts of every
// length, plain before it or with a byte to escape at each place.
TEST(AppendJsonString, EscapesTextsThatEndInAQuoteWhereverTheirOtherSpecialBytesStand) {
    for (const char special : {'"', '\\', '\t', '\x01', '\x1f', 'x'}) {
        for (std::size_t length = 0; length <= 30; ++length) {
            for (std::size_t at = 0; at <= length; ++at) {
                std::string text(length, 'n');
                if (at < length)
                    text[at] = special;
                text += '"';
                std::string ours = "[";
                AppendJsonString(ours, text);
                ours += "]";
                ASSERT_EQ(ours, nlohmann::json::array({text}).dump()) << text;
            }
        }
    }
}

} // namespace
