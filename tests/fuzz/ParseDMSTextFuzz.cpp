// ParseDMSText on any text under either separator, against the reading rule
// written out step by step.
#include "AngleText.h"
#include "FuzzSupport.h"
#include "FuzzTargets.h"
#include "NumberText.h"

#include <cmath>
#include <limits>

namespace {

struct TParts {
    std::string Degrees, Minutes, Seconds;
};

// Each mark takes what has gathered since the previous mark, in any order, and a repeated mark
// replaces the earlier part. With d as the degree mark, 1d2'3"4d gives degrees 4, minutes 2,
// seconds 3. Text after the last mark is dropped, and a part without its mark stays empty.
TParts SplitAtMarks(std::string_view text) {
    TParts parts;
    std::string accumulator;
    for (const char c : text) {
        // Capitals vanish even inside a number: "1E2" is read as 12, while "1e2" keeps its
        // exponent and is 100.
        if (c == ' ' || (c >= 'A' && c <= 'Z'))
            continue;
        std::string* part = c == DegreeMark   ? &parts.Degrees
                            : c == MinuteMark ? &parts.Minutes
                            : c == SecondMark ? &parts.Seconds
                                              : nullptr;
        if (part) {
            *part = accumulator;
            accumulator.clear();
        } else {
            accumulator += c;
        }
    }
    return parts;
}

// The failure the reading must end with, or its value.
std::optional<TFailure> Expected(std::string_view text, char separator, double& value) {
    const TParts parts = SplitAtMarks(text);
    // Degrees, minutes and seconds are tried in this order whatever their order in the text, so
    // the first unreadable one decides the message. An empty part fails as well.
    for (const std::string* part : {&parts.Degrees, &parts.Minutes, &parts.Seconds}) {
        const auto failure = Attempt([&] { ParseNumber(*part, separator); });
        if (failure) {
            ExpectConvertFailure(failure, *part);
            return failure;
        }
    }
    // These calls stand outside Attempt because the loop has already shown that all three parts
    // can be read.
    const Extended d = ParseNumber(parts.Degrees, separator);
    const Extended m = ParseNumber(parts.Minutes, separator);
    const Extended s = ParseNumber(parts.Seconds, separator);
    // The grouping matters: adding in another order may round differently, and Check compares for
    // equality.
    const Extended sum = (d + m / 60) + s / 3600;
    const double rounded = static_cast<double>(sum);
    // Degrees of 1e400 can be read as Extended but turn infinite in the cast to double, which must
    // end as an overflow.
    if (std::isinf(rounded))
        return TFailure{TFailureKind::Overflow, std::string(EOverflow::Message)};
    value = rounded;
    return std::nullopt;
}

void Check(std::string_view text, char separator) {
    double value = 0;
    const auto failure = Attempt([&] { value = ParseDMSText(text, separator); });
    double expectedValue = 0;
    const auto expected = Expected(text, separator, expectedValue);
    if (expected) {
        if (!failure)
            FailProperty("accepted a text whose reading must fail", text);
        if (failure->Kind != expected->Kind || failure->Message != expected->Message)
            FailProperty("failed with another message",
                         failure->Message + " | expected " + expected->Message);
        return;
    }
    if (failure)
        FailProperty("failed on a readable text", failure->Message);
    if (!std::isfinite(value))
        FailProperty("a value that is not finite", text);
    // The same sum in the same format, rounded once: the same bits.
    if (value != expectedValue)
        FailProperty("another value than the reading rule gives", text);
}

} // namespace

int FuzzParseDMSText(const std::uint8_t* data, std::size_t size) {
    TFuzzInput input(data, size);
    const char separator = input.TakeSeparator();
    const std::string text = input.TakeRest();
    Check(text, separator);
    // Text and separator are swapped together, and the second run is again checked against the
    // written-out rule, not against the first result.
    Check(SwapSeparators(text), separator == '.' ? ',' : '.');
    return 0;
}
