#pragma once
// Texts cross between Qt and the window logic here and nowhere else: the logic
// holds bytes of the 8-bit code page, Qt holds UTF-16.

#include <QString>

#include <string>
#include <string_view>

QString AnsiToQString(std::string_view ansi);

// A character the code page cannot hold becomes "?".
std::string QStringToAnsi(const QString& text);
