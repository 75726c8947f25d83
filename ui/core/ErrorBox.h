#pragma once
// What the error box shows: its text from an exception's message, and its
// title from the program file's name. Texts are 8-bit code-page bytes.

#include <string>

// The message with a "." appended unless its last character sorts at or
// before "." in the code page: "'x' is not ..." -> "'x' is not ... .", "a)" -> "a)".
std::string ErrorBoxText(const std::string& message);

// The program file's name without folder and from its first "." on, every
// letter after the first lowered: "/opt/SELRECT.EXE" -> "Selrect".
std::string ApplicationTitleFromPath(const std::string& programPath);
