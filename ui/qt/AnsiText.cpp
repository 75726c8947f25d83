#include "AnsiText.h"

#include "CodePage.h"

QString AnsiToQString(std::string_view ansi) {
    return QString::fromStdU16String(AnsiToUtf16(ansi));
}

std::string QStringToAnsi(const QString& text) {
    return Utf16ToAnsi(text.toStdU16String());
}
