// The real save dialog behind "Сохранить в .kml": names typed as a person
// types them, and nothing kept between runs.

#include "QtWindowDriver.h"
#include "WhenModalOpens.h"

#include "FileErrors.h"
#include "SaveDialog.h"

#include "FileBytes.h"
#include "FolderSnapshot.h"
#include "PathText.h"
#include "TempFolder.h"

#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QSettings>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace {

using C = TControlId;

// Puts the path into the dialog's name field and presses Return. The keys of
// a person typing it are sent under a real X server by the end-to-end
// sessions; here the dialog's proposals while typing would race the test.
void TypeIntoNextSaveDialog(const std::string& typed) {
    WhenModalOpens<QFileDialog>([typed](QFileDialog& dialog) {
        auto* name = dialog.findChild<QLineEdit*>("fileNameEdit");
        if (!name) {
            ADD_FAILURE() << "the dialog has no name field";
            dialog.reject();
            return;
        }
        name->setText(QString::fromStdString(typed));
        QTest::keyClick(name, Qt::Key_Return);
        if (dialog.isVisible()) {
            ADD_FAILURE() << "the dialog did not take the name " << typed;
            dialog.reject();
        }
    });
}

// The window with Qt's own dialog in place of the test's scripted answers,
// its corners computed.
class TRealDialogWindow {
public:
    TRealDialogWindow() {
        m_driver.Window().Toolkit().SetSaveDialog(TQtToolkit::GetSaveFileName);
        m_driver.Click(C::Button2);
    }
    std::vector<std::string> SaveTyping(const std::string& typed) {
        TypeIntoNextSaveDialog(typed);
        m_driver.Click(C::RzBitBtn_SaveKML);
        return m_driver.TakeErrors();
    }

private:
    TQtWindowDriver m_driver;
};

// Regression: the dialog reads a typed text holding '"' as a list of quoted
// names and returned the last one in its current folder, so such a save
// silently overwrote another file there.
TEST(SaveDialog, NameWithADoubleQuoteIsRefusedAndTouchesNoFile) {
    const char* const typedNames[] = {"report\"victim", "a \"victim\" c", "\"victim\""};
    for (const char* typedName : typedNames) {
        SCOPED_TRACE(typedName);
        const TTempFolder folder;
        ASSERT_TRUE(std::filesystem::create_directory(PathOf(folder.Path("first"))));
        ASSERT_TRUE(std::filesystem::create_directory(PathOf(folder.Path("second"))));
        TRealDialogWindow window;
        // The dialog's folder is now "first", where the victim lives.
        ASSERT_EQ(window.SaveTyping(folder.Path("first/area")), std::vector<std::string>{});
        WriteFileBytes(folder.Path("first/victim.kml"), "someone else's bytes");
        const TFolderSnapshot before = Snapshot(folder.Root());

        const std::string typed = folder.Path("second/") + typedName;
        EXPECT_EQ(window.SaveTyping(typed),
                  std::vector<std::string>{"Cannot create file " + typed +
                                           ": a double quote in the name would make the "
                                           "dialog save another file."});
        EXPECT_EQ(Changes(before, Snapshot(folder.Root())), std::vector<std::string>{});
    }
}

// Regression: a name of a lone quote left the dialog open with no word why.
TEST(SaveDialog, ALoneQuoteIsRefusedWithItsReason) {
    const TTempFolder folder;
    TRealDialogWindow window;
    ASSERT_EQ(window.SaveTyping(folder.Path("area")), std::vector<std::string>{});
    const TFolderSnapshot before = Snapshot(folder.Root());
    EXPECT_EQ(window.SaveTyping("\""),
              std::vector<std::string>{"Cannot create file \": a double quote in the name would "
                                       "make the dialog save another file."});
    EXPECT_EQ(Changes(before, Snapshot(folder.Root())), std::vector<std::string>{});
}

struct TChosenRow {
    const char* Typed;
    const char* Chosen;
    const char* Refusal; // the reason after "Cannot create file <typed>: ", or none
};

constexpr const char* QuoteRefusal =
    "a double quote in the name would make the dialog save another file";
constexpr const char* OtherFileRefusal = "the dialog would save another file than the one named";

