#include "ErrorBox.h"

namespace {

// The small letter of a capital of code page 1251, or 0 for any other byte.
// Beyond A-Z and the Russian block the capitals of the Serbian, Macedonian,
// Ukrainian and Belarusian letters are scattered over 0x80-0xBF.
unsigned char LowerOfCapital(unsigned char c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDF))
        return static_cast<unsigned char>(c + 0x20);
    switch (c) {
    case 0x80:
        return 0x90; // Ђ
    case 0x81:
        return 0x83; // Ѓ
    case 0x8A:
        return 0x9A; // Љ
    case 0x8C:
        return 0x9C; // Њ
    case 0x8D:
        return 0x9D; // Ќ
    case 0x8E:
        return 0x9E; // Ћ
    case 0x8F:
        return 0x9F; // Џ
    case 0xA1:
        return 0xA2; // Ў
    case 0xA3:
        return 0xBC; // Ј
    case 0xA5:
        return 0xB4; // Ґ
    case 0xA8:
        return 0xB8; // Ё
    case 0xAA:
        return 0xBA; // Є
    case 0xAF:
        return 0xBF; // Ї
    case 0xB2:
        return 0xB3; // І
    case 0xBD:
        return 0xBE; // Ѕ
    default:
        return 0;
    }
}

} // namespace

std::string ErrorBoxText(const std::string& message) {
    // Byte order, as the 8-bit code page sorts: a message ending in ".", " ",
    // ")" or any other character ordered before "." is left as it stands.
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.')
        return message + ".";
    return message;
}

std::string ApplicationTitleFromPath(const std::string& programPath) {
    std::string name = programPath.substr(programPath.rfind('/') + 1);
    name = name.substr(0, name.find('.'));
    for (std::size_t i = 1; i < name.size(); ++i)
        if (const unsigned char lower = LowerOfCapital(static_cast<unsigned char>(name[i])))
            name[i] = static_cast<char>(lower);
    return name;
}
