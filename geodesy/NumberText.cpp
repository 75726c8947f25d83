#include "NumberText.h"

#include "Errors.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr int MinPrecision = 2;
constexpr int MaxPrecision = 18;
constexpr int MaxDecimals = 18;

// Exponent digits stop being read once the exponent is this large: any value
// beyond it already overflows or underflows, and it keeps the sum bounded.
constexpr int ExponentDigitLimit = 500;

// 10^27 = 2^27 * 5^27 and 5^27 < 2^64: up to here the powers are exact.
constexpr int ExactPowerLimit = 27;
// The largest power of ten below the extended range's end (about 1.19E4932).
constexpr int LargestFinitePower = 4932;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// 5^n as a number of 64-bit limbs, least significant first.
using TLimbs = std::vector<std::uint64_t>;

void MultiplyByFive(TLimbs& limbs) {
    std::uint64_t carry = 0;
    for (std::uint64_t& limb : limbs) {
        // limb * 5 + carry < 2^67: split into the low 64 bits and the rest.
        const std::uint64_t low = limb << 2;
        const std::uint64_t sum = low + limb;
        const std::uint64_t next = (limb >> 62) + (sum < low ? 1 : 0);
        limb = sum + carry;
        carry = next + (limb < carry ? 1 : 0);
    }
    if (carry != 0)
        limbs.push_back(carry);
}

// The extended value nearest to the whole number held in limbs, times 2^shift,
// ties to even: the top 64 bits are the significand, the bits below round it.
Extended RoundedLimbs(const TLimbs& limbs, int shift) {
    if (limbs.size() == 1)
        return std::ldexp(static_cast<Extended>(limbs[0]), shift);
    const int bits =
        static_cast<int>(limbs.size() - 1) * 64 + static_cast<int>(std::bit_width(limbs.back()));
    const auto bitAt = [&](int index) {
        return (limbs[static_cast<std::size_t>(index / 64)] >> (index % 64)) & 1;
    };
    const int dropped = bits - 64;
    std::uint64_t significand = 0;
    for (int index = bits - 1; index >= dropped; --index)
        significand = (significand << 1) | bitAt(index);
    const bool half = bitAt(dropped - 1) != 0;
    bool below = false;
    for (int index = 0; index < dropped - 1 && !below; ++index)
        below = bitAt(index) != 0;
    int exponent = shift + dropped;
    if (half && (below || (significand & 1) != 0)) {
        ++significand;
        if (significand == 0) {
            significand = std::uint64_t{1} << 63;
            ++exponent;
        }
    }
    return std::ldexp(static_cast<Extended>(significand), exponent);
}

// 10^n = 5^n * 2^n for every n up to LargestFinitePower, each rounded once
// from the exact power: products of rounded powers would drift in the last
// bits, and the C library's decimal reader cannot be trusted with the
// extended range everywhere (some read long double only as far as double).
std::vector<Extended> RoundedPowersOfTen() {
    std::vector<Extended> powers;
    powers.reserve(LargestFinitePower + 1);
    TLimbs fivePower{1};
    for (int n = 0; n <= LargestFinitePower; ++n) {
        powers.push_back(RoundedLimbs(fivePower, n));
        MultiplyByFive(fivePower);
    }
    return powers;
}

// Ten to the power n (n >= 0) as the extended value nearest to it; infinity
// when that lies beyond the extended range.
Extended PowerOfTen(std::int64_t n) {
    if (n <= ExactPowerLimit) {
        Extended power = 1;
        for (std::int64_t i = 0; i < n; ++i)
            power *= 10;
        return power;
    }
    if (n > LargestFinitePower)
        return HUGE_VALL;
    static const std::vector<Extended> powers = RoundedPowersOfTen();
    return powers[static_cast<std::size_t>(n)];
}

// |x| as 0.d1d2...dn * 10^Exponent with d1 != 0 and no trailing zeros.
struct TDecimalDigits {
    std::array<char, MaxPrecision> Digits{};
    int Count = 0;
    int Exponent = 0;
};

// Integers below 10^18 already have at most 18 digits: write them directly,
// which keeps degrees and minutes off the slower general path.
bool IntegerDigits(const TExtendedParts& parts, TDecimalDigits& result) {
    constexpr std::uint64_t Limit = 1000000000000000000ULL;
    const int shift = -parts.Exponent;
    if (shift < 0 || shift > 63 || (parts.Significand & ((std::uint64_t{1} << shift) - 1)) != 0)
        return false;
    std::uint64_t n = parts.Significand >> shift;
    if (n >= Limit)
        return false;
    std::array<char, 20> reversed{};
    int count = 0;
    while (n != 0) {
        reversed[count++] = static_cast<char>('0' + n % 10);
        n /= 10;
    }
    result.Exponent = count;
    result.Count = 0;
    for (int i = count - 1; i >= 0; --i)
        result.Digits[result.Count++] = reversed[i];
    return true;
}

