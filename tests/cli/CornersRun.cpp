/*
 * Runs the built program for the command-line tests and takes its output apart. RunCorners puts
 * the path the build gives in SELRECT_CORNERS_PATH before the arguments and returns the run's exit
 * code and texts. Split and ExpectSameLines then work on a whole text, CsvFields on a single row.
 * No state is kept between calls.
 */
#include "CornersRun.h"

#include <gtest/gtest.h>

TProgramRun RunCorners(const std::string& input, const std::vector<std::string>& arguments) {
    std::vector<std::string> command = {SELRECT_CORNERS_PATH};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return RunProgram(command, input);
}

std::vector<std::string> Split(const std::string& text, const std::string& separator) {
    std::vector<std::string> parts;
    std::size_t at = 0;
    for (std::size_t end; (end = text.find(separator, at)) != std::string::npos;
         at = end + separator.size())
        parts.push_back(text.substr(at, end - at));
    // What follows the last separator, empty when the text ends in one: "a\r\nb\r\n" split at
    // "\r\n" gives "a", "b" and "".
    parts.push_back(text.substr(at));
    return parts;
}

void ExpectSameLines(const std::string& actual, const std::string& expected) {
    std::size_t at = 0, expectedAt = 0, number = 1;
    while (at < actual.size() && expectedAt < expected.size()) {
        const std::size_t end = actual.find('\n', at);
        const std::size_t expectedEnd = expected.find('\n', expectedAt);
        ASSERT_EQ(actual.substr(at, end - at),
                  expected.substr(expectedAt, expectedEnd - expectedAt))
            << "output line " << number;
        at = end + 1;
        expectedAt = expectedEnd + 1;
        ++number;
    }
    // The loop ends as soon as either text runs out, so output that is only the beginning of what
    // was expected, or goes on after it, fails here.
    EXPECT_EQ(actual.size(), expected.size());
}

std::vector<std::string> CsvFields(const std::string& row) {
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (std::size_t i = 0; i < row.size(); ++i) {
        const char c = row[i];
        // Tested before the plain quote, which would end the quoted part: "a""b" reads as a"b.
        if (quoted && c == '"' && i + 1 < row.size() && row[i + 1] == '"') {
            fields.back() += '"';
            ++i;
        } else if (c == '"') {
            quoted = !quoted;
        } else if (c == ',' && !quoted) {
            fields.emplace_back();
        } else {
            fields.back() += c;
        }
    }
    return fields;
}
