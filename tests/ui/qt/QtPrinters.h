#pragma once
// Qt values in test failure messages as text, not as lists of code units.

#include <QString>
#include <QStringList>

#include <ostream>

inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QStringList& texts, std::ostream* os) {
    *os << '{' << texts.join(", ").toStdString() << '}';
}
