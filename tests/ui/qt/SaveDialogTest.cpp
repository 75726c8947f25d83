// The real save dialog behind "Сохранить в .kml": names typed as a person
// types them, and nothing kept between runs.

#include "QtWindowDriver.h"
#include "WhenModalOpens.h"

#include "FileBytes.h"
#include "FolderSnapshot.h"
#include "PathText.h"
#include "TempFolder.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QSettings>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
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
