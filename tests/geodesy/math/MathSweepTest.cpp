// The long check of the elementary functions against MPFR: millions of
// seeded arguments of every kind (MathReference.h), each result within the
// promised bound, and a table of the largest errors found. The count comes
// from SELRECT_MATH_SWEEP_ARGUMENTS (default: the build's), the seed from
// SELRECT_MATH_SWEEP_SEED.

#include "DoubleMath.h"
#include "ExtendedMath.h"
#include "MathBounds.h"
#include "MathReference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

// The largest errors found with the default seed, a million arguments each
// (ulp of the result; arguments as written by %La):
//   SinExtended    0.5209  0xc.9d90949309d5444p+1
//                  0.5180  0xb.5973f7515ce1a1fp+25
//                  0.5176  0xf.52093917eff3335p+39
//   CosExtended    0.5154  0xb.fa990048f071396p-1
//                  0.5151  0x9.367feff887de031p-1
//                  0.5117  0xf.ffa05ce51d1c0b5p+59
//   Atan2Extended  0.5000  -0xd.0c5d79c44c8bc47p+1, 0x9.7457e7a73c44e4bp+0
//                  0.5000  -0xb.34ba101d3c5ada3p+7, -0xb.83526111d200105p+15
//   SinCosDouble   1.4234  -0xe.1077ab1b1f48p-7 (sin)
//                  1.4208  -0xf.81f4d718bca5p-1 (cos)
//   ArcSinDouble   2.2340  -0xf.a8208de28feep-6
//                  2.0917  -0xf.a91900e7264ap-6
//   Atan2Double    1.4145  0xf.fb134ee7e49f8p+12, 0xf.fafd30896bf5p+16
//                  1.4004  0xc.0eb14b72b823p+9, 0x9.a9508c3eea508p+16
// ExtendedMathTest.cpp checks these on every run.

#ifndef SELRECT_MATH_SWEEP_ARGUMENTS
#define SELRECT_MATH_SWEEP_ARGUMENTS 1000000
#endif

namespace {

constexpr std::size_t ReportedWorstCases = 5;

std::uint64_t EnvironmentNumber(const char* name, std::uint64_t fallback) {
    const char* text = std::getenv(name);
    return text != nullptr && *text != '\0' ? std::strtoull(text, nullptr, 10) : fallback;
}

std::uint64_t ArgumentCount() {
    return EnvironmentNumber("SELRECT_MATH_SWEEP_ARGUMENTS", SELRECT_MATH_SWEEP_ARGUMENTS);
}

std::uint64_t Seed() {
    return EnvironmentNumber("SELRECT_MATH_SWEEP_SEED", 20261217);
}

// The largest errors of one function, largest first.
class TWorstCases {
public:
    explicit TWorstCases(std::string name) : m_name(std::move(name)) {}

    void Add(double error, Extended y, Extended x = 0) {
        if (m_cases.size() == ReportedWorstCases && error <= m_cases.back().Error)
            return;
        m_cases.push_back({error, y, x});
        std::sort(m_cases.begin(), m_cases.end(),
                  [](const TWorstCase& a, const TWorstCase& b) { return a.Error > b.Error; });
        if (m_cases.size() > ReportedWorstCases)
            m_cases.pop_back();
    }

    void Print(std::uint64_t count, bool twoArguments) const {
        std::printf("%s on %llu arguments, largest errors (ulp):\n", m_name.c_str(),
                    static_cast<unsigned long long>(count));
        for (const TWorstCase& c : m_cases)
            std::printf("  %.4f  %s%s%s\n", c.Error, HexText(c.Y).c_str(), twoArguments ? ", " : "",
                        twoArguments ? HexText(c.X).c_str() : "");
    }

    double Largest() const { return m_cases.empty() ? 0 : m_cases.front().Error; }

private:
    std::string m_name;
    std::vector<TWorstCase> m_cases;
};

TEST(MathSweep, SinCosExtendedWithinTheirBound) {
    TMathArguments arguments(Seed());
    TWorstCases sine("SinExtended");
    TWorstCases cosine("CosExtended");
    const std::uint64_t count = ArgumentCount();
    for (std::uint64_t i = 0; i < count; ++i) {
        const Extended x = arguments.Angle();
        const TSinCos r = SinCosExtended(x);
        sine.Add(UlpError(TMathFunction::Sin, r.Sin, x, 0, ExtendedBits), x);
        cosine.Add(UlpError(TMathFunction::Cos, r.Cos, x, 0, ExtendedBits), x);
    }
    sine.Print(count, false);
    cosine.Print(count, false);
    EXPECT_LE(sine.Largest(), ExtendedBoundUlp);
    EXPECT_LE(cosine.Largest(), ExtendedBoundUlp);
}

TEST(MathSweep, Atan2ExtendedWithinItsBound) {
    TMathArguments arguments(Seed() + 1);
    TWorstCases worst("Atan2Extended");
    const std::uint64_t count = ArgumentCount();
    for (std::uint64_t i = 0; i < count; ++i) {
        Extended y = 0;
        Extended x = 0;
        arguments.Atan2Pair(y, x);
        worst.Add(UlpError(TMathFunction::Atan2, Atan2Extended(y, x), y, x, ExtendedBits), y, x);
    }
    worst.Print(count, true);
    EXPECT_LE(worst.Largest(), ExtendedBoundUlp);
}

TEST(MathSweep, DoubleFunctionsWithinTheirBound) {
    TMathArguments arguments(Seed() + 2);
    TWorstCases sine("SinCosDouble (sin)");
    TWorstCases cosine("SinCosDouble (cos)");
    TWorstCases arcSine("ArcSinDouble");
    TWorstCases arcTangent("Atan2Double");
    const std::uint64_t count = ArgumentCount();
    for (std::uint64_t i = 0; i < count; ++i) {
        const double a = arguments.DoubleAngle();
        const TSinCosDouble r = SinCosDouble(a);
        sine.Add(UlpError(TMathFunction::Sin, r.Sin, a, 0, DoubleBits), a);
        cosine.Add(UlpError(TMathFunction::Cos, r.Cos, a, 0, DoubleBits), a);
        const double s = arguments.ArcSinArgument();
        arcSine.Add(UlpError(TMathFunction::ArcSin, ArcSinDouble(s), s, 0, DoubleBits), s);
        double y = 0;
        double x = 0;
        arguments.Atan2DoublePair(y, x);
        arcTangent.Add(UlpError(TMathFunction::Atan2, Atan2Double(y, x), y, x, DoubleBits), y, x);
    }
    sine.Print(count, false);
    cosine.Print(count, false);
    arcSine.Print(count, false);
    arcTangent.Print(count, true);
    for (const TWorstCases* w : {&sine, &cosine, &arcSine, &arcTangent})
        EXPECT_LE(w->Largest(), DoubleBoundUlp);
}

} // namespace
