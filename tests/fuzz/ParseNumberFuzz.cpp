// ParseNumber on any text under either separator.
#include "FuzzSupport.h"
#include "FuzzTargets.h"
#include "NumberText.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

constexpr int MaxExactDigits = 19;
// Beyond this the divisions in steps and the subnormal range cost precision
// that the reference reader does not lose.
constexpr int ComparedPowerLimit = 4900;

struct TShape {
    std::string Canonical; // sign, digits, ".", "e", exponent: what from_chars reads
    int MantissaDigits = 0;
    bool Valid = false;
};

// The text's shape as the reader must see it; only well-formed texts are
// compared with the library's reader.
TShape ShapeOf(std::string_view text, char separator) {
    TShape shape;
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        if (text[i] == '-')
            shape.Canonical += '-';
        ++i;
    }
    bool digits = false;
    bool separatorSeen = false;
    bool significant = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            digits = true;
            significant = significant || c != '0';
            if (significant)
                ++shape.MantissaDigits;
            shape.Canonical += c;
        } else if (c == separator && !separatorSeen) {
            separatorSeen = true;
            shape.Canonical += '.';
        } else {
            break;
        }
    }
    if (!digits)
        return shape; // "." alone or no digits: not compared
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        std::string exponent;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            exponent += text[i++];
        int count = 0;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9' && count < 4) {
            exponent += text[i++];
            ++count;
        }
        if (count > 0)
            shape.Canonical += "e" + exponent;
    }
    while (i < text.size() && text[i] == ' ')
        ++i;
    shape.Valid = i == text.size();
    return shape;
}

void CompareWithLibraryReader(std::string_view text, char separator, Extended value) {
    const TShape shape = ShapeOf(text, separator);
    if (!shape.Valid || shape.MantissaDigits > MaxExactDigits)
        return;
    // strtold, not from_chars: MinGW's from_chars reads a long double only
    // as far as a double goes (1e400 is out of range there, 0.001 loses its
    // last bits), while strtold reads the whole extended range everywhere.
    // The canonical text uses '.', and the process keeps the C locale.
    const char* first = shape.Canonical.c_str();
    const char* last = first + shape.Canonical.size();
    char* end = nullptr;
    errno = 0;
    const Extended reference = std::strtold(first, &end);
    if (errno == ERANGE || end != last)
        return;
    const Extended magnitude = std::fabs(reference);
    if (magnitude == 0) {
        if (value != 0)
            FailProperty("zero read as a non-zero value", text);
        return;
    }
    if (magnitude < std::numeric_limits<Extended>::min() || !std::isfinite(reference))
        return;
    if (std::fabs(std::log10(magnitude)) > ComparedPowerLimit)
        return;
    // One rounded power and one rounded product or quotient: two units in the last place at most.
    const Extended tolerance = magnitude * 4 * std::numeric_limits<Extended>::epsilon();
    if (!(std::fabs(value - reference) <= tolerance))
        FailProperty("value differs from the library's reader", text);
}

} // namespace

int FuzzParseNumber(const std::uint8_t* data, std::size_t size) {
    TFuzzInput input(data, size);
    const char separator = input.TakeSeparator();
    const std::string text = input.TakeRest();

    Extended value = 0;
    const auto failure = Attempt([&] { value = ParseNumber(text, separator); });

    // The same text under the other separator reads the same.
    const std::string swapped = SwapSeparators(text);
    const char otherSeparator = separator == '.' ? ',' : '.';
    Extended swappedValue = 0;
    const auto swappedFailure =
        Attempt([&] { swappedValue = ParseNumber(swapped, otherSeparator); });

    if (failure) {
        ExpectConvertFailure(failure, text);
        ExpectConvertFailure(swappedFailure, swapped);
        return 0;
    }
    if (swappedFailure)
        FailProperty("rejected under the other separator", swapped);
    if (!std::isfinite(value))
        FailProperty("accepted a text whose value is not finite", text);
    if (value != swappedValue && !(std::isnan(value) && std::isnan(swappedValue)))
        FailProperty("another value under the other separator", text);
    CompareWithLibraryReader(text, separator, value);

    // Whatever was read is written back by the general format and read again.
    const std::string written = FormatGeneral(value, 18, separator);
    Extended reread = 0;
    const auto rereadFailure = Attempt([&] { reread = ParseNumber(written, separator); });
    // Rounding to 18 digits may step just past the largest extended value.
    if (rereadFailure && std::fabs(value) < std::numeric_limits<Extended>::max() / 2)
        FailProperty("the general format of a value does not read back", written);
    // Subnormal values carry fewer digits than the 18 written.
    const bool normal = std::fabs(value) >= std::numeric_limits<Extended>::min();
    if (!rereadFailure && normal && !(std::fabs(reread - value) <= std::fabs(value) * 1e-17L))
        FailProperty("the general format of a value reads back another value", written);
    return 0;
}
