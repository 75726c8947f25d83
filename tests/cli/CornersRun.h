#pragma once
// The built selrect-corners, run as a script would run it.

#include "ProgramRun.h"

#include <string>
#include <vector>

// `input` is the whole standard input.
TProgramRun RunCorners(const std::string& input, const std::vector<std::string>& arguments = {});
