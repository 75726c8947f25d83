// The project's own elementary functions: exact results where IEEE 754 or
// symmetry fixes them, and the error bounds against MPFR on a sample of
// arguments and on the worst cases the long sweep found.

#include "DoubleMath.h"
#include "ExtendedMath.h"
#include "MathBounds.h"
#include "MathReference.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

constexpr Extended Infinity = std::numeric_limits<Extended>::infinity();
constexpr Extended NaN = std::numeric_limits<Extended>::quiet_NaN();
constexpr Extended PiExtended = 3.14159265358979323846264338327950288L;
// Given as its own literal because 3 * PiExtended / 4 rounds in the multiplication and could miss
// the nearest value. Halves and quarters of PiExtended need no such care: dividing by a power of
// two changes only the exponent.
constexpr Extended ThreeQuarterPi = 0x9.6cbe3f9990e91a8p-2L; // nearest to 3 Pi/4
constexpr int SampleSize = 20000;

// Equality alone takes 0 and -0 for the same value, so the sign bit is compared as well. NaN is
// unequal even to itself and gets its own clause, which accepts any NaN for any other.
bool SameBits(Extended a, Extended b) {
    return (a == b && std::signbit(a) == std::signbit(b)) || (std::isnan(a) && std::isnan(b));
}

TEST(SinCosExtended, KeepsTheSignOfZero) {
    for (const Extended zero : {Extended{0}, -Extended{0}}) {
        EXPECT_TRUE(SameBits(SinExtended(zero), zero));
        EXPECT_EQ(CosExtended(zero), 1);
        const TSinCosDouble d = SinCosDouble(static_cast<double>(zero));
        // Widening the double result to Extended is exact and keeps the sign of zero, so SameBits
        // serves both precisions.
        EXPECT_TRUE(SameBits(d.Sin, zero));
        EXPECT_EQ(d.Cos, 1);
    }
}

TEST(SinCosExtended, GivesNaNBeyondItsRange) {
    // 2^63 itself is already out of range, on both sides of zero.
    for (const Extended x : {0x1p63L, -0x1p63L, 0x1p100L, Infinity, -Infinity, NaN}) {
        SCOPED_TRACE(HexText(x));
        EXPECT_TRUE(std::isnan(SinExtended(x)));
        EXPECT_TRUE(std::isnan(CosExtended(x)));
    }
    // With a 64-bit significand this is 2^63 - 0.5, one step inside the limit, and it must still
    // give a number.
    const Extended largest = std::nextafter(0x1p63L, Extended{0});
    EXPECT_FALSE(std::isnan(SinExtended(largest)));
}

TEST(SinCosExtended, SinAndCosAreThoseOfOneReductionAndOddAndEven) {
    // Each sample test has its own fixed seed, so a failure comes back on the next run with the
    // same argument.
    TMathArguments arguments(1);
    for (int i = 0; i < SampleSize; ++i) {
        const Extended x = arguments.Angle();
        const TSinCos both = SinCosExtended(x);
        // The comparison is exact, not within a tolerance: the pair and the single functions must
        // agree to the last bit, and changing the sign of x may change nothing but the sign of the
        // sine.
        ASSERT_TRUE(SameBits(both.Sin, SinExtended(x))) << HexText(x);
        ASSERT_TRUE(SameBits(both.Cos, CosExtended(x))) << HexText(x);
        ASSERT_TRUE(SameBits(SinExtended(-x), -both.Sin)) << HexText(x);
        ASSERT_TRUE(SameBits(CosExtended(-x), both.Cos)) << HexText(x);
    }
}

TEST(SinCosExtended, StayWithinTheirBoundOnASample) {
    TMathArguments arguments(2);
    for (int i = 0; i < SampleSize; ++i) {
        const Extended x = arguments.Angle();
        const TSinCos r = SinCosExtended(x);
        ASSERT_LE(UlpError(TMathFunction::Sin, r.Sin, x, 0, ExtendedBits), ExtendedBoundUlp)
            << HexText(x);
        ASSERT_LE(UlpError(TMathFunction::Cos, r.Cos, x, 0, ExtendedBits), ExtendedBoundUlp)
            << HexText(x);
    }
}

