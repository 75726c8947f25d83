#include "AnsiText.h"
#include "ErrorBox.h"
#include "LocaleSeparators.h"
#include "MainWindow.h"
#include "ProgramStart.h"
#include "RunningMark.h"

int main(int, char* argv[]) {
    MarkRunning();
    const auto app = StartApplication("selrect", argv[0]);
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
