#pragma once
// Texts cross between Qt and the window logic here and nowhere else: the logic
// holds bytes of the 8-bit code page, Qt holds UTF-16.

#include <QString>

#include <string>
#include <string_view>

QString AnsiToQString(std::string_view ansi);

// A character the code page cannot hold becomes "?".
std::string QStringToAnsi(const QString& text);

// The window's own captions, which the logic holds in code page 1251 as the
// form was designed, whatever the system's code page: on a machine set to
// 1252 they would otherwise read "Ðàñ÷åò".
QString CaptionToQString(std::string_view caption);
std::string QStringToCaption(const QString& text);
