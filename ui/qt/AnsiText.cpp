/*
 * Converts text between Qt's UTF-16 strings and 8-bit strings through two pairs of functions: one
 * pair leaves the code page to AnsiToUtf16 and Utf16ToAnsi, the other passes code page 1251
 * itself.
 */
#include "AnsiText.h"

#include "CodePage.h"

QString AnsiToQString(std::string_view ansi) {
    return QString::fromStdU16String(AnsiToUtf16(ansi));
}

std::string QStringToAnsi(const QString& text) {
    return Utf16ToAnsi(text.toStdU16String());
}

namespace {

constexpr unsigned CaptionCodePage = 1251;

} // namespace

QString CaptionToQString(std::string_view caption) {
    if (caption.empty())
        return {};
    // Every byte of 1251 is one UTF-16 unit.
    std::u16string text(caption.size(), u'\0');
    const int length =
        CodePageToUtf16(CaptionCodePage, 0, caption.data(), static_cast<int>(caption.size()),
                        text.data(), static_cast<int>(text.size()));
    text.resize(static_cast<std::size_t>(length));
    return QString::fromStdU16String(text);
}

std::string QStringToCaption(const QString& text) {
    if (text.isEmpty())
        return {};
    const std::u16string utf16 = text.toStdU16String();
    // A single-byte code page gives at most one byte for each UTF-16 unit, so a caption of 6 units
    // needs no more than 6 bytes; the resize below cuts the buffer to the length reported.
    std::string caption(utf16.size(), '\0');
    const int length =
        Utf16ToCodePage(CaptionCodePage, 0, utf16.data(), static_cast<int>(utf16.size()),
                        caption.data(), static_cast<int>(caption.size()));
    caption.resize(static_cast<std::size_t>(length));
    return caption;
}
