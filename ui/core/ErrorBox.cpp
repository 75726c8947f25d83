#include "Unit1.h"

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
    for (std::size_t i = 1; i < name.size(); ++i) {
        const auto c = static_cast<unsigned char>(name[i]);
        if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDF)) // Latin and Cyrillic capitals
            name[i] = static_cast<char>(c + 0x20);
        else if (c == 0xA8) // Cyrillic capital IO
            name[i] = static_cast<char>(0xB8);
    }
    return name;
}
