/*
 * Measures how far a computed sine, cosine, arctangent or arcsine lies from the value MPFR gives,
 * and draws the arguments to measure at. UlpError works in a set of numbers kept for its thread,
 * so it allocates none of them per call. The methods of TMathArguments share one random generator,
 * so the seed and the order of calls decide every argument; Scaled supplies the random magnitudes
 * and NearMultipleOfHalfPi the hard angles.
 */
#include "MathReference.h"

#include <mpfr.h>

#include <cmath>
#include <cstdio>
#include <limits>

namespace {

constexpr mpfr_prec_t ExactBits = 256;

// One set of MPFR numbers per thread, made once.
struct TScratch {
    TScratch() {
        mpfr_init2(y, ExactBits);
        mpfr_init2(x, ExactBits);
        mpfr_init2(exact, ExactBits);
        mpfr_init2(difference, ExactBits);
    }
    ~TScratch() {
        mpfr_clear(y);
        mpfr_clear(x);
        mpfr_clear(exact);
        mpfr_clear(difference);
    }
    // A copy would share the digits that the mpfr_t members point to, and both destructors would
    // free them.
    TScratch(const TScratch&) = delete;
    TScratch& operator=(const TScratch&) = delete;
    mpfr_t y;
    mpfr_t x;
    mpfr_t exact;
    mpfr_t difference;
};

TScratch& Scratch() {
    thread_local TScratch scratch;
    return scratch;
}

} // namespace

double UlpError(TMathFunction f, Extended result, Extended y, Extended x, int bits) {
    TScratch& s = Scratch();
    mpfr_set_ld(s.y, y, MPFR_RNDN);
    mpfr_set_ld(s.x, x, MPFR_RNDN);
    switch (f) {
    case TMathFunction::Sin:
        mpfr_sin(s.exact, s.y, MPFR_RNDN);
        break;
    case TMathFunction::Cos:
        mpfr_cos(s.exact, s.y, MPFR_RNDN);
        break;
    case TMathFunction::Atan2:
        mpfr_atan2(s.exact, s.y, s.x, MPFR_RNDN);
        break;
    case TMathFunction::ArcSin:
        mpfr_asin(s.exact, s.y, MPFR_RNDN);
        break;
    }
    // Zero has no exponent to take an ulp from, so it is settled before mpfr_get_exp.
    if (mpfr_zero_p(s.exact))
        return result == 0 ? 0 : std::numeric_limits<double>::infinity();
    mpfr_set_ld(s.difference, result, MPFR_RNDN);
    mpfr_sub(s.difference, s.difference, s.exact, MPFR_RNDN);
    // exact = m 2^e with 1/2 <= m < 1: an ulp of `bits` bits is 2^(e - bits),
    // but never below the smallest subnormal of the format.
    long exponent = mpfr_get_exp(s.exact) - bits;
    // The lower limit for an exact value of 1.5 plays no part: 1.5 is 0.75 * 2^1, so with 64 bits
    // an ulp is 2^-63. Any `bits` other than 64 gets the limit of double.
    const long smallest = bits == 64 ? -16445 : -1074;
    if (exponent < smallest)
        exponent = smallest;
    mpfr_mul_2si(s.difference, s.difference, -exponent, MPFR_RNDN);
    return std::fabs(mpfr_get_d(s.difference, MPFR_RNDN));
}

Extended NearMultipleOfHalfPi(std::int64_t k, int ulps) {
    mpfr_t v;
    mpfr_init2(v, ExactBits);
    mpfr_const_pi(v, MPFR_RNDN);
    mpfr_mul_si(v, v, static_cast<long>(k), MPFR_RNDN);
    mpfr_div_2ui(v, v, 1, MPFR_RNDN);
    Extended x = mpfr_get_ld(v, MPFR_RNDN);
    mpfr_clear(v);
    const Extended toward = ulps < 0 ? -std::numeric_limits<Extended>::infinity()
                                     : std::numeric_limits<Extended>::infinity();
    // Single steps keep the count right across a power of two, where the spacing changes.
    for (int i = 0; i < std::abs(ulps); ++i)
        x = std::nextafter(x, toward);
    return x;
}