// Next to the multiples of Pi/2 the result is the small remainder itself:
// any error of the reduction would show here first.
TEST(SinCosExtended, StayWithinTheirBoundNextToMultiplesOfHalfPi) {
    // For even k the sine is the small remainder and for odd k the cosine is, so both functions
    // are checked on every argument although only one of them is hard there.
    for (std::int64_t k = 1; k <= 2000; ++k) {
        for (int ulps = -2; ulps <= 2; ++ulps) {
            const Extended x = NearMultipleOfHalfPi(k, ulps);
            const TSinCos r = SinCosExtended(x);
            ASSERT_LE(UlpError(TMathFunction::Sin, r.Sin, x, 0, ExtendedBits), ExtendedBoundUlp)
                << HexText(x);
            ASSERT_LE(UlpError(TMathFunction::Cos, r.Cos, x, 0, ExtendedBits), ExtendedBoundUlp)
                << HexText(x);
        }
    }
    // Fourteen multiples between 2^40 and 2^62. The + 1 makes k alternate between even and odd, so
    // sine and cosine take turns at being the small one; a plain factor of 3 would keep every k
    // even.
    for (std::int64_t k = std::int64_t{1} << 40; k < std::int64_t{1} << 62; k = k * 3 + 1) {
        const Extended x = NearMultipleOfHalfPi(k, 0);
        const TSinCos r = SinCosExtended(x);
        EXPECT_LE(UlpError(TMathFunction::Sin, r.Sin, x, 0, ExtendedBits), ExtendedBoundUlp)
            << HexText(x);
        EXPECT_LE(UlpError(TMathFunction::Cos, r.Cos, x, 0, ExtendedBits), ExtendedBoundUlp)
            << HexText(x);
    }
}

// One-argument functions take Y and leave X at 0. Arguments of the double functions are held here
// too, which loses nothing.
struct TWorstArgument {
    TMathFunction Function;
    Extended Y;
    Extended X;
    double Found; // ulp, as the sweep found it
};

// The largest errors of the long sweep (MathSweepTest.cpp): each stays
// within its bound and where it was found.
TEST(ElementaryFunctions, StayWithinTheirBoundAtTheWorstCasesFound) {
    // Found has four decimals, so its own rounding takes up to 0.00005 of this. The check works
    // both ways: a result that becomes more accurate also fails, and then the recorded figure has
    // to be renewed.
    constexpr double FoundTolerance = 0.0001;
    const std::vector<TWorstArgument> extended = {
        {TMathFunction::Sin, 0xc.9d90949309d5444p+1L, 0, 0.5209},
        {TMathFunction::Sin, 0xb.5973f7515ce1a1fp+25L, 0, 0.5180},
        {TMathFunction::Sin, 0xf.52093917eff3335p+39L, 0, 0.5176},
        {TMathFunction::Cos, 0xb.fa990048f071396p-1L, 0, 0.5154},
        {TMathFunction::Cos, 0x9.367feff887de031p-1L, 0, 0.5151},
        {TMathFunction::Cos, 0xf.ffa05ce51d1c0b5p+59L, 0, 0.5117},
        {TMathFunction::Atan2, -0xd.0c5d79c44c8bc47p+1L, 0x9.7457e7a73c44e4bp+0L, 0.5000},
        {TMathFunction::Atan2, -0xb.34ba101d3c5ada3p+7L, -0xb.83526111d200105p+15L, 0.5000},
    };
    for (const TWorstArgument& w : extended) {
        SCOPED_TRACE(HexText(w.Y) + " " + HexText(w.X));
        // The last branch takes everything that is neither Sin nor Cos as Atan2, so the list above
        // may hold only these three functions.
        const Extended result = w.Function == TMathFunction::Sin   ? SinExtended(w.Y)
                                : w.Function == TMathFunction::Cos ? CosExtended(w.Y)
                                                                   : Atan2Extended(w.Y, w.X);
        const double error = UlpError(w.Function, result, w.Y, w.X, ExtendedBits);
        EXPECT_LE(error, ExtendedBoundUlp);
        EXPECT_NEAR(error, w.Found, FoundTolerance);
    }
    // These literals have at most 53 significant bits, so the casts to double below are exact and
    // the functions get the very arguments that were recorded.
    const std::vector<TWorstArgument> doubles = {
        {TMathFunction::Sin, -0xe.1077ab1b1f48p-7L, 0, 1.4234},
        {TMathFunction::Cos, -0xf.81f4d718bca5p-1L, 0, 1.4208},
        {TMathFunction::ArcSin, -0xf.a8208de28feep-6L, 0, 2.2340},
        {TMathFunction::ArcSin, -0xf.a91900e7264ap-6L, 0, 2.0917},
        {TMathFunction::Atan2, 0xf.fb134ee7e49f8p+12L, 0xf.fafd30896bf5p+16L, 1.4145},
        {TMathFunction::Atan2, 0xc.0eb14b72b823p+9L, 0x9.a9508c3eea508p+16L, 1.4004},
    };
    for (const TWorstArgument& w : doubles) {
        SCOPED_TRACE(HexText(w.Y) + " " + HexText(w.X));
        const auto y = static_cast<double>(w.Y);
        const auto x = static_cast<double>(w.X);
        double result = 0;
        switch (w.Function) {
        case TMathFunction::Sin:
            result = SinCosDouble(y).Sin;
            break;
        case TMathFunction::Cos:
            result = SinCosDouble(y).Cos;
            break;
        case TMathFunction::ArcSin:
            result = ArcSinDouble(y);
            break;
        case TMathFunction::Atan2:
            result = Atan2Double(y, x);
            break;
        }
        // The error is measured at the double arguments the function received, and in ulp of 53
        // bits.
        const double error = UlpError(w.Function, result, y, x, DoubleBits);
        EXPECT_LE(error, DoubleBoundUlp);
        EXPECT_NEAR(error, w.Found, FoundTolerance);
    }
}

