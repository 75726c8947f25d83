// Qt's own texts follow the user's language: the save dialog and the error
// box's button are translated as Qt's translations give them, as at the
// program's start; the window's captions and the error messages stay as
// they are in every language.

#include "LocaleSeparators.h"
#include "ProgramStart.h"
#include "QtWindowDriver.h"
#include "WhenModalOpens.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QLibraryInfo>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using C = TControlId;

struct TLanguageRow {
    const char* Locale;
    const char* SaveTitle;
    const char* Accept;
    const char* Cancel;
    const char* Ok;
};

const TLanguageRow Languages[] = {
    {"ru_RU.UTF-8", "Сохранить как", "&Сохранить", "Отмена", "OK"},
    {"en_US.UTF-8", "Save As", "&Save", "Cancel", "OK"},
};

// What a person sees of the window's own texts: title, group box titles,
// labels and button captions.
QStringList Captions(const QWidget& window) {
    QStringList captions{window.windowTitle()};
    for (const QGroupBox* box : window.findChildren<QGroupBox*>())
        captions << box->title();
    for (const QLabel* label : window.findChildren<QLabel*>())
        captions << label->text();
    for (const QAbstractButton* button : window.findChildren<QAbstractButton*>())
        captions << button->text();
    return captions;
}

struct TSeen {
    QString SaveTitle;
    QString Accept;
    QString Cancel;
    QString Ok;
    QString Message;
    QStringList Captions;
};

QString TranslationsFolder() {
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}

// Debian's Qt has its translations in their own package, which the tests
// need; the Windows SDK the cross build uses carries none, so there the
// dialogs stay in English whatever the language.
bool QtTranslationsInstalled() {
#ifdef _WIN32
    return QFile::exists(TranslationsFolder() + QStringLiteral("/qtbase_ru.qm"));
#else
    return true;
#endif
}

// The user's language as the program takes it at start: the default locale
// and Qt's translation for it.
class Language {
public:
    explicit Language(const char* name) {
        QLocale::setDefault(QLocale(QString::fromLatin1(name)));
        InstallQtTranslation(QLocale());
    }
    ~Language() {
        QLocale::setDefault(QLocale::system());
        InstallQtTranslation(QLocale());
    }
};

// Saves before any calculation through the real dialog, typing a name, and
// closes the error box that follows.
TSeen SaveBeforeCalculating(const QTemporaryDir& folder) {
    TSeen seen;
    TQtWindowDriver w(ReadLocaleSeparators(QLocale()));
    TQtToolkit& toolkit = w.Window().Toolkit();
    toolkit.SetSaveDialog(TQtToolkit::GetSaveFileName);
    toolkit.SetErrorBox(TQtToolkit::ShowCriticalBox);
    seen.Captions = Captions(w.Window());
    WhenModalOpens<QFileDialog>([&](QFileDialog& dialog) {
        seen.SaveTitle = dialog.windowTitle();
        auto* buttons = dialog.findChild<QDialogButtonBox*>();
        for (QAbstractButton* button : buttons->buttons()) {
            if (buttons->buttonRole(button) == QDialogButtonBox::AcceptRole)
                seen.Accept = button->text();
            else if (buttons->buttonRole(button) == QDialogButtonBox::RejectRole)
                seen.Cancel = button->text();
        }
        WhenModalOpens<QMessageBox>([&](QMessageBox& box) {
            seen.Ok = box.button(QMessageBox::Ok)->text();
            seen.Message = box.text();
            box.accept();
        });
        dialog.selectFile(folder.filePath("area"));
        static_cast<QDialog&>(dialog).accept();
    });
    w.Click(C::RzBitBtn_SaveKML);
    return seen;
}

TEST(QtTranslation, DialogsSpeakTheUsersLanguageAndTheWindowStaysAsItIs) {
    if (!QtTranslationsInstalled())
        GTEST_SKIP() << "no Qt translations at " << TranslationsFolder().toStdString();
    const QTemporaryDir folder;
    QStringList untranslated;
    {
        const Language none("C");
        untranslated = SaveBeforeCalculating(folder).Captions;
    }
    for (const TLanguageRow& row : Languages) {
        SCOPED_TRACE(row.Locale);
        const Language language(row.Locale);
        const TSeen seen = SaveBeforeCalculating(folder);
        EXPECT_EQ(seen.SaveTitle, QString::fromUtf8(row.SaveTitle));
        EXPECT_EQ(seen.Accept, QString::fromUtf8(row.Accept));
        EXPECT_EQ(seen.Cancel, QString::fromUtf8(row.Cancel));
        EXPECT_EQ(seen.Ok, QString::fromUtf8(row.Ok));
        EXPECT_EQ(seen.Message, "'' is not a valid floating point value.");
        EXPECT_EQ(seen.Captions, untranslated);
    }
}

// Qt turns the whole application right-to-left for a language written that
// way; the window's fixed layout is measured from the left.
TEST(QtTranslation, RightToLeftLanguageLeavesTheWindowLeftToRight) {
    if (!QtTranslationsInstalled())
        GTEST_SKIP() << "no Qt translations at " << TranslationsFolder().toStdString();
    const Language hebrew("he_IL.UTF-8");
    QApplication::processEvents();
    ASSERT_EQ(QApplication::layoutDirection(), Qt::RightToLeft);
    TQtWindowDriver w;
    QWidget* field = w.Window().Control(C::LTLat);
    EXPECT_EQ(field->layoutDirection(), Qt::LeftToRight);
    EXPECT_EQ(field->mapTo(&w.Window(), QPoint(0, 0)), QPoint(5 + 68, 230 + 48));
}

} // namespace
