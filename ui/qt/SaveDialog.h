#pragma once
// The save dialog the window opens for "Сохранить в .kml": Qt's own dialog on
// every system, returning the name exactly as typed, so that what it returns
// can be held against what the user typed.

#include <QString>
#include <QVariantMap>

#include <optional>

class QWidget;

// The chosen path, or nothing when the user cancelled. The first dialog of a
// run opens in the user's documents folder (FirstSaveFolder), later ones with
// initialPath. `filter` is the one file type offered. Throws EFCreateError
// (its text in the window's 8-bit code page) as CheckChosenFile does.
std::optional<QString> RunSaveDialog(QWidget& window, const QString& initialPath,
                                     const QString& filter = QStringLiteral(".kml (*.kml)"));

// Throws EFCreateError naming the typed text unless `chosen`, what the dialog
// returned, is exactly the file the typed text names in the dialog's folder.
// A text holding a double quote is always refused: the dialog reads it as a
// list of quoted names and would return another file than the one typed
// ("/a/b/report\"victim" gives "victim" in the dialog's folder). On Windows a
// "\" in the typed text separates folders as "/" does.
void CheckChosenFile(const QString& folder, const QString& typed, const QString& chosen);

// The user's documents folder, or the home folder where there is none.
QString FirstSaveFolder();

// Points Qt's settings, which the dialog alone uses, at a place where no file
// can be: the program keeps nothing between runs, and a pipe at the settings
// path would otherwise hang the dialog before it shows. Nothing on Windows.
void KeepNoSettings();

// The dialog's own settings as they were when this was made, put back when
// it is destroyed: on Windows they are in the registry, which KeepNoSettings
// cannot point elsewhere. Made before the dialog and destroyed after it.
class TDialogSettingsKept {
public:
    TDialogSettingsKept();
    ~TDialogSettingsKept();
    TDialogSettingsKept(const TDialogSettingsKept&) = delete;
    TDialogSettingsKept& operator=(const TDialogSettingsKept&) = delete;

private:
    static QVariantMap ReadDialogSettings();
    QVariantMap m_values;
};
