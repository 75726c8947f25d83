/*
 * Reads a number out of whatever text a field holds, writes a number in display form, and decides
 * which typed characters may enter. Reading is lenient: it keeps the characters that can belong to
 * a number, works out the sign separately and leaves the conversion to ParseNumber. Nothing is
 * stored between calls.
 */
#include "NumericEdit.h"

#include "Errors.h"
#include "NumberText.h"

#include <charconv>
#include <cmath>

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsExponentMark(char c) {
    return c == 'E' || c == 'e';
}
bool IsSign(char c) {
    return c == '+' || c == '-';
}

// Only the first minus counts, and only ahead of the exponent mark: "5-" and "-1E-3" are negative,
// "1E-3" is not. A "(" anywhere makes the text negative.
bool TextIsNegative(std::string_view text) {
    if (text.find('(') != std::string_view::npos)
        return true;
    const auto minus = text.find('-');
    if (minus == std::string_view::npos)
        return false;
    const auto exponent = text.find_first_of("Ee");
    return exponent == std::string_view::npos || minus < exponent;
}

std::string GroupThousands(std::string_view digits, char thousandsSeparator) {
    std::string grouped;
    grouped.reserve(digits.size() + digits.size() / 3);
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A separator goes in where the digits left are a multiple of three: "1234567" is split at
        // i = 1 and i = 4. The i > 0 test keeps "123456" from starting with one.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            grouped += thousandsSeparator;
        grouped += digits[i];
    }
    return grouped;
}

} // namespace

Extended NumericValueOfText(std::string_view text, char decimalSeparator) {
    if (text.empty())
        return 0;
    std::string kept;
    // A minus is kept only right behind an exponent mark. Any other sign is dropped here with the
    // grouping and parentheses, and comes back in front below: "(1 500)" gives "1500", then
    // "-1500".
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (IsDigit(c) || IsExponentMark(c) || c == decimalSeparator)
            kept += c;
        else if (c == '-' && i > 0 && IsExponentMark(text[i - 1]))
            kept += c;
    }
    if (kept.empty())
        return 0;
    if (TextIsNegative(text))
        kept.insert(kept.begin(), '-');
    try {
        return ParseNumber(kept, decimalSeparator);
    } catch (const EConvertError&) {
        // A numeric edit's value never fails: an unreadable text counts as 0.
        return 0;
    }
}

std::string NumericDisplayForm(Extended value, char thousandsSeparator) {
    const Extended rounded = std::round(value); // half away from zero
    // Tested after rounding, so -0.4 shows as "0" and not "(0)". Infinities and NaN show as "0"
    // too.
    if (rounded == 0 || !std::isfinite(rounded))
        return "0";
    // Fixed notation writes out every integer digit, and an 80-bit extended number can have 4933
    // of them.
    char buffer[5000];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(rounded),
                                      std::chars_format::fixed, 0);
    const std::string grouped =
        GroupThousands(std::string_view(buffer, result.ptr - buffer), thousandsSeparator);
    return rounded < 0 ? "(" + grouped + ")" : grouped;
}

bool NumericEditAccepts(char key, const TEditState& state) {
    const auto code = static_cast<unsigned char>(key);
    // Control codes such as Backspace (8) and Ctrl+V (22) pass, Return does not. The unsigned code
    // keeps bytes from 0x80 up from looking like control codes.
    const bool accepted =
        IsDigit(key) || IsSign(key) || key == '(' || key == ')' || (code < 32 && code != '\r');
    if (!accepted)
        return false;
    const std::string_view text = state.Text;
    const bool textHasSign = text.find_first_of("+-") != std::string_view::npos;
    if (IsSign(key)) {
        const bool atStartWithoutSign = state.SelStart == 0 && !textHasSign;
        const bool wholeTextSelected = state.SelStart == 0 && state.SelLength > 0 &&
                                       static_cast<std::size_t>(state.SelLength) >= text.size();
        bool selectionFromStartHoldsSign = false;
        // A sign may replace a selected one: in "-5" with the "-" selected, "+" is accepted, but
        // with only the caret at the start it is refused.
        if (state.SelStart == 0 && state.SelLength > 0) {
            const auto selected = text.substr(0, static_cast<std::size_t>(state.SelLength));
            selectionFromStartHoldsSign = selected.find_first_of("+-") != std::string_view::npos;
        }
        return atStartWithoutSign || wholeTextSelected || selectionFromStartHoldsSign;
    }
    // Nothing can be typed in front of a leading sign.
    return !(state.SelStart == 0 && state.SelLength == 0 && !text.empty() && IsSign(text.front()));
}
