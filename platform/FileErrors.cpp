/*
 * Puts each file error's whole text together at construction, from the fixed message, the file
 * name where there is one, and the reason.
 */
#include "FileErrors.h"

namespace {

std::string WithFileName(std::string_view pattern, std::string_view fileName) {
    std::string message(pattern);
    // The pattern must hold "%s", else replace throws std::out_of_range; a "%s" inside the file
    // name stays as it is.
    message.replace(message.find("%s"), 2, fileName);
    return message;
}

} // namespace

// An empty reason drops the ": " too, leaving just "Stream read error".
EFileError::EFileError(std::string message, std::string_view reason)
    : EAppError(reason.empty() ? message : message + ": " + std::string(reason)), m_reason(reason) {
}

EFCreateError::EFCreateError(std::string_view fileName, std::string_view reason)
    : EFileError(WithFileName(Message, fileName), reason) {}

EFOpenError::EFOpenError(std::string_view fileName, std::string_view reason)
    : EFileError(WithFileName(Message, fileName), reason) {}

EReadError::EReadError(std::string_view reason) : EFileError(std::string(Message), reason) {}

EWriteError::EWriteError(std::string_view reason) : EFileError(std::string(Message), reason) {}
