#include "AnsiText.h"
#include "ErrorBox.h"
#include "FormLayout.h"
#include "LocaleSeparators.h"
#include "MainWindow.h"
#include "StartupGuard.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string_view>

namespace {

// Qt aborts with a long diagnostic when it finds no display; say it in one line.
bool DisplayAvailable() {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform && *platform && !std::string_view(platform).starts_with("xcb"))
        return true;
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wayland && *wayland);
}

} // namespace

int main(int argc, char* argv[]) {
    (void)argc;
    if (!DisplayAvailable()) {
        std::fputs("selrect: no display to show the window on (DISPLAY is not set)\n", stderr);
        return EXIT_FAILURE;
    }
    // The program takes no arguments: Qt's own (-reverse, -stylesheet,
    // -qwindowgeometry ...) must not change the window, so Qt sees none.
    static int qtArgc = 1;
    static char* qtArgv[] = {argv[0], nullptr};
    std::unique_ptr<QApplication> app;
    {
        TStartupGuard guard("selrect");
        app = std::make_unique<QApplication>(qtArgc, qtArgv);
    }
    // A field lays out its empty text in the application's font before it
    // takes the window's; with one font for both, the program loads one face.
    QApplication::setFont(Form1WindowFont());
    TMainWindow window(
        ReadLocaleSeparators(QLocale()),
        ApplicationTitleFromPath(QStringToAnsi(QCoreApplication::applicationFilePath())));
    // Placed before it is shown: a window manager that has placed a window
    // may not follow a later move.
    window.KeepOnScreen();
    window.show();
    // Without a window manager nothing activates the window, and nothing has the focus.
    window.activateWindow();
    return app->exec();
}