// What the dialog returned is held against the name typed in its folder
// "/maps/first" (Qt spells a Windows folder "C:/maps/first").
void ExpectChecks(const QString& folder, const std::vector<TChosenRow>& rows) {
    for (const TChosenRow& row : rows) {
        SCOPED_TRACE(std::string("typed \"") + row.Typed + "\", chosen \"" + row.Chosen + "\"");
        const QString typed = QString::fromUtf8(row.Typed);
        try {
            CheckChosenFile(folder, typed, QString::fromUtf8(row.Chosen));
            EXPECT_EQ(row.Refusal, nullptr) << "taken";
        } catch (const EFCreateError& refusal) {
            const EAppError& error = refusal;
            ASSERT_NE(row.Refusal, nullptr) << error.Message();
            EXPECT_EQ(error.Message(),
                      std::string("Cannot create file ") + row.Typed + ": " + row.Refusal);
        }
    }
}

// Regression: on Windows the system's dialog split a typed name at its '"'
// and returned another existing file, which was overwritten without a word.
TEST(CheckChosenFile, TakesOnlyTheFileTheTypedNameNames) {
#ifndef _WIN32
    const std::string homeArea = (QDir::homePath() + "/area").toStdString();
    ExpectChecks(QStringLiteral("/maps/first"),
                 {
                     {"area", "/maps/first/area", nullptr},
                     {"area.kml", "/maps/first/area.kml", nullptr},
                     {"/maps/second/area", "/maps/second/area", nullptr},
                     {"../second/area", "/maps/first/../second/area", nullptr},
                     {"sub//area", "/maps/first/sub//area", nullptr},
                     {"c:\\area", "/maps/first/c:\\area", nullptr},
                     {"area ", "/maps/first/area ", nullptr},
                     {"/maps/second/report\"victim", "/maps/first/victim", QuoteRefusal},
                     {"a\"b", "/maps/first/b", QuoteRefusal},
                     {"\"victim\"", "/maps/first/victim", QuoteRefusal},
                     // Refused even where the dialog happened to return what was typed.
                     {"a\"b", "/maps/first/a\"b", QuoteRefusal},
                     {"/maps/second/area", "/maps/first/area", OtherFileRefusal},
                     {"area", "/maps/first/area.kml", OtherFileRefusal},
                     {"area", "/maps/first/Area", OtherFileRefusal},
                     {"~/area", homeArea.c_str(), nullptr},
                     {"~/area", "/maps/first/victim", OtherFileRefusal},
                 });
#else
    ExpectChecks(QStringLiteral("C:/maps/first"),
                 {
                     {"area", "C:/maps/first/area", nullptr},
                     {"C:\\maps\\second\\area", "C:/maps/second/area", nullptr},
                     {"C:/maps/second/area", "C:/maps/second/area", nullptr},
                     {"..\\second\\area", "C:/maps/first/../second/area", nullptr},
                     {"\\maps\\second\\area", "C:/maps/second/area", nullptr},
                     {"area.kml ", "C:/maps/first/area.kml ", nullptr},
                     {"C:\\maps\\second\\report\"victim", "C:/maps/first/victim.kml", QuoteRefusal},
                     {"C:\\maps\\second\\report\"victim", "C:/maps/first/victim", QuoteRefusal},
                     {"a\"b", "C:/maps/first/b", QuoteRefusal},
                     {"\"victim\"", "C:/maps/first/victim", QuoteRefusal},
                     {"C:\\maps\\second\\area", "C:/maps/first/area", OtherFileRefusal},
                     {"area", "C:/maps/first/area.kml", OtherFileRefusal},
                     {"area", "D:/maps/first/area", OtherFileRefusal},
                 });
#endif
}

// Regression: started from the Start menu, the first dialog opened in the
// folder the program is installed in.
TEST(SaveDialog, FirstDialogOfARunOpensInTheDocumentsFolder) {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString expected = QDir(documents).exists() ? documents : QDir::homePath();
    EXPECT_EQ(FirstSaveFolder(), expected);

    QString opened;
    WhenModalOpens<QFileDialog>([&opened](QFileDialog& dialog) {
        opened = dialog.directory().absolutePath();
        dialog.reject();
    });
    TQtWindowDriver driver;
    driver.Window().Toolkit().SetSaveDialog(TQtToolkit::GetSaveFileName);
    driver.Click(C::RzBitBtn_SaveKML);
    EXPECT_EQ(opened, QDir(expected).absolutePath());
    EXPECT_EQ(driver.TakeErrors(), std::vector<std::string>{});
}

