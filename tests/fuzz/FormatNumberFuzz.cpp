// FormatGeneral and FormatFixed on any double, precision and count of
// decimals: the texts read back within the rounding they promise.
#include "FuzzSupport.h"
#include "FuzzTargets.h"
#include "NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace {

// Formats two numbers per input. An extended value is checked only for its characters and for how
// non-finite results are written. A finite double is also read back by CheckGeneral and
// CheckFixed, which allow half a unit of the last kept digit plus small slacks for the 18-digit
// step and the reading. Both clamp the fuzzed precision and decimals themselves, so out-of-range
// requests must act like the nearest limit.
constexpr int CornerPrecision = 15;
constexpr int CornerDecimals = 8;
// Below this the precision of 15 digits does not bind at 8 decimals.
constexpr double CornerRange = 1e7;
// The digits first come from rounding to 18 significant digits.
constexpr Extended EighteenDigitSlack = 0.5e-17L;
// Relative, like the slack above: both are multiplied by the number's magnitude before use.
constexpr Extended ReadSlack = 4 * std::numeric_limits<Extended>::epsilon();

// E of |x| = 0.d1d2... x 10^E, after the rounding to 18 digits the formats make.
int DecimalExponent(Extended x) {
    // The longest text has 18 digits, a point, and an exponent of a letter, a sign and a few
    // digits, so it fits and the error code can go unused.
    char text[48];
    const auto [end, error] =
        std::to_chars(text, text + sizeof text, std::fabs(x), std::chars_format::scientific, 17);
    const std::string_view written(text, static_cast<std::size_t>(end - text));
    int exponent = 0;
    const auto e = written.find('e');
    const char* first = text + e + 1;
    // from_chars accepts a minus but no plus, and would leave the exponent at 0.
    if (*first == '+')
        ++first;
    std::from_chars(first, end, exponent);
    // The text has one digit before the point, while E counts from 0.d1d2, hence one more: 123.45
    // is written 1.2345e+02 and gives 3.
    return exponent + 1;
}

Extended PowerOfTen(int n) {
    return std::pow(10.0L, static_cast<Extended>(n));
}

Extended Read(const std::string& text, char separator) {
    Extended value = 0;
    if (const auto failure = Attempt([&] { value = ParseNumber(text, separator); }))
        FailProperty("a formatted number does not read back", text + " | " + failure->Message);
    return value;
}

// Checks the set of characters, not their order. INF and NAN do not pass, so callers must sort out
// non-finite values first.
bool OnlyNumberCharacters(std::string_view text, char separator) {
    return std::all_of(text.begin(), text.end(), [separator](char c) {
        return (c >= '0' && c <= '9') || c == '-' || c == 'E' || c == separator;
    });
}

void CheckGeneral(double x, int precision, char separator) {
    const std::string text = FormatGeneral(x, precision, separator);
    if (!OnlyNumberCharacters(text, separator))
        FailProperty("FormatGeneral wrote other characters", text);
    // A precision of -1 or 0 counts as 2, and 100 counts as 18.
    const int p = std::clamp(precision, 2, 18);
    const Extended back = Read(text, separator);
    const Extended magnitude = std::fabs(static_cast<Extended>(x));
    // Half a unit of digit p is at most 0.5 * 10^(1-p) of the number, the worst case being a
    // leading 1. With p = 2, 104 reads back as 100, off by 4 where about 5.2 is allowed. For zero
    // the tolerance is zero.
    const Extended tolerance =
        magnitude * (0.5L * PowerOfTen(1 - p) * (1 + 1e-9L) + EighteenDigitSlack + ReadSlack);
    if (!(std::fabs(back - x) <= tolerance))
        FailProperty("FormatGeneral reads back too far from the number", text);
}

