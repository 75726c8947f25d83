#include "SaveDialog.h"

#include "Compatibility.h"
#include "FileNameText.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QSettings>

namespace {

// A path below a device is no folder on any Unix, so opening the settings
// file there fails at once and creating it fails too, without a sound.
constexpr const char* NoSettingsFolder = "/dev/null";

constexpr std::string_view QuotedNameReason =
    "a double quote in the name would make the dialog save another file";

} // namespace

void KeepNoSettings() {
#ifdef _WIN32
    // Windows keeps Qt's settings in the user's own registry key, where no
    // pipe can stand in for a file, and the system's dialog keeps its recent
    // folders as it does for every program. A settings file set below a
    // device would there be a folder at the root of the drive instead.
    return;
#endif
    for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
        for (const QSettings::Scope scope : {QSettings::UserScope, QSettings::SystemScope})
            QSettings::setPath(format, scope, QString::fromLatin1(NoSettingsFolder));
}

std::optional<QString> RunSaveDialog(QWidget& window, const QString& initialPath) {
    KeepNoSettings();
    QFileDialog dialog(&window, QString(), initialPath, QStringLiteral(".kml (*.kml)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // The one filter reads ".kml", as described; it still matches *.kml.
    QFileDialog::Options options =
        QFileDialog::DontConfirmOverwrite | QFileDialog::HideNameFilterDetails;
#ifndef _WIN32
    // Qt's own on Linux: the desktop's may be any of several programs, each
    // with its own way with typed names. Windows has one, which its users know.
    options |= QFileDialog::DontUseNativeDialog;
#else
    // The system's dialog is titled by its caller; Qt's own title, in the
    // user's language, is what Windows shows for a dialog without one.
    dialog.setWindowTitle(QCoreApplication::translate("QFileDialog", "Save As"));
#endif
    dialog.setOptions(options);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // The dialog's own name for its file-name field; without it there is no
    // typed text to check, and what the dialog chose stands.
    if (const auto* typed = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        typed && typed->text().contains(u'"'))
        throw EFCreateError(FileNameToBytes(typed->text()), QuotedNameReason);
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty() || chosen.first().isEmpty())
        return std::nullopt;
    return chosen.first();
}
