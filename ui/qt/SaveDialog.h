#pragma once
// The save dialog the window opens for "Сохранить в .kml": Qt's own dialog,
// the same on every Linux desktop, returning the name exactly as typed; the
// system's own on Windows.

#include <QString>

#include <optional>

class QWidget;

// The chosen path, or nothing when the user cancelled. Throws EFCreateError
// naming the typed text when it holds a double quote: the dialog reads such a
// text as a list of quoted names and would return another file than the one
// typed ("/a/b/report\"victim" gives "victim" in the dialog's folder).
std::optional<QString> RunSaveDialog(QWidget& window, const QString& initialPath);

// Points Qt's settings, which the dialog alone uses, at a place where no file
// can be: the program keeps nothing between runs, and a pipe at the settings
// path would otherwise hang the dialog before it shows. Nothing on Windows.
void KeepNoSettings();
