#pragma once
// The Save command from the chosen path on: the document built from the field
// texts and written to disk. Nothing here needs a window.

#include "KmlDocument.h"

#include <string>
#include <string_view>
#include <vector>

// Writes the lines as UTF-8 with a byte-order mark, each ended by CR LF,
// replacing any file at targetPath. targetPath is in the platform's own
// file-name bytes and is used unchanged. A file error ("Cannot create file %s",
// "Stream write error", ...) propagates as its own class with the system's
// reason after ": ", but with the file name in its message converted to the
// window's 8-bit code page, because that is what the error box shows.
void WriteKmlFile(const std::vector<std::string>& lines, const std::string& targetPath);

// Builds the document for chosenPath (platform file-name bytes) and writes it;
// returns the path written. The corner and center texts are the fields' 8-bit
// texts. A corner text that does not convert throws EConvertError before any
// file is touched; file errors as WriteKmlFile. The placemark name is the
// file's name as FileNameText reads it: on Windows in its own characters, on
// POSIX systems through the window's code page (a character it lacks becomes
// "?"); the folder is written to exactly as chosen.
std::string SaveKmlDocument(const std::string& chosenPath, const TCornerTexts& corners,
                            std::string_view lonText, std::string_view latText,
                            char decimalSeparator);
