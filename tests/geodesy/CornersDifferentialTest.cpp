// The fast corner computation against the reference on many inputs: the
// same texts, the same writes in the same order, the same failures. The
// count comes from SELRECT_DIFFERENTIAL_CASES (default: the build's), the
// seed from SELRECT_DIFFERENTIAL_SEED, so a long run is the same test.

#include "AngleText.h"
#include "CornerCases.h"
#include "CornersRun.h"
#include "DMSWriter.h"
#include "DoubleCorners.h"
#include "Errors.h"
#include "ExtendedCorners.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>

#ifndef SELRECT_DIFFERENTIAL_CASES
#define SELRECT_DIFFERENTIAL_CASES 1000000
#endif

namespace {

constexpr int ReportedMismatches = 10;
// The extended computation costs nearly as much as the reference: it is
// compared on one case in this many, and the bound checked against its values
// on one in the next.
constexpr std::uint64_t ExtendedCheckInterval = 8;
constexpr std::uint64_t BoundCheckInterval = 16;

std::uint64_t EnvironmentNumber(const char* name, std::uint64_t fallback) {
    const char* text = std::getenv(name);
    return text != nullptr && *text != '\0' ? std::strtoull(text, nullptr, 10) : fallback;
}

std::uint64_t CaseCount() {
    return EnvironmentNumber("SELRECT_DIFFERENTIAL_CASES", SELRECT_DIFFERENTIAL_CASES);
}

std::uint64_t Seed() {
    return EnvironmentNumber("SELRECT_DIFFERENTIAL_SEED", 20240601);
}

const char* KindName(TCaseKind kind) {
    switch (kind) {
    case TCaseKind::Anywhere:
        return "Anywhere";
    case TCaseKind::NearPole:
        return "NearPole";
    case TCaseKind::NearAntimeridian:
        return "NearAntimeridian";
    case TCaseKind::OddInputs:
        return "OddInputs";
    case TCaseKind::OnRounding:
        return "OnRounding";
    }
    return "Unknown";
}

struct TBoundCheck {
    std::uint64_t Corners = 0;
    std::uint64_t Bounded = 0; // corners the double computation gave a bound for
    std::uint64_t Certain = 0; // corners whose two texts it could vouch for
    double LargestRatio = 0;   // |double - extended| / bound
};

// The bound must hold: the extended computation's degree values lie within it.
void CheckBounds(const TCornerCase& c, TBoundCheck& check) {
    const TDoubleCorners fast(c.Center.Lat, c.Center.Lon, c.H, c.V);
    const TExtendedCorners exact(c.Center.Lat, c.Center.Lon, c.H, c.V);
    for (const TCorner corner : {TCorner::LT, TCorner::LD, TCorner::RT, TCorner::RD}) {
        ++check.Corners;
        TBoundedCorner bounded{};
        if (!fast.Corner(corner, bounded))
            continue;
        ++check.Bounded;
        TDMSText lat;
        TDMSText lon;
        if (TryWriteDMS(bounded.Lat.Value, bounded.Lat.Bound, c.Separator, lat) &&
            TryWriteDMS(bounded.Lon.Value, bounded.Lon.Bound, c.Separator, lon))
            ++check.Certain;
        const TExtendedPoint degrees = exact.Degrees(corner);
        for (const auto& [value, reference] :
             {std::pair{bounded.Lat, static_cast<double>(degrees.Lat)},
              std::pair{bounded.Lon, static_cast<double>(degrees.Lon)}}) {
            const double error = std::fabs(value.Value - reference);
            ASSERT_LE(error, value.Bound)
                << "center " << c.Center.Lat << " " << c.Center.Lon << " H " << c.H << " V " << c.V
                << " corner " << static_cast<int>(corner);
            if (value.Bound > 0)
                check.LargestRatio = std::max(check.LargestRatio, error / value.Bound);
        }
    }
}

class CornerPaths : public testing::TestWithParam<TCaseKind> {};

TEST_P(CornerPaths, WriteWhatTheReferenceWrites) {
    const std::uint64_t count = std::max<std::uint64_t>(1, CaseCount() / CaseKindCount);
    TCornerCaseSource source(Seed() + static_cast<std::uint64_t>(GetParam()));
    std::uint64_t mismatches = 0;
    TBoundCheck check;
    for (std::uint64_t i = 0; i < count; ++i) {
        const TCornerCase c = source.Next(GetParam());
        const std::string difference =
            CheckCornerPaths(c.Center, c.H, c.V, c.Separator, i % ExtendedCheckInterval == 0);
        if (!difference.empty() && ++mismatches <= ReportedMismatches)
            ADD_FAILURE() << difference;
        if (i % BoundCheckInterval == 0) {
            CheckBounds(c, check);
            if (HasFatalFailure())
                return;
        }
    }
    EXPECT_EQ(mismatches, 0u);
    std::printf("%s: %llu cases, %llu mismatches; of %llu corners checked %llu bounded, %llu "
                "certain; largest error / bound %.3g\n",
                KindName(GetParam()), static_cast<unsigned long long>(count),
                static_cast<unsigned long long>(mismatches),
                static_cast<unsigned long long>(check.Corners),
                static_cast<unsigned long long>(check.Bounded),
                static_cast<unsigned long long>(check.Certain), check.LargestRatio);
}

INSTANTIATE_TEST_SUITE_P(Kinds, CornerPaths,
                         testing::Values(TCaseKind::Anywhere, TCaseKind::NearPole,
                                         TCaseKind::NearAntimeridian, TCaseKind::OddInputs,
                                         TCaseKind::OnRounding),
                         [](const testing::TestParamInfo<TCaseKind>& info) {
                             return std::string(KindName(info.param));
                         });

// Angles of every magnitude, and angles put on the middle of a hundredth of
// a second, the start of a minute and zero, then a few ulp to either side.
TEST(FormatDMS, WritesWhatTheReferenceWrites) {
    std::mt19937_64 random(Seed());
    std::uniform_real_distribution<double> unit(0, 1);
    const std::uint64_t count = std::max<std::uint64_t>(1, CaseCount());
    std::uint64_t mismatches = 0;
    for (std::uint64_t i = 0; i < count; ++i) {
        double x = std::pow(10.0, unit(random) * 30 - 12) * (random() % 2 == 0 ? 1 : -1);
        if (i % 2 == 1) {
            const double seconds = std::round(x * 360000) / 360000 * 3600;
            const double boundary = i % 6 == 1 ? std::round(seconds / 60) * 60
                                               : std::floor(seconds * 100) / 100 + 0.005;
            x = boundary / 3600;
            for (int k = static_cast<int>(random() % 9) - 4; k != 0; k += k < 0 ? 1 : -1)
                x = std::nextafter(x, k < 0 ? -INFINITY : INFINITY);
        }
        const char separator = random() % 2 == 0 ? '.' : ',';
        std::string expected;
        std::string actual;
        try {
            expected = FormatDMSReference(x, separator);
        } catch (const EAppError& e) {
            expected = std::string("throws ") + e.what();
        }
        try {
            actual = FormatDMS(x, separator);
        } catch (const EAppError& e) {
            actual = std::string("throws ") + e.what();
        }
        if (expected != actual && ++mismatches <= ReportedMismatches)
            ADD_FAILURE() << std::hexfloat << x << ": " << expected << " but " << actual;
    }
    EXPECT_EQ(mismatches, 0u);
}

} // namespace
