/*
 * Turns one line of numbers into one tab-separated line of corner texts with an error field at its
 * end. The input is cut into views over the caller's text, the center and the extents are parsed,
 * and WriteCorners hands over each text through a callback that stores it under its field's index.
 * An exception thrown on the way becomes the error field, so a bad line still yields a line of
 * output.
 */
#include "CornersLine.h"

#include "AngleText.h"
#include "Corners.h"
#include "Errors.h"
#include "NumberText.h"

#include <array>
#include <charconv>
#include <exception>
#include <vector>

namespace {

constexpr std::string_view Utf8DegreeMark = "\xC2\xB0";
constexpr char FieldSeparator = '\t';

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// The views point into the characters behind `line`, which must outlive them. Repeated, leading
// and trailing blanks give no empty fields: "1  2 " gives "1" and "2".
std::vector<std::string_view> SplitFields(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && IsBlank(line[i]))
            ++i;
        const std::size_t start = i;
        while (i < line.size() && !IsBlank(line[i]))
            ++i;
        // Both are equal when only blanks were left at the end of the line.
        if (i > start)
            fields.push_back(line.substr(start, i - start));
    }
    return fields;
}

std::string FieldCountMessage(std::size_t found) {
    // Room for the 20 digits of the largest 64-bit size, so the conversion always fits.
    char count[24];
    const auto [end, error] = std::to_chars(count, count + sizeof count, found);
    return "expected 4 fields: lat lon H V; found " + std::string(count, end);
}

} // namespace

std::string DegreeMarksToUtf8(std::string_view text) {
    std::string result;
    result.reserve(text.size() + 4);
    for (const char c : text) {
        if (c == DegreeMark)
            result += Utf8DegreeMark;
        else
            result += c;
    }
    return result;
}

bool AppendCornersLine(std::string_view line, char decimalSeparator, std::string& output) {
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    const std::vector<std::string_view> fields = SplitFields(line);
    if (fields.empty()) {
        output += '\n';
        return true;
    }

    // Declared outside the try block, so that texts stored before an exception are still written.
    std::array<std::string, CornerFieldCount> texts;
    std::string failure;
    if (fields.size() != CornersInputFieldCount) {
        failure = FieldCountMessage(fields.size());
    } else {
        try {
            // The window's order: both center texts, then H, then V.
            const TGeoPoint center = ConvertCenter(fields[0], fields[1], decimalSeparator);
            const double h = RoundToDouble(ParseNumber(fields[2], decimalSeparator));
            const double v = RoundToDouble(ParseNumber(fields[3], decimalSeparator));
            WriteCorners(center, h, v, decimalSeparator,
                         [&texts](TCornerField field, const std::string& text) {
                             texts[static_cast<std::size_t>(field)] = text;
                         });
        } catch (const std::exception& e) {
            // The message quotes the input as typed, so it is copied as is.
            failure = e.what();
            // An empty failure counts as success below, so an exception without a text needs a
            // substitute.
            if (failure.empty())
                failure = "failed";
        }
    }

    for (const std::string& text : texts) {
        output += DegreeMarksToUtf8(text);
        output += FieldSeparator;
    }
    output += failure;
    output += '\n';
    return failure.empty();
}
