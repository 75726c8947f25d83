#include "SaveDialog.h"

#include "AnsiText.h"
#include "Compatibility.h"

#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QSettings>
#include <QStandardPaths>

namespace {

// A path below a device is no folder on any Unix, so opening the settings
// file there fails at once and creating it fails too, without a sound.
constexpr const char* NoSettingsFolder = "/dev/null";

// Where Qt's dialog keeps its history and last folder, shared by every Qt
// program of the user.
constexpr const char* DialogSettingsOwner = "QtProject";
constexpr const char* DialogSettingsGroup = "FileDialog";

constexpr std::string_view QuotedNameReason =
    "a double quote in the name would make the dialog save another file";
constexpr std::string_view OtherFileReason =
    "the dialog would save another file than the one named";

// Qt's dialog reads "\" as a folder separator on Windows only, where no file
// name can hold one.
QString WithQtSeparators(const QString& path) {
#ifdef _WIN32
    return QDir::fromNativeSeparators(path);
#else
    return path;
#endif
}

// Qt's dialog reads a leading "~" as the user's home folder on Unix systems.
bool NamesHomeFolder(const QString& typed, const QString& chosen) {
#ifdef _WIN32
    (void)typed;
    (void)chosen;
    return false;
#else
    if (typed != u'~' && !typed.startsWith(QStringLiteral("~/")))
        return false;
    return QDir::cleanPath(QDir::homePath() + typed.mid(1)) == QDir::cleanPath(chosen);
#endif
}

// The error box shows the window's 8-bit text; the name as the user typed it,
// separators included.
[[noreturn]] void Refuse(const QString& typed, std::string_view reason) {
    throw EFCreateError(QStringToAnsi(typed), reason);
}

} // namespace

void KeepNoSettings() {
#ifdef _WIN32
    // Windows keeps Qt's settings in the user's own registry key, where no
    // pipe can stand in for a file and no path can point elsewhere:
    // TDialogSettingsKept puts them back instead. A settings file set below a
    // device would there be a folder at the root of the drive.
    return;
#endif
    for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
        for (const QSettings::Scope scope : {QSettings::UserScope, QSettings::SystemScope})
            QSettings::setPath(format, scope, QString::fromLatin1(NoSettingsFolder));
}

TDialogSettingsKept::TDialogSettingsKept() : m_values(ReadDialogSettings()) {}

TDialogSettingsKept::~TDialogSettingsKept() {
    if (ReadDialogSettings() != m_values) {
        QSettings settings(QSettings::NativeFormat, QSettings::UserScope,
                           QString::fromLatin1(DialogSettingsOwner));
        settings.remove(QString::fromLatin1(DialogSettingsGroup));
        settings.beginGroup(QString::fromLatin1(DialogSettingsGroup));
        for (auto value = m_values.cbegin(); value != m_values.cend(); ++value)
            settings.setValue(value.key(), value.value());
    }
}

QVariantMap TDialogSettingsKept::ReadDialogSettings() {
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope,
                       QString::fromLatin1(DialogSettingsOwner));
    settings.beginGroup(QString::fromLatin1(DialogSettingsGroup));
    QVariantMap values;
    for (const QString& key : settings.allKeys())
        values.insert(key, settings.value(key));
    return values;
}

void CheckChosenFile(const QString& folder, const QString& typed, const QString& chosen) {
    if (typed.contains(u'"'))
        Refuse(typed, QuotedNameReason);
    const QString named = QDir::cleanPath(QDir(folder).absoluteFilePath(WithQtSeparators(typed)));
    if (named == QDir::cleanPath(WithQtSeparators(chosen)) || NamesHomeFolder(typed, chosen))
        return;
    Refuse(typed, OtherFileReason);
}

QString FirstSaveFolder() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QDir(documents).exists())
        return documents;
    return QDir::homePath();
}

std::optional<QString> RunSaveDialog(QWidget& window, const QString& initialPath,
                                     const QString& filter) {
    KeepNoSettings();
    const TDialogSettingsKept keptSettings;
    // Without a folder of its own the first dialog opens in the working
    // folder: started from the Start menu, the one the program is installed in.
    const QString start = initialPath.isEmpty() ? FirstSaveFolder() : initialPath;
    QFileDialog dialog(&window, QString(), start, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // Qt's own dialog on every system: the desktop's on Linux may be any of
    // several programs, each with its own way with typed names, and Windows'
    // gives no way to see what was typed, so a name it misread would be
    // written unnoticed. The one filter reads ".kml", as described; it still
    // matches *.kml.
    dialog.setOptions(QFileDialog::DontConfirmOverwrite | QFileDialog::HideNameFilterDetails |
                      QFileDialog::DontUseNativeDialog);
    // A name of nothing but quotes leaves the dialog nothing to accept: it
    // would just stay open. Return with a quote in the name ends it here, and
    // the person reads why.
    std::optional<QString> quoted;
    if (auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        QObject::connect(name, &QLineEdit::returnPressed, &dialog, [&dialog, name, &quoted] {
            if (name->text().contains(u'"')) {
                quoted = name->text();
                dialog.reject();
            }
        });
    if (dialog.exec() != QDialog::Accepted) {
        if (quoted)
            Refuse(*quoted, QuotedNameReason);
        return std::nullopt;
    }
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty() || chosen.first().isEmpty())
        return std::nullopt;
    // The dialog's own name for its file-name field.
    const auto* typed = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (!typed)
        Refuse(chosen.first(), OtherFileReason);
    CheckChosenFile(dialog.directory().absolutePath(), typed->text(), chosen.first());
    return chosen.first();
}
