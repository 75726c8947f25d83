#include "CrsTable.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace {

constexpr int MetreDecimals = 3;
// 1e-8 degree is about a millimetre on the ground.
constexpr int DegreeDecimals = 8;
constexpr std::string_view Bom = "\xEF\xBB\xBF";
constexpr std::string_view CsvLineEnd = "\r\n";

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

std::string Fixed(double value, int decimals, char decimalSeparator) {
    char text[64];
    const auto result =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    std::string out(text, result.ptr);
    if (out.starts_with('-') && out.find_first_not_of("-0.") == std::string::npos) {
        out.erase(0, 1); // no "-0.000" for a value that rounds to zero
    }
    if (const auto point = out.find('.'); point != std::string::npos) {
        out[point] = decimalSeparator;
    }
    return out;
}

std::string Shortest(double value, char decimalSeparator) {
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value);
    std::string out(text, result.ptr);
    if (const auto point = out.find('.'); point != std::string::npos) {
        out[point] = decimalSeparator;
    }
    return out;
}

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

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
    for (const TWordSwap& swap : DatumWords) {
        ReplaceAll(words, swap.English, swap.Russian);
    }
    if (system.AccuracyMetres < 0) {
        return words + ", точность не указана";
    }
    return words + ", точность " + Shortest(system.AccuracyMetres, decimalSeparator) + " м";
}

TCrsTable BuildCrsTable(const TPlaneRectangle& rectangle, char decimalSeparator) {
    TCrsTable table;
    const TSystemReport& system = rectangle.System;
    table.Header = system.Geographic ? TCrsRow{"Точка", "Широта, °", "Долгота, °"}
                                     : TCrsRow{"Точка", "X (север, м)", "Y (восток, м)"};
    const int decimals = system.Geographic ? DegreeDecimals : MetreDecimals;
    for (std::size_t i = 0; i < RectanglePoints; ++i) {
        const TPlanePoint& point = rectangle.Points[i];
        table.Rows.push_back({std::string(PointNames[i]),
                              Fixed(point.North, decimals, decimalSeparator),
                              Fixed(point.East, decimals, decimalSeparator)});
    }
    table.System = system.Code.empty() ? system.Name : system.Code + " — " + system.Name;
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
