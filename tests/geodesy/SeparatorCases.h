#pragma once
// Every text case is written with "." and run under both decimal separators.

#include <string>
#include <string_view>

inline constexpr char DecimalSeparators[] = {'.', ','};

// The case text as it reads under `separator`: "." and "," trade places, so a
// text with the wrong separator stays wrong under the other one too.
inline std::string UnderSeparator(std::string_view text, char separator) {
    std::string result(text);
    if (separator == ',') {
        for (char& c : result) {
            if (c == '.')
                c = ',';
            else if (c == ',')
                c = '.';
        }
    }
    return result;
}

inline std::string SeparatorTrace(char separator) {
    return std::string("decimal separator '") + separator + "'";
}
