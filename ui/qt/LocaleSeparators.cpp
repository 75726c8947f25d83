#include "LocaleSeparators.h"

#include "AnsiText.h"

#include <optional>

namespace {

constexpr char NoBreakSpace = '\xA0';

// One byte of the code page for a one-character separator, or nothing when
// the code page cannot hold it.
std::optional<char> AnsiSeparator(const QString& separator) {
    if (separator.size() != 1)
        return std::nullopt;
    const std::string ansi = QStringToAnsi(separator);
    if (ansi.size() != 1 || (ansi[0] == '?' && separator != QStringLiteral("?")))
        return std::nullopt;
    return ansi[0];
}

} // namespace

TLocaleSeparators ReadLocaleSeparators(const QLocale& locale) {
    TLocaleSeparators separators;
    if (const auto decimal = AnsiSeparator(locale.decimalPoint()))
        separators.Decimal = *decimal;
    const QString group = locale.groupSeparator();
    if (const auto thousands = AnsiSeparator(group))
        separators.Thousands = *thousands;
    else if (group.size() == 1 && group[0].isSpace())
        // Some locales group with a narrow or thin space that the code page
        // lacks; the no-break space it has looks the same in a field.
        separators.Thousands = NoBreakSpace;
    return separators;
}
