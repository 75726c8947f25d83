#pragma once
// File names cross from Qt into the file routines as the program's own
// strings: UTF-8 on Windows, where the system names files in UTF-16, the
// local 8-bit encoding elsewhere. QFile::encodeName gives the ANSI code page
// on Windows, which the file routines would misread and which loses every
// letter outside it.

#include <QFile>
#include <QString>

#include <string>

inline std::string FileNameBytes(const QString& name) {
#ifdef Q_OS_WIN
    return name.toUtf8().toStdString();
#else
    return QFile::encodeName(name).toStdString();
#endif
}

inline QString FileNameText(const std::string& bytes) {
#ifdef Q_OS_WIN
    return QString::fromUtf8(bytes);
#else
    return QFile::decodeName(QByteArray::fromStdString(bytes));
#endif
}
