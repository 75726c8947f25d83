/*
 * Turns a computed rectangle into a table of ready strings, and that table into clipboard text or
 * CSV. BuildCrsTable does the number formatting, so the two writers only join cells. CrsTableCsv
 * needs the decimal separator the table was built with, because it picks the field separator to
 * suit it. The system and operation texts stay in the table's own fields; neither writer puts them
 * out.
 */
#include "CrsTable.h"

#include "NumberText.h"
#include "PlaneNumbers.h"

#include <cmath>
#include <string_view>

namespace {

// 1e-8 degree is about a millimetre on the ground.
constexpr int DegreeDecimals = 8;
// Every digit of the degrees, and no exponent.
constexpr int AllDigits = 18;
// The digits a double holds for certain: PROJ's 0.1 m stays "0.1".
constexpr int AccuracyDigits = 15;
constexpr std::string_view Bom = "\xEF\xBB\xBF";
constexpr std::string_view CsvLineEnd = "\r\n";

// Paired with rectangle.Points by index, so the order here must follow the order of that array.
constexpr std::array<std::string_view, RectanglePoints> PointNames = {
    "Левый верхний угол", "Левый нижний угол", "Правый верхний угол", "Правый нижний угол",
    "Центр"};

struct TWordSwap {
    std::string_view English;
    std::string_view Russian;
};
// The datums Russian users know by their Russian names.
constexpr std::array<TWordSwap, 4> DatumWords = {{
    {"Pulkovo 1942", "Пулково-1942"},
    {"Pulkovo 1995", "Пулково-1995"},
    {"GSK-2011", "ГСК-2011"},
    {" to ", " → "},
}};

// The search resumes behind the inserted text, so a replacement that contains `from` is not
// matched again. `from` must not be empty: it would match at every position and the loop would not
// end.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

// Quotes a field only when it holds the separator, a quote or a line break. Under ',' the heading
// "X (север, м)" gets quotes; under ';' it stays bare.
std::string CsvField(const std::string& field, char separator) {
    if (field.find_first_of(std::string{separator, '"', '\r', '\n'}) == std::string::npos) {
        return field;
    }
    std::string quoted = "\"";
    for (const char c : field) {
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    }
    return quoted + "\"";
}

} // namespace

std::string OperationInWords(const TSystemReport& system, char decimalSeparator) {
    if (!system.DatumShift) {
        return "без смены датума";
    }
    std::string words = system.Operation;
    // " to " is matched with its spaces, so the same letters inside a word survive: "Pulkovo 1995
    // to GSK-2011" becomes "Пулково-1995 → ГСК-2011".
    for (const TWordSwap& swap : DatumWords) {
        ReplaceAll(words, swap.English, swap.Russian);
    }
    // A negative accuracy stands for an unknown one; 0 counts as stated and is printed.
    if (system.AccuracyMetres < 0) {
        return words + ", точность не указана";
    }
    return words + ", точность " +
           FormatGeneral(system.AccuracyMetres, AccuracyDigits, decimalSeparator) + " м";
}

TCrsTable BuildCrsTable(const TPlaneRectangle& rectangle, char decimalSeparator) {
    TCrsTable table;
    const TSystemReport& system = rectangle.System;
    table.Header = system.Geographic ? TCrsRow{"Точка", "Широта, °", "Долгота, °"}
                                     : TCrsRow{"Точка", "X (север, м)", "Y (восток, м)"};
    for (std::size_t i = 0; i < RectanglePoints; ++i) {
        const TPlanePoint& point = rectangle.Points[i];
        const auto text = [&](double value) {
            return system.Geographic
                       ? FormatFixed(value, AllDigits, DegreeDecimals, decimalSeparator)
                       : MetresText(value, decimalSeparator);
        };
        // In a geographic system North holds the latitude and East the longitude, which matches
        // the headings above.
        table.Rows.push_back({std::string(PointNames[i]), text(point.North), text(point.East)});
    }
    table.System = system.Code.empty() ? system.Name : system.Code + " — " + system.Name;
    // Zone 0 means there is no zone to name; zone 7 adds ", зона 7".
    if (system.Zone != 0) {
        table.System += ", зона " + std::to_string(system.Zone);
    }
    table.Operation = OperationInWords(system, decimalSeparator);
    return table;
}

std::string CrsTableText(const TCrsTable& table) {
    std::string text;
    const auto append = [&text](const TCrsRow& row) {
        for (std::size_t i = 0; i < row.size(); ++i) {
            text += (i == 0 ? "" : "\t") + row[i];
        }
        text += '\n';
    };
    append(table.Header);
    for (const TCrsRow& row : table.Rows) {
        append(row);
    }
    return text;
}

std::string CrsTableCsv(const TCrsTable& table, char decimalSeparator) {
    const char separator = decimalSeparator == ',' ? ';' : ',';
    std::string text(Bom);
    const auto append = [&](const TCrsRow& row) {
        for (std::size_t i = 0; i < row.size(); ++i) {
            text +=
                (i == 0 ? std::string() : std::string(1, separator)) + CsvField(row[i], separator);
        }
        text += CsvLineEnd;
    };
    append(table.Header);
    for (const TCrsRow& row : table.Rows) {
        append(row);
    }
    return text;
}
