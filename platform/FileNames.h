#pragma once
// How the system reads the names in a path: where a file's own name begins,
// which of its bytes count, and whether letters differ by case. The bytes
// are the program's own file-name strings (Files.h).

#include <cstddef>
#include <string>
#include <string_view>

// Where the file's own name begins: after the last "/" on POSIX systems
// ("/maps/c:\\x" gives "c:\\x"); after the last "\", "/" or ":" on Windows
// ("C:\\maps/a" gives "a", "C:a" gives "a").
std::size_t FileNameStart(std::string_view path);

// The name as the file system stores it. Windows drops the dots and spaces
// at the end of a name ("area.kml. " is "area.kml"); POSIX systems keep every
// byte.
std::string_view StoredFileName(std::string_view name);

// Where the first `part` stands in the name, std::string_view::npos where it
// is nowhere. Byte for byte on POSIX systems; on Windows, whose file system
// ignores case, ASCII letters match either case (".KML" holds ".kml").
std::size_t FindInFileName(std::string_view name, std::string_view part);

// A file's name as the text a person reads in a document, in UTF-8. On
// Windows, which names files in UTF-16, every character as it is: the user's
// own name never passes through the system's 8-bit code page, where a
// Cyrillic name on a machine set to 1252 would read "???". On POSIX systems,
// whose names are any bytes, through the window's 8-bit code page as every
// text of the window, as the documents have always held it: bytes that are no
// UTF-8 and characters the code page lacks read "?".
std::string FileNameText(std::string_view name);
