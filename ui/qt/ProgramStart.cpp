#include "ProgramStart.h"

#include "BundledFonts.h"
#include "FileNameText.h"
#include "ProjDataFolder.h"
#include "StartupGuard.h"
#include "Termination.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QScreen>
#include <QTranslator>

namespace {

constexpr char QtTranslationName[] = "qtbase";

// Where the program ships PROJ's database beside itself (Windows), PROJ is
// pointed there and nowhere else; elsewhere it keeps the system's copy.
void UseBundledProjData() {
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/proj");
    if (QFileInfo::exists(folder + QStringLiteral("/proj.db")))
        SetProjDataFolder(FileNameToBytes(QDir::toNativeSeparators(folder)));
}

} // namespace

std::unique_ptr<QApplication> StartApplication(const char* programName, char* programPath) {
    // Qt keeps references to both for the life of the application.
    static int qtArgc = 1;
    static char* qtArgv[] = {programPath, nullptr};
    CatchTermination();
    std::unique_ptr<QApplication> app;
    {
        TStartupGuard guard(programName);
        app = std::make_unique<QApplication>(qtArgc, qtArgv);
        // A platform plugin may start without a screen (linuxfb without a
        // framebuffer); Qt would abort on the first window.
        if (QGuiApplication::screens().isEmpty())
            guard.Fail(QStringLiteral("the platform \"%1\" has no screen")
                           .arg(QGuiApplication::platformName()));
    }
    LoadBundledFonts();
    UseBundledProjData();
    InstallQtTranslation(QLocale());
    QuitOnTermination(*app);
    return app;
}

bool InstallQtTranslation(const QLocale& locale) {
    QCoreApplication* app = QCoreApplication::instance();
    // Its destructor takes it out of the application's translators.
    delete app->findChild<QTranslator*>(QString::fromLatin1(QtTranslationName),
                                        Qt::FindDirectChildrenOnly);
    auto* translator = new QTranslator(app);
    translator->setObjectName(QString::fromLatin1(QtTranslationName));
    if (!translator->load(locale, QString::fromLatin1(QtTranslationName), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}
