#pragma once
// The system's own words for the failures the tests provoke, as the file
// errors append them: strerror's on POSIX systems; on Windows the English
// text of the error code, which Windows and Wine word differently, so it is
// asked of the system. For suites that link the platform library.

#include <string>

#ifdef _WIN32
#include "FileErrors.h"

// ERROR_FILE_NOT_FOUND and ERROR_PATH_NOT_FOUND
inline const std::string NoSuchFile = SystemReason(2);
inline const std::string NoSuchFolder = SystemReason(3);
#else
inline const std::string NoSuchFile = "No such file or directory";
inline const std::string NoSuchFolder = "No such file or directory";
#endif
