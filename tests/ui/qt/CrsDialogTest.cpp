// The coordinate-systems dialog on real widgets, opened from the window by
// keyboard as a person opens it, with the program's own settings in a
// folder of the test's. The end-to-end session opens it in the program
// itself, with its settings where the program keeps them.

#include "CrsDialog.h"
#include "FileNameText.h"
#include "QtWindowDriver.h"
#include "WhenModalOpens.h"

#include "FileBytes.h"
#include "PathText.h"
#include "TempFolder.h"

#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>

#include <functional>

namespace {

using C = TControlId;

// The dialog as the window opens it, with the program's settings in a
// folder of the test's own: the user's real settings stay untouched, and
// every test starts as a first run.
class TSettingsHome {
public:
    explicit TSettingsHome(TQtWindowDriver& w) {
        const QString path = FileNameFromBytes(SettingsFile());
        w.Window().Toolkit().SetCrsDialog([path](QWidget& window, const TCrsRequest& request) {
            TCrsDialog dialog(&window, request, request.DecimalSeparator, path);
            dialog.exec();
        });
    }
    std::string SettingsFile() const { return m_folder.Path("crs.conf"); }

private:
    TTempFolder m_folder;
};

QString Cell(const TCrsDialog& dialog, int row, int column) {
    const QTableWidgetItem* item = dialog.TableWidget()->item(row, column);
    return item ? item->text() : QString();
}

constexpr int CentreRow = 4;

// The Moscow centre typed into the decimal fields, as the window shows it
// with a Russian locale's comma.
void TypeMoscow(TQtWindowDriver& w) {
    w.Click(C::RzEdit_DecLat);
    w.SelectAll();
    w.Type("55,75");
    w.Click(C::RzEdit_DecLon);
    w.SelectAll();
    w.Type("37,62");
}

// Opens the dialog from the window's first field with Shift+Tab and Space:
// the button is the last in the tab order.
void OpenByKeyboard(TQtWindowDriver& w, std::function<void(TCrsDialog&)> inspect) {
    bool inspected = false;
    WhenModalOpens<TCrsDialog>([&](TCrsDialog& dialog) {
        inspect(dialog);
        inspected = true;
        if (dialog.isVisible())
            QTest::mouseClick(dialog.CloseButton(), Qt::LeftButton);
    });
    w.Click(C::RzNumericEdit_LatGrad);
    w.BackTab();
    ASSERT_TRUE(w.HasFocus(C::RzBitBtn_OtherCRS));
    w.Type(" ");
    EXPECT_TRUE(inspected);
}

} // namespace

TEST(CrsDialogOnWidgets, ChoosesBySystemListAndCopiesWhatASpreadsheetPastes) {
    TQtWindowDriver w({',', '\xA0'});
    const TSettingsHome home(w);
    TypeMoscow(w);
    OpenByKeyboard(w, [](TCrsDialog& dialog) {
        // A first run opens on СК-42.
        EXPECT_EQ(dialog.SystemList()->currentIndex(), 0);
        EXPECT_EQ(Cell(dialog, CentreRow, 1), "6181691,999");
        EXPECT_EQ(Cell(dialog, CentreRow, 2), "7413462,200");
        EXPECT_EQ(dialog.OperationLine()->text(), "Пулково-1942 → WGS 84 (20), точность 3 м");
        dialog.SystemList()->setFocus(Qt::TabFocusReason);
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(dialog.SystemList(), Qt::Key_Down);
        EXPECT_EQ(Cell(dialog, CentreRow, 1), "6179118,147");
        EXPECT_EQ(Cell(dialog, CentreRow, 2), "413380,720");
        QTest::mouseClick(dialog.CopyButton(), Qt::LeftButton);
        const QString copied = QGuiApplication::clipboard()->text();
        EXPECT_TRUE(copied.startsWith("Точка\tX (север, м)\tY (восток, м)\n"))
            << copied.toStdString();
        EXPECT_TRUE(copied.contains("\nЦентр\t6179118,147\t413380,720\n")) << copied.toStdString();
    });
    EXPECT_TRUE(w.TakeErrors().empty());
    // The next opening starts where this one ended.
    EXPECT_NE(ReadFileBytes(home.SettingsFile()).find("system=utm\n"), std::string::npos);
    OpenByKeyboard(w, [](TCrsDialog& dialog) {
        EXPECT_EQ(dialog.SystemList()->currentIndex(), 3);
        EXPECT_EQ(Cell(dialog, CentreRow, 1), "6179118,147");
    });
}

