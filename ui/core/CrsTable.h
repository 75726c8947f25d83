#pragma once
// The coordinate-systems dialog's table and the texts made from it. Texts
// here are UTF-8: they carry PROJ's names and definitions a user pasted,
// which the window's 8-bit code page cannot always hold.

#include "PlaneCorners.h"

#include <array>
#include <string>
#include <vector>

constexpr std::size_t CrsColumns = 3;
using TCrsRow = std::array<std::string, CrsColumns>;

struct TCrsTable {
    TCrsRow Header;
    std::vector<TCrsRow> Rows; // the four corners, then the centre
    std::string System;        // the system and its zone in words
    std::string Operation;     // the datum shift and its accuracy in words
};

// Numbers with the locale's decimal separator: metres to the millimetre,
// degrees to about a millimetre on the ground.
TCrsTable BuildCrsTable(const TPlaneRectangle& rectangle, char decimalSeparator);

// Tab-separated with a header row, as a spreadsheet takes it from the
// clipboard.
std::string CrsTableText(const TCrsTable& table);

// A spreadsheet's CSV: fields separated by ';' where the decimal separator
// is ',' (so numbers stay numbers), by ',' otherwise; UTF-8 after a
// byte-order mark, lines ended by CR LF.
std::string CrsTableCsv(const TCrsTable& table, char decimalSeparator);

// "Pulkovo 1942 to WGS 84 (20)", 3 -> "Пулково-1942 → WGS 84 (20), точность 3 м".
std::string OperationInWords(const TSystemReport& system, char decimalSeparator);
