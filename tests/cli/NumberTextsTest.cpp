#include "NumberTexts.h"

#include "ShortestText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

std::string Shortest(double value) {
    std::string text;
    AppendShortest(text, value);
    return text;
}

// Kept texts must never stand for another number: thousands of numbers
// share 256 slots, come back in another order, and include -0 next to 0,
// the longest texts and neighbours one bit apart.
TEST(NumberTexts, WritesEveryNumberAsWriteShortestDoes) {
    std::vector<double> values = {0.0,
                                  -0.0,
                                  55.75,
                                  -46.18041128411429,
                                  std::nextafter(-46.18041128411429, 0.0),
                                  1e-05,
                                  -2.2250738585072014e-308,
                                  std::numeric_limits<double>::denorm_min(),
                                  std::numeric_limits<double>::max(),
                                  -180.0,
                                  180.0};
    std::mt19937_64 random(17122026);
    std::uniform_real_distribution<double> degrees(-180, 180);
    for (int i = 0; i < 5000; ++i)
        values.push_back(degrees(random));
    // A run of neighbours: thousands of numbers whose bits differ only at
    // the bottom, many of them in one slot.
    double neighbour = -46.18041128411429;
    for (int i = 0; i < 2000; ++i)
        values.push_back(neighbour = std::nextafter(neighbour, 0.0));
    TNumberTexts numbers;
    for (int round = 0; round < 3; ++round) {
        for (std::size_t i = 0; i < values.size(); ++i) {
            // Forwards, backwards, then every number twice in a row.
            const double value = round == 1 ? values[values.size() - 1 - i] : values[i];
            for (int twice = 0; twice < (round == 2 ? 2 : 1); ++twice) {
                SCOPED_TRACE(testing::Message()
                             << "round " << round << ": " << std::hexfloat << value);
                // The first time it may be new, the second it is kept.
                char room[MaxShortestChars];
                ASSERT_EQ(std::string(room, numbers.Write(room, value)), Shortest(value));
                ASSERT_EQ(std::string(room, numbers.Write(room, value)), Shortest(value));
            }
        }
    }
}

} // namespace
