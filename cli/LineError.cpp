/*
 * Appends one error line to the caller's text; a 64-bit line number has at most 20 digits, so 24
 * characters hold it.
 */
#include "LineError.h"

#include <charconv>

void AppendLineError(std::size_t lineNumber, std::string_view message, std::string& errors) {
    char number[24];
    const auto [end, error] = std::to_chars(number, number + sizeof number, lineNumber);
    errors += "line ";
    errors.append(number, end);
    errors += ": ";
    errors += message;
    errors += '\n';
}