TEST(CrsDialogOnWidgets, TakesADefinitionTypedByTheUserAndSaysWhyOneIsRefused) {
    TQtWindowDriver w({',', '\xA0'});
    const TSettingsHome home(w);
    TypeMoscow(w);
    OpenByKeyboard(w, [](TCrsDialog& dialog) {
        dialog.SystemList()->setCurrentIndex(static_cast<int>(OwnChoice));
        QLineEdit* own = dialog.OwnDefinition()->lineEdit();
        ASSERT_TRUE(dialog.OwnDefinition()->isEnabled());
        QTest::keyClicks(own, "EPSG:999999");
        QTest::keyClick(own, Qt::Key_Return);
        EXPECT_TRUE(dialog.ProblemLine()->text().startsWith(
            "coordinate system 'EPSG:999999' is refused by PROJ"))
            << dialog.ProblemLine()->text().toStdString();
        EXPECT_FALSE(dialog.CopyButton()->isEnabled());
        EXPECT_TRUE(Cell(dialog, CentreRow, 1).isEmpty());

        own->clear();
        QTest::keyClicks(own, "EPSG:28407");
        QTest::keyClick(own, Qt::Key_Return);
        EXPECT_TRUE(dialog.ProblemLine()->text().isEmpty());
        EXPECT_EQ(Cell(dialog, CentreRow, 1), "6181691,999");
        EXPECT_TRUE(dialog.CopyButton()->isEnabled());
    });
    EXPECT_NE(ReadFileBytes(home.SettingsFile()).find("own=EPSG:28407\n"), std::string::npos);
}

TEST(CrsDialogOnWidgets, SaysInItselfThatTheStartCentreLiesOutsideTheZones) {
    TQtWindowDriver w({',', '\xA0'});
    const TSettingsHome home(w);
    OpenByKeyboard(w, [](TCrsDialog& dialog) {
        EXPECT_EQ(dialog.ProblemLine()->text(),
                  "the centre is outside the zones of СК-42 (18° E – 168° W)");
        EXPECT_FALSE(dialog.CopyButton()->isEnabled());
        EXPECT_FALSE(dialog.SaveButton()->isEnabled());
    });
    EXPECT_TRUE(w.TakeErrors().empty());
}

namespace {

// Types the name into the next file dialog and presses Return, as a person
// finishes a name.
void TypeIntoNextFileDialog(const std::string& typed) {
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

} // namespace

TEST(CrsDialogOnWidgets, SavesTheCsvASpreadsheetOpensAndRefusesAQuotedName) {
    TQtWindowDriver w({',', '\xA0'});
    const TSettingsHome home(w);
    const TTempFolder folder;
    TypeMoscow(w);
    OpenByKeyboard(w, [&folder](TCrsDialog& dialog) {
        TypeIntoNextFileDialog(folder.Path("углы"));
        QTest::mouseClick(dialog.SaveButton(), Qt::LeftButton);
        EXPECT_TRUE(dialog.ProblemLine()->text().isEmpty())
            << dialog.ProblemLine()->text().toStdString();

        // The dialog would read the quote as a list of names and save another file.
        TypeIntoNextFileDialog(folder.Path("отчет\"victim"));
        QTest::mouseClick(dialog.SaveButton(), Qt::LeftButton);
        // The name as typed, Cyrillic and all, in the dialog's own text.
        EXPECT_TRUE(dialog.ProblemLine()->text().contains(QStringLiteral("отчет\"victim")))
            << dialog.ProblemLine()->text().toStdString();
        EXPECT_TRUE(dialog.ProblemLine()->text().contains(
            "a double quote in the name would make the dialog save another file"))
            << dialog.ProblemLine()->text().toStdString();
    });
    const std::string bytes = ReadFileBytes(folder.Path("углы.csv"));
    EXPECT_EQ(bytes.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_NE(bytes.find("\r\nЦентр;6181691,999;7413462,200\r\n"), std::string::npos) << bytes;
    EXPECT_FALSE(std::filesystem::exists(PathOf(folder.Path("victim.csv"))));
    EXPECT_TRUE(w.TakeErrors().empty());
}
