#pragma once
// The errors of file access, the same on every operating system: a fixed
// message, then the system's reason.

#include "Errors.h"

#include <string>
#include <string_view>

// The system's reason for a failure, appended to a file error's message after
// ": " so that the user learns what to change: "Cannot create file
// /media/usb/a.kml: No space left on device". Always the English text,
// whatever the user's locale, because the error box shows 8-bit text.
std::string SystemReason(int error);

// Reasons the system has no words of its own for.
inline constexpr std::string_view HeldByAnotherProgram = "in use by another program";
inline constexpr std::string_view NotARegularFile = "not a regular file";

// Common base of the file errors: the fixed message, then the reason if any.
class EFileError : public EAppError {
public:
    const std::string& Reason() const { return m_reason; }

protected:
    EFileError(std::string message, std::string_view reason);

private:
    std::string m_reason;
};

// A file that cannot be created or replaced:
// "Cannot create file /no/such/dir/a.kml: No such file or directory".
class EFCreateError : public EFileError {
public:
    static constexpr std::string_view Message = "Cannot create file %s";
    explicit EFCreateError(std::string_view fileName, std::string_view reason = {});
};

// A file that cannot be opened (missing, or another writer holds it).
class EFOpenError : public EFileError {
public:
    static constexpr std::string_view Message = "Cannot open file %s";
    explicit EFOpenError(std::string_view fileName, std::string_view reason = {});
};

// Fewer bytes read than the file's size promised.
class EReadError : public EFileError {
public:
    static constexpr std::string_view Message = "Stream read error";
    explicit EReadError(std::string_view reason = {});
};

// Fewer bytes written than asked (disk full, file-size limit, I/O error).
class EWriteError : public EFileError {
public:
    static constexpr std::string_view Message = "Stream write error";
    explicit EWriteError(std::string_view reason = {});
};
