#pragma once
// How the window program starts Qt, in one place for the program itself and
// for the tests and benchmarks on real widgets, so that they see what ships.

#include <QApplication>

#include <memory>

class QLocale;

// Starts Qt for a window: Qt sees no arguments but the program's path (its
// own options, -reverse or -stylesheet, must not change the window), loads
// the fonts that ship beside the executable, loads
// Qt's own translation for the user's language, and ends the program
// cleanly when it is asked to terminate. When no window can be opened on the
// platform Qt chose (no display, no screen, no plugin), the program says so
// in one line on standard error, starting with `programName`, and ends with
// status 1.
std::unique_ptr<QApplication> StartApplication(const char* programName, char* programPath);

// Qt's texts (dialog titles, standard buttons, the fields' context menus) in
// the language of `locale`, from Qt's translations; replaces the one loaded
// before. False, and Qt's English, where Qt has no translation for it.
bool InstallQtTranslation(const QLocale& locale);
