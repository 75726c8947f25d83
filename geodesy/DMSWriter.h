#pragma once
// DMS texts written with integer arithmetic on the angle in seconds, for
// angles whose text is certain: the same for every value within a given
// bound of the one at hand.

#include <cstddef>
#include <string>

// A corner text: letter, three signed parts, the marks; never longer than this.
struct TDMSText {
    static constexpr std::size_t Capacity = 40;
    char Chars[Capacity];
    std::size_t Length = 0;

    void Append(char c) { Chars[Length++] = c; }
    std::string String() const { return std::string(Chars, Length); }
};

// Appends FormatDMS(y) for every double y with |y - x| <= bound (degrees) and
// returns true, when that text is one and the same for all of them and
// |x| < 10^9; otherwise returns false and leaves `text` as it was. With bound
// 0 it gives FormatDMS(x) itself unless the seconds lie within 10^-12 of a
// point where their hundredths round the other way.
bool TryWriteDMS(double x, double bound, char decimalSeparator, TDMSText& text);

// Whether TryWriteDMS would write, without writing: for those who need only
// the value a certain text would come from.
bool IsDMSCertain(double x, double bound);