// The settings file Qt's dialog would use, pointed into a folder of the test
// as the user's own would be; restored afterwards.
class TSettingsFolder {
public:
    TSettingsFolder() {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QString::fromStdString(m_folder.Root()));
    }
    TSettingsFolder(const TSettingsFolder&) = delete;
    TSettingsFolder& operator=(const TSettingsFolder&) = delete;
    ~TSettingsFolder() { KeepNoSettingsAfterTest(); }

    const TTempFolder& Folder() const { return m_folder; }
    std::string File() const { return m_folder.Path("QtProject.conf"); }

private:
    static void KeepNoSettingsAfterTest() {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, "/dev/null");
    }
    TTempFolder m_folder;
};

TEST(SaveDialog, ReadsAndWritesNoSettingsFile) {
    const TSettingsFolder settings;
    const TTempFolder target;
    TRealDialogWindow window;
    ASSERT_EQ(window.SaveTyping(target.Path("one")), std::vector<std::string>{});
    ASSERT_EQ(window.SaveTyping(target.Path("two")), std::vector<std::string>{});
    EXPECT_EQ(settings.Folder().Entries(), std::vector<std::string>{});
    EXPECT_EQ(target.Entries(), (std::vector<std::string>{"one.kml", "two.kml"}));
}

#ifdef _WIN32
// Regression: once Qt's own dialog served on Windows too, it kept its
// history and last folder in the registry, under a key every Qt program of
// the user shares. What another program keeps there stays as it was.
TEST(SaveDialog, LeavesTheRegistryAsItWas) {
    // A fresh object each time: one made before the dialog would still hold
    // the keys the dialog removed.
    const auto registry = [] {
        return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                           QStringLiteral("QtProject"));
    };
    const TTempFolder target;
    registry()->remove(QStringLiteral("FileDialog"));
    {
        TRealDialogWindow window;
        ASSERT_EQ(window.SaveTyping(target.Path("one")), std::vector<std::string>{});
    }
    EXPECT_FALSE(registry()->childGroups().contains(QStringLiteral("FileDialog")));

    const QStringList otherHistory = {QStringLiteral("file:///C:/elsewhere")};
    registry()->setValue(QStringLiteral("FileDialog/history"), otherHistory);
    {
        TRealDialogWindow window;
        ASSERT_EQ(window.SaveTyping(target.Path("two")), std::vector<std::string>{});
    }
    const auto after = registry();
    after->beginGroup(QStringLiteral("FileDialog"));
    EXPECT_EQ(after->allKeys(), QStringList{QStringLiteral("history")});
    EXPECT_EQ(after->value(QStringLiteral("history")).toStringList(), otherHistory);
    after->endGroup();
    after->remove(QStringLiteral("FileDialog"));
    EXPECT_EQ(target.Entries(), (std::vector<std::string>{"one.kml", "two.kml"}));
}
#endif

#ifndef _WIN32
// Named pipes in the file system are POSIX's.
// Regression: with a pipe where the settings file would be, the dialog waited
// for a writer before it showed, and the window hung.
TEST(SaveDialog, PipeAtTheSettingsPathDoesNotHangTheDialog) {
    const TSettingsFolder settings;
    ASSERT_EQ(::mkfifo(settings.File().c_str(), 0600), 0);
    std::atomic<bool> done = false;
    std::thread watchdog([&done] {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (!done) {
            std::fputs("the save dialog hung on the settings pipe\n", stderr);
            std::_Exit(EXIT_FAILURE);
        }
    });
    const TTempFolder target;
    TRealDialogWindow window;
    EXPECT_EQ(window.SaveTyping(target.Path("area")), std::vector<std::string>{});
    done = true;
    watchdog.join();
    EXPECT_EQ(target.Entries(), std::vector<std::string>{"area.kml"});
}
#endif

} // namespace
