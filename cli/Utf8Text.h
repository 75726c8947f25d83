#pragma once
// Input bytes on their way to the output: the output is always UTF-8.

#include <string>
#include <string_view>

// Appends `text` with every byte that is not part of a well-formed UTF-8
// sequence (stray continuation bytes, overlong forms, surrogates, code points
// past U+10FFFF, a sequence cut short) replaced by U+FFFD, one per byte:
// "a\xFF" "b" -> "a\xEF\xBF\xBD" "b".
void AppendValidUtf8(std::string& output, std::string_view text);

// AppendValidUtf8 for a message that quotes input, which reaches a terminal
// on standard error: each control character (C0, DEL and the C1 range
// U+0080..U+009F) is written as the \xNN escapes of its bytes, so that no
// input line can move the cursor, set the title or clear the screen:
// "'\x1B[2J'" -> "'\\x1b[2J'", "\xC2\x9B" -> "\\xc2\\x9b". Other bytes,
// backslashes included, stay as they are.
void AppendMessageUtf8(std::string& output, std::string_view text);

// Appends a text the geodesy code wrote, with each degree mark of the 8-bit
// code page (0xB0) as its UTF-8 form; such texts hold nothing else outside ASCII.
void AppendDegreeMarksAsUtf8(std::string& output, std::string_view text);