// The magnitude lies from 2^(lowExponent - 1) up to, but not including, 2^highExponent: the top
// bit of the significand is set, so dividing it by 2^64 gives 1/2 or more and less than 1.
Extended TMathArguments::Scaled(int lowExponent, int highExponent) {
    // A random 64-bit significand times a power of two: every bit random.
    const std::uint64_t significand = m_random() | (std::uint64_t{1} << 63);
    const int exponent =
        lowExponent +
        static_cast<int>(m_random() % static_cast<std::uint64_t>(highExponent - lowExponent + 1));
    const Extended magnitude = std::ldexp(static_cast<Extended>(significand), exponent - 64);
    return m_random() % 2 == 0 ? magnitude : -magnitude;
}

Extended TMathArguments::Angle() {
    switch (m_random() % 4) {
    case 0:
        return std::uniform_real_distribution<double>(-1, 1)(m_random) * 10 +
               Scaled(-70, -40); // all 64 bits used
    case 1:
        return Scaled(-10, 63);
    case 2: {
        // Half the multiples have k from 1 to 100. For the others a shift by 2 to 63 bits spreads
        // k over all lengths; unshifted numbers would nearly all be huge.
        const std::int64_t k =
            m_random() % 2 == 0
                ? static_cast<std::int64_t>(m_random() % 100) + 1
                : static_cast<std::int64_t>(m_random() >> (2 + m_random() % 62)) + 1;
        const Extended x = NearMultipleOfHalfPi(k, static_cast<int>(m_random() % 9) - 4);
        return x < 0x1p63L ? (m_random() % 2 == 0 ? x : -x) : Scaled(-10, 62);
    }
    default:
        switch (m_random() % 3) {
        case 0:
            return Scaled(-16440, -20);
        case 1:
            // The factor stays above 7/8, so this covers the last eighth below 2^63.
            return std::nextafter(0x1p63L, Extended{0}) * (1 - std::fabs(Scaled(-64, -1)) / 4);
        default:
            return Scaled(-16445, -16383);
        }
    }
}

double TMathArguments::DoubleAngle() {
    for (;;) {
        const auto x = static_cast<double>(m_random() % 2 == 0 ? Angle() : Angle() / 0x1p57L);
        // Rounding to double can carry a value just below 2^63 up to 2^63 itself, which is out of
        // range, so it is drawn again.
        if (std::fabs(x) < 0x1p63)
            return x;
    }
}

void TMathArguments::Atan2Pair(Extended& y, Extended& x) {
    switch (m_random() % 6) {
    case 0: // near the diagonals
        x = Scaled(-30, 30);
        y = x * (1 + Scaled(-70, -1)) * (m_random() % 2 == 0 ? 1 : -1);
        return;
    case 1: // near the axes
        x = Scaled(-30, 30);
        y = x * Scaled(-80, -7);
        if (m_random() % 2 == 0)
            std::swap(x, y);
        return;
    case 2: // the ends of the exponent range
        x = Scaled(-16440, 16383);
        y = Scaled(-16440, 16383);
        return;
    default:
        x = Scaled(-20, 20);
        y = Scaled(-20, 20);
        return;
    }
}

void TMathArguments::Atan2DoublePair(double& y, double& x) {
    for (;;) {
        Extended wy = 0;
        Extended wx = 0;
        Atan2Pair(wy, wx);
        y = static_cast<double>(wy);
        x = static_cast<double>(wx);
        // Extended exponents go far beyond those of double: 2^2000 becomes infinite and 2^-2000
        // becomes zero. A single zero is kept, a pair of them is not.
        if (std::isfinite(y) && std::isfinite(x) && !(y == 0 && x == 0))
            return;
    }
}

double TMathArguments::ArcSinArgument() {
    if (m_random() % 4 == 0) {
        // Doubles just below 1 are 2^-53 apart, so this gives 1 or one of the eight doubles below
        // it.
        const double s = 1 - static_cast<double>(std::fabs(Scaled(-53, -50)));
        return m_random() % 2 == 0 ? s : -s;
    }
    return std::uniform_real_distribution<double>(-1, 1)(m_random);
}

std::string HexText(Extended x) {
    char text[64];
    std::snprintf(text, sizeof text, "%La", x);
    return text;
}