constexpr int LargestTablePower = 19; // 10^19 < 2^64 < 10^20
constexpr auto Pow10Table = [] {
    std::array<std::uint64_t, LargestTablePower + 1> table{};
    std::uint64_t power = 1;
    for (std::uint64_t& entry : table) {
        entry = power;
        power *= 10;
    }
    return table;
}();

// The 18 digits of magnitudes from about 0.01 to 10^18, which covers every
// seconds value, exactly in 128-bit integers: magnitude = m / 2^q with a
// 64-bit m, so m * 10^s (s <= 19) fits, and the quotient by 2^q rounds to
// nearest, ties to even, as the general conversion does.
bool ScaledDigits(const TExtendedParts& parts, TDecimalDigits& result) {
    using UInt128 = unsigned __int128;
    constexpr std::uint64_t Lowest18 = Pow10Table[17];
    constexpr std::uint64_t Beyond18 = Pow10Table[18];
    // log10(2), enough to estimate the decimal exponent from the binary one.
    constexpr double Log10Of2 = 0.30102999566398119521;

    const std::uint64_t m = parts.Significand;
    const int q = -parts.Exponent;
    if (q < 1 || q > 127 || m == 0)
        return false;

    const int log2Floor = 63 - std::countl_zero(m) - q;
    int decimalExponent = static_cast<int>(std::floor(log2Floor * Log10Of2));
    // The estimate can be one too low; the exact quotient settles it.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int s = MaxPrecision - 1 - decimalExponent;
        if (s > LargestTablePower) {
            ++decimalExponent;
            continue;
        }
        if (s < 0)
            return false;
        const UInt128 product = static_cast<UInt128>(m) * Pow10Table[s];
        UInt128 whole = product >> q;
        if (whole >= Beyond18) {
            ++decimalExponent;
            continue;
        }
        if (whole < Lowest18) {
            --decimalExponent;
            continue;
        }
        const UInt128 rest = product - (whole << q);
        const UInt128 half = static_cast<UInt128>(1) << (q - 1);
        if (rest > half || (rest == half && (whole & 1) != 0))
            ++whole;
        result.Exponent = decimalExponent + 1;
        if (whole == Beyond18) {
            whole = Lowest18;
            ++result.Exponent;
        }
        auto n = static_cast<std::uint64_t>(whole);
        result.Count = MaxPrecision;
        for (int i = MaxPrecision - 1; i >= 0; --i) {
            result.Digits[i] = static_cast<char>('0' + n % 10);
            n /= 10;
        }
        return true;
    }
    return false;
}

// |x| rounded to 18 significant digits, to nearest. x is finite and non-zero.
TDecimalDigits EighteenDigits(Extended x) {
    TDecimalDigits result;
    const Extended magnitude = std::fabs(x);
    const TExtendedParts parts = DecomposeExtended(magnitude);
    if (!IntegerDigits(parts, result) && !ScaledDigits(parts, result)) {
        // "d.ddddddddddddddddde+NNNN": the conversion is exact and locale-free.
        char text[40];
        const auto [end, error] = std::to_chars(text, text + sizeof text, magnitude,
                                                std::chars_format::scientific, MaxPrecision - 1);
        const char* p = text;
        result.Digits[result.Count++] = *p++;
        ++p;
        while (*p != 'e')
            result.Digits[result.Count++] = *p++;
        ++p;
        if (*p == '+')
            ++p;
        int exponent = 0;
        std::from_chars(p, end, exponent);
        result.Exponent = exponent + 1;
    }
    while (result.Count > 0 && result.Digits[result.Count - 1] == '0')
        --result.Count;
    return result;
}

// Keeps the first `keep` digits, rounding half away from zero on the digits at
// hand; a carry out of the first digit raises the exponent. Count 0 means zero.
void RoundDigits(TDecimalDigits& d, int keep) {
    if (keep >= d.Count)
        return;
    if (keep < 0) {
        d.Count = 0;
        return;
    }
    const bool up = d.Digits[keep] >= '5';
    d.Count = keep;
    if (up) {
        int i = keep - 1;
        while (i >= 0 && d.Digits[i] == '9')
            --i;
        if (i < 0) {
            d.Digits[0] = '1';
            d.Count = 1;
            ++d.Exponent;
        } else {
            ++d.Digits[i];
            d.Count = i + 1;
        }
    }
    while (d.Count > 0 && d.Digits[d.Count - 1] == '0')
        --d.Count;
}

std::string NonFiniteText(Extended x) {
    if (std::isnan(x))
        return "NAN";
    return x < 0 ? "-INF" : "INF";
}

} // namespace

