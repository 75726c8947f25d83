#pragma once
// The numeric edit's rules on plain texts: its value, display form and key filter.

#include "Extended.h"
#include "FormToolkit.h"

#include <string>
#include <string_view>

// Never fails: "" -> 0, "1 500" -> 1500, "(7)" -> -7, "12abc" -> 12, "1E3" -> 1000, "5-" -> -5.
Extended NumericValueOfText(std::string_view text, char decimalSeparator);

// Display format ",0;(,0)": rounded half away from zero, grouped by three,
// negatives in parentheses: 1500 -> "1 500" (space separator), -7 -> "(7)".
std::string NumericDisplayForm(Extended value, char thousandsSeparator);

// The edit's own filter for a typed character that its field's handler let through.
bool NumericEditAccepts(char key, const TEditState& state);
