#include "FileNameText.h"

#include <QDir>
#include <QFile>

// Qt's own encoding of names is the system's 8-bit code page on Windows,
// where a Cyrillic folder on a machine set to 1252 would become "?". Qt
// separates folders with "/" everywhere (and reads "\" too on Windows); a
// Windows user reads and types "\", and that is what the program's messages
// show.
std::string FileNameToBytes(const QString& name) {
#ifdef _WIN32
    return QDir::toNativeSeparators(name).toStdString();
#else
    return QFile::encodeName(name).toStdString();
#endif
}

QString FileNameFromBytes(std::string_view bytes) {
    const QByteArray array(bytes.data(), static_cast<qsizetype>(bytes.size()));
#ifdef _WIN32
    return QString::fromUtf8(array);
#else
    return QFile::decodeName(array);
#endif
}
