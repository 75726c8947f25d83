// The numeric edit's value of any text: it never fails, and it is the value
// of the characters the edit keeps.
#include "FuzzSupport.h"
#include "FuzzTargets.h"
#include "NumberText.h"
#include "NumericEdit.h"

#include <cmath>

namespace {

bool IsExponentMark(char c) {
    return c == 'E' || c == 'e';
}

Extended ExpectedValue(std::string_view text, char separator) {
    if (text.empty())
        return 0;
    const auto minus = text.find('-');
    const auto exponent = text.find_first_of("Ee");
    // A minus counts as the sign wherever it stands before the first exponent mark: "12-3" gives
    // -123. In "1E-5" it comes after the mark, so the value stays positive and the loop below
    // keeps the minus as part of the exponent.
    const bool negative = text.find('(') != std::string_view::npos ||
                          (minus != std::string_view::npos &&
                           (exponent == std::string_view::npos || minus < exponent));
    std::string kept;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if ((c >= '0' && c <= '9') || IsExponentMark(c) || c == separator)
            kept += c;
        else if (c == '-' && i > 0 && IsExponentMark(text[i - 1]))
            kept += c;
    }
    // Tested before the sign is added, so a text of "-" alone gives 0 and not an unreadable "-".
    if (kept.empty())
        return 0;
    if (negative)
        kept = "-" + kept;
    Extended value = 0;
    const auto failure = Attempt([&] { value = ParseNumber(kept, separator); });
    if (failure) {
        // Kept characters may still form no number, as "5.5." does; the edit's value is then 0.
        // The message must quote the kept text with its added minus.
        ExpectConvertFailure(failure, kept);
        return 0;
    }
    return value;
}

} // namespace

int FuzzNumericValue(const std::uint8_t* data, std::size_t size) {
    TFuzzInput input(data, size);
    const char separator = input.TakeSeparator();
    const std::string text = input.TakeRest();

    Extended value = 0;
    if (const auto failure = Attempt([&] { value = NumericValueOfText(text, separator); }))
        FailProperty("the value of a text failed", failure->Message);
    // Two equal infinities would pass the comparison below, so finiteness is checked on its own
    // first.
    if (!std::isfinite(value))
        FailProperty("the value of a text is not finite", text);
    const Extended expected = ExpectedValue(text, separator);
    if (value != expected)
        FailProperty("another value than the kept characters give", text);
    return 0;
}
