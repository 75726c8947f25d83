#include "SaveDialog.h"

#include "Compatibility.h"
#include "FileNameBytes.h"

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
    for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
        for (const QSettings::Scope scope : {QSettings::UserScope, QSettings::SystemScope})
            QSettings::setPath(format, scope, QString::fromLatin1(NoSettingsFolder));
}

std::optional<QString> RunSaveDialog(QWidget& window, const QString& initialPath) {
    KeepNoSettings();
    QFileDialog dialog(&window, QString(), initialPath, QStringLiteral(".kml (*.kml)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOptions(QFileDialog::DontConfirmOverwrite | QFileDialog::DontUseNativeDialog |
                      // The one filter reads ".kml", as described; it still matches *.kml.
                      QFileDialog::HideNameFilterDetails);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // The dialog's own name for its file-name field; without it there is no
    // typed text to check, and what the dialog chose stands.
    if (const auto* typed = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        typed && typed->text().contains(u'"'))
        throw EFCreateError(FileNameBytes(typed->text()), QuotedNameReason);
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty() || chosen.first().isEmpty())
        return std::nullopt;
    return chosen.first();
}