void CheckFixed(double x, int precision, int decimals, char separator) {
    const std::string text = FormatFixed(x, precision, decimals, separator);
    if (!OnlyNumberCharacters(text, separator))
        FailProperty("FormatFixed wrote other characters", text);
    const int p = std::clamp(precision, 2, 18);
    const int k = std::clamp(decimals, 0, 18);
    const Extended back = Read(text, separator);
    const Extended magnitude = std::fabs(static_cast<Extended>(x));

    // An E shows that the fixed form was given up. The text must then equal the general one, and
    // the checks on decimals below do not apply.
    if (text.find('E') != std::string::npos) {
        if (text != FormatGeneral(x, p, separator))
            FailProperty("a wide integer part is not written in the general format", text);
        return;
    }
    const auto point = text.find(separator);
    // Without decimals the separator must be gone too. Otherwise zeros fill up the places: 1.5
    // with three decimals is 1.500.
    if (k == 0
            ? point != std::string::npos
            : point == std::string::npos || text.size() - point - 1 != static_cast<std::size_t>(k))
        FailProperty("not exactly the asked count of decimals", text);
    if (text[0] == '-' && back == 0)
        FailProperty("a minus sign on a value that rounds to zero", text);
    // A value that rounds to zero is left out, since -0.001 at two decimals rightly loses its
    // sign.
    if (back != 0 && (text[0] == '-') != (x < 0))
        FailProperty("the sign differs from the number's", text);

    const int e = x == 0 ? 0 : DecimalExponent(x);
    // The coarser of the two roundings decides. For 12345.678 with p = 7 and k = 3, E is 5, so the
    // units are 0.001 and 0.01. The text 12345.680 is then within the allowed 0.005.
    const Extended unit = std::max(PowerOfTen(-k), PowerOfTen(e - p));
    const Extended tolerance =
        0.5L * unit * (1 + 1e-9L) + magnitude * (EighteenDigitSlack + ReadSlack);
    if (!(std::fabs(back - x) <= tolerance))
        FailProperty("FormatFixed reads back too far from the number", text);

    // The form the corner numbers take: half a unit of the eighth decimal.
    if (std::fabs(x) < CornerRange) {
        // Uses its own fixed precision and decimals, whatever the fuzzed ones are. Seven integer
        // digits and eight decimals just fill the 15 digits.
        const std::string corner = FormatFixed(x, CornerPrecision, CornerDecimals, separator);
        const Extended cornerBack = Read(corner, separator);
        const Extended cornerTolerance =
            0.5e-8L * (1 + 1e-9L) + magnitude * (EighteenDigitSlack + ReadSlack);
        if (!(std::fabs(cornerBack - x) <= cornerTolerance))
            FailProperty("a corner number reads back beyond half a unit of its eighth decimal",
                         corner);
    }
}

} // namespace

int FuzzFormatNumber(const std::uint8_t* data, std::size_t size) {
    TFuzzInput input(data, size);
    const char separator = input.TakeSeparator();
    // The cast through a signed byte brings in negative requests: 255 becomes -1.
    const int precision = static_cast<std::int8_t>(input.TakeByte());
    const int decimals = static_cast<std::int8_t>(input.TakeByte());
    const double x = input.TakeRaw<double>();
    // Any extended value, built from a significand and an exponent so that it
    // is a value the arithmetic can produce.
    const auto significand = input.TakeRaw<std::uint64_t>();
    const auto exponent = input.TakeRaw<std::int16_t>();
    // The remainder keeps the exponent's sign and stays within 16499 either way, enough to
    // overflow to infinity or sink to zero. The lowest exponent bit also sets the sign, so odd
    // exponents give negative values.
    const Extended wide = std::ldexp(static_cast<Extended>(significand), exponent % 16500) *
                          ((exponent & 1) != 0 ? -1 : 1);

    std::string general;
    std::string fixed;
    if (const auto failure = Attempt([&] {
            general = FormatGeneral(wide, precision, separator);
            fixed = FormatFixed(wide, precision, decimals, separator);
        }))
        FailProperty("formatting failed", failure->Message);
    if (!std::isfinite(wide)) {
        // Both formats must agree on one of the three spellings, whatever the precision and
        // decimals.
        if (general != fixed || (general != "INF" && general != "-INF" && general != "NAN"))
            FailProperty("a non-finite value written otherwise", general);
    } else if (!OnlyNumberCharacters(general, separator) ||
               !OnlyNumberCharacters(fixed, separator)) {
        FailProperty("an extended value written with other characters", general + " | " + fixed);
    }

    // Returns before the numeric checks, whose character test and tolerances hold only for finite
    // values.
    if (!std::isfinite(x)) {
        const std::string text = FormatGeneral(x, precision, separator);
        if (text != FormatFixed(x, precision, decimals, separator))
            FailProperty("a non-finite double written otherwise by the two formats", text);
        return 0;
    }
    CheckGeneral(x, precision, separator);
    CheckFixed(x, precision, decimals, separator);
    return 0;
}
