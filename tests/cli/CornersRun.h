#pragma once
// The built selrect-corners, run as a script would run it.

#include "ProgramRun.h"

#include <string>
#include <vector>

// `input` is the whole standard input.
TProgramRun RunCorners(const std::string& input, const std::vector<std::string>& arguments = {});

// The parts of `text` between the separators; as many as the separators and one.
std::vector<std::string> Split(const std::string& text, const std::string& separator);

// Expects `actual` to be `expected` byte for byte, line by line, so that a
// difference names the first line where it is.
void ExpectSameLines(const std::string& actual, const std::string& expected);

// One CSV row's fields, quotes undone (a doubled quote is one quote).
std::vector<std::string> CsvFields(const std::string& row);
