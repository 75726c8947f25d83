#pragma once
// The one form in which the corner tool reports a failed line on standard error.

#include <cstddef>
#include <string>
#include <string_view>

// Appends "line 12: 'x' is not a valid floating point value\n" for line 12
// and that message.
void AppendLineError(std::size_t lineNumber, std::string_view message, std::string& errors);