// The extended values closest to a multiple of Pi/2 (continued fractions of
// Pi/2; none below 2^63 comes closer than 2^-68.7): the remainder is all
// that is left of sin or cos there, to its last bit.
TEST(SinCosExtended, StayWithinTheirBoundWhereAMultipleOfHalfPiComesClosest) {
    // The first entry lies just below 2^49 and its remainder is near 2^-68, so about 117 leading
    // bits cancel. A result good to 64 bits then needs some 181 bits of the multiple of Pi/2, far
    // more than one Extended holds.
    const std::vector<Extended> closest = {
        0xFB3AB09A4BA1D149p-15L, // 2^-68.2 from 351706309551275 Pi/2
        0x8CFA9DCCAE6CF42Cp-54L, // 2^-67.2 from 359 Pi/2
        0x92EBC57F85963E64p-3L,  // 2^-67.2 from 842468587426513207 Pi/2
        0x9A09018F04F2C2D4p-34L, // 2^-66.3 from 411301173 Pi/2
        0xFB53D14AA9C2F2C2p-61L, // 2^-65.7 from 5 Pi/2, the closest below 64
        0xC90FDAA22168C235p-63L, // 2^-65.1 from Pi/2
        0xE87A54CB76A1208Dp-58L, // 2^-64.2 from 37 Pi/2
    };
    for (const Extended x : closest) {
        // Both neighbours are tried as well, so the remainder is checked just off the closest
        // point on either side.
        for (const Extended y : {x, std::nextafter(x, Extended{0}), std::nextafter(x, Infinity)}) {
            SCOPED_TRACE(HexText(y));
            const TSinCos r = SinCosExtended(y);
            EXPECT_LE(UlpError(TMathFunction::Sin, r.Sin, y, 0, ExtendedBits), ExtendedBoundUlp);
            EXPECT_LE(UlpError(TMathFunction::Cos, r.Cos, y, 0, ExtendedBits), ExtendedBoundUlp);
            // Rounding to double moves the argument away from the multiple: the value nearest to
            // Pi/2 becomes the double nearest to Pi/2, whose cosine is about 6.1e-17. The
            // reference is therefore computed at the rounded argument, not at y.
            const TSinCosDouble d = SinCosDouble(static_cast<double>(y));
            EXPECT_LE(UlpError(TMathFunction::Sin, d.Sin, static_cast<double>(y), 0, DoubleBits),
                      DoubleBoundUlp);
            EXPECT_LE(UlpError(TMathFunction::Cos, d.Cos, static_cast<double>(y), 0, DoubleBits),
                      DoubleBoundUlp);
        }
    }
}

struct TZeroCase {
    Extended Y;
    Extended X;
    Extended Expected;
};