Extended ParseNumber(std::string_view text, char decimalSeparator) {
    const std::size_t size = text.size();
    std::size_t i = 0;
    while (i < size && text[i] == ' ')
        ++i;

    bool negative = false;
    if (i < size && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }

    Extended mantissa = 0;
    std::int64_t fractionDigits = 0;
    bool separatorSeen = false;
    bool mantissaSeen = false;
    for (; i < size; ++i) {
        const char c = text[i];
        if (IsDigit(c)) {
            // One rounding per step, exactly as the digits arrive: beyond 19
            // digits the value depends on it.
            mantissa = mantissa * 10 + (c - '0');
            if (separatorSeen)
                ++fractionDigits;
        } else if (c == decimalSeparator && !separatorSeen) {
            separatorSeen = true;
        } else {
            break;
        }
        mantissaSeen = true;
    }
    if (!mantissaSeen)
        throw EConvertError(text);

    std::int64_t exponent = 0;
    if (i < size && (text[i] == 'E' || text[i] == 'e')) {
        ++i;
        bool exponentNegative = false;
        if (i < size && (text[i] == '+' || text[i] == '-')) {
            exponentNegative = text[i] == '-';
            ++i;
        }
        while (i < size && IsDigit(text[i]) && exponent < ExponentDigitLimit)
            exponent = exponent * 10 + (text[i++] - '0');
        if (exponentNegative)
            exponent = -exponent;
    }

    while (i < size && text[i] == ' ')
        ++i;
    if (i != size)
        throw EConvertError(text);

    Extended value = mantissa;
    const std::int64_t power = exponent - fractionDigits;
    if (value != 0 && power > 0) {
        value *= PowerOfTen(power);
    } else if (value != 0 && power < 0) {
        // A divisor beyond the extended range is applied in steps, so a long
        // run of decimals still gives its (tiny or zero) quotient.
        std::int64_t remaining = -power;
        while (remaining > LargestFinitePower) {
            value /= PowerOfTen(LargestFinitePower);
            remaining -= LargestFinitePower;
        }
        value /= PowerOfTen(remaining);
    }
    if (!std::isfinite(value))
        throw EConvertError(text);
    return negative ? -value : value;
}

std::string FormatGeneral(Extended x, int precision, char decimalSeparator) {
    const int p = std::clamp(precision, MinPrecision, MaxPrecision);
    if (!std::isfinite(x))
        return NonFiniteText(x);
    if (x == 0)
        return "0";

    TDecimalDigits d = EighteenDigits(x);
    RoundDigits(d, p);
    const std::string_view digits(d.Digits.data(), d.Count);
    const int e = d.Exponent;

    std::string result;
    if (x < 0)
        result += '-';
    if (e >= -3 && e <= p) {
        if (e <= 0) {
            result += '0';
            result += decimalSeparator;
            result.append(-e, '0');
            result += digits;
        } else if (d.Count <= e) {
            result += digits;
            result.append(e - d.Count, '0');
        } else {
            result += digits.substr(0, e);
            result += decimalSeparator;
            result += digits.substr(e);
        }
    } else {
        result += digits[0];
        if (d.Count > 1) {
            result += decimalSeparator;
            result += digits.substr(1);
        }
        result += 'E';
        char exponentText[8];
        const auto [end, error] =
            std::to_chars(exponentText, exponentText + sizeof exponentText, e - 1);
        result.append(exponentText, end);
    }
    return result;
}

std::string FormatFixed(Extended x, int precision, int decimals, char decimalSeparator) {
    const int p = std::clamp(precision, MinPrecision, MaxPrecision);
    const int k = std::clamp(decimals, 0, MaxDecimals);
    if (!std::isfinite(x))
        return NonFiniteText(x);

    TDecimalDigits d;
    if (x != 0) {
        d = EighteenDigits(x);
        RoundDigits(d, std::min(d.Exponent + k, p));
        if (d.Count > 0 && d.Exponent > p)
            return FormatGeneral(x, p, decimalSeparator);
    }
    const bool zero = d.Count == 0;
    const int e = zero ? 0 : d.Exponent;

    // Digit at position `place` counted from the first significant one;
    // zeros before it and after the last kept one.
    auto digitAt = [&d](int place) {
        return place >= 0 && place < d.Count ? d.Digits[place] : '0';
    };

    std::string result;
    if (x < 0 && !zero)
        result += '-';
    if (e > 0) {
        for (int i = 0; i < e; ++i)
            result += digitAt(i);
    } else {
        result += '0';
    }
    if (k > 0) {
        result += decimalSeparator;
        for (int i = 0; i < k; ++i)
            result += digitAt(e + i);
    }
    return result;
}
