#pragma once
// The text of selrect-corners --help.

#include <string_view>

constexpr std::string_view UsageText = "Usage: selrect-corners\n";