TEST(Atan2Extended, GivesTheIEEEResultsForZerosAndInfinities) {
    const Extended half = PiExtended / 2;
    const Extended quarter = PiExtended / 4;
    // Rows are y, x and the expected angle. Negative zero is written -Extended{0} because -0 is an
    // integer and has no sign. The sign of a zero x matters as much as that of y: (0, 0) gives 0
    // but (0, -0) gives Pi.
    const std::vector<TZeroCase> cases = {
        {0, 0, 0},
        {-Extended{0}, 0, -Extended{0}},
        {0, -Extended{0}, PiExtended},
        {-Extended{0}, -Extended{0}, -PiExtended},
        {0, 5, 0},
        {-Extended{0}, 5, -Extended{0}},
        {0, -5, PiExtended},
        {-Extended{0}, -5, -PiExtended},
        {5, 0, half},
        {-5, -Extended{0}, -half},
        {Infinity, Infinity, quarter},
        {-Infinity, Infinity, -quarter},
        {Infinity, -Infinity, ThreeQuarterPi},
        {-Infinity, -Infinity, -ThreeQuarterPi},
        {Infinity, 5, half},
        {-Infinity, -5, -half},
        {5, Infinity, 0},
        {-5, Infinity, -Extended{0}},
        {5, -Infinity, PiExtended},
        {-5, -Infinity, -PiExtended},
    };
    for (const TZeroCase& c : cases) {
        SCOPED_TRACE(HexText(c.Y) + " " + HexText(c.X));
        EXPECT_TRUE(SameBits(Atan2Extended(c.Y, c.X), c.Expected))
            << HexText(Atan2Extended(c.Y, c.X));
        // The same table serves the double function: zeros, fives and infinities convert exactly,
        // and only the expected angle is rounded.
        EXPECT_TRUE(SameBits(Atan2Double(static_cast<double>(c.Y), static_cast<double>(c.X)),
                             static_cast<double>(c.Expected)));
    }
    EXPECT_TRUE(std::isnan(Atan2Extended(NaN, 1)));
    EXPECT_TRUE(std::isnan(Atan2Extended(1, NaN)));
}

TEST(Atan2Extended, StaysWithinItsBoundOnASample) {
    TMathArguments arguments(3);
    for (int i = 0; i < SampleSize; ++i) {
        Extended y = 0;
        Extended x = 0;
        arguments.Atan2Pair(y, x);
        ASSERT_LE(UlpError(TMathFunction::Atan2, Atan2Extended(y, x), y, x, ExtendedBits),
                  ExtendedBoundUlp)
            << HexText(y) << " " << HexText(x);
    }
}

TEST(DoubleMath, StaysWithinItsBoundOnASample) {
    TMathArguments arguments(4);
    // All draws come from one generator in a fixed order, so adding or moving one changes every
    // argument after it.
    for (int i = 0; i < SampleSize; ++i) {
        const double a = arguments.DoubleAngle();
        const TSinCosDouble r = SinCosDouble(a);
        ASSERT_LE(UlpError(TMathFunction::Sin, r.Sin, a, 0, DoubleBits), DoubleBoundUlp) << a;
        ASSERT_LE(UlpError(TMathFunction::Cos, r.Cos, a, 0, DoubleBits), DoubleBoundUlp) << a;
        double y = 0;
        double x = 0;
        arguments.Atan2DoublePair(y, x);
        ASSERT_LE(UlpError(TMathFunction::Atan2, Atan2Double(y, x), y, x, DoubleBits),
                  DoubleBoundUlp)
            << y << " " << x;
        const double s = arguments.ArcSinArgument();
        ASSERT_LE(UlpError(TMathFunction::ArcSin, ArcSinDouble(s), s, 0, DoubleBits),
                  DoubleBoundUlp)
            << s;
    }
}

TEST(DoubleMath, ArcSinIsOddAndEndsAtTheQuarterTurns) {
    // The end points must give the double nearest to Pi/2 exactly, not merely a value within the
    // bound.
    EXPECT_EQ(ArcSinDouble(1), static_cast<double>(PiExtended / 2));
    EXPECT_EQ(ArcSinDouble(-1), -static_cast<double>(PiExtended / 2));
    EXPECT_TRUE(SameBits(ArcSinDouble(-0.0), -0.0));
    // 1 + 2^-52 is the first double outside the domain; it must give NaN and not be clamped to a
    // quarter turn.
    EXPECT_TRUE(std::isnan(ArcSinDouble(std::nextafter(1.0, 2.0))));
    EXPECT_TRUE(std::isnan(ArcSinDouble(NAN)));
    for (const double s : {0.1, 0.5, 0.75, 0.999999})
        EXPECT_EQ(ArcSinDouble(-s), -ArcSinDouble(s));
}

} // namespace
