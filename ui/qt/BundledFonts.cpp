#include "BundledFonts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFontDatabase>

int LoadFontsFrom(const QString& folder) {
    const QDir dir(folder);
    int loaded = 0;
    // Sorted by name, so that the same files always load in the same order.
    for (const QString& name :
         dir.entryList({QStringLiteral("*.ttf"), QStringLiteral("*.otf")}, QDir::Files, QDir::Name))
        if (QFontDatabase::addApplicationFont(dir.filePath(name)) >= 0)
            ++loaded;
    return loaded;
}

int LoadBundledFonts() {
    return LoadFontsFrom(QCoreApplication::applicationDirPath() + QStringLiteral("/fonts"));
}
