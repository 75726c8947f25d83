// Fonts: the window's own on the window alone; the save dialog and the error
// box keep the desktop's, so that a person who enlarged it reads them as
// everywhere else; and no font turns complex shaping off, which would draw
// combining marks and scripts that need shaping wrongly.

#include "QtWindowDriver.h"
#include "WhenModalOpens.h"

#include <QApplication>
#include <QFileDialog>
#include <QFontDatabase>
#include <QMessageBox>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using C = TControlId;

// Every font a widget and its children draw with.
std::vector<std::pair<QString, QFont>> FontsIn(const QWidget& top) {
    std::vector<std::pair<QString, QFont>> fonts{{top.objectName(), top.font()}};
    for (const QWidget* widget : top.findChildren<QWidget*>())
        fonts.emplace_back(widget->objectName(), widget->font());
    return fonts;
}

struct TModalFonts {
    QFont Dialog;
    std::vector<std::pair<QString, QFont>> All;
};

class Fonts : public ::testing::Test {
protected:
    void SetUp() override {
        TQtToolkit& toolkit = m_driver.Window().Toolkit();
        toolkit.SetSaveDialog(TQtToolkit::GetSaveFileName);
        toolkit.SetErrorBox(TQtToolkit::ShowCriticalBox);
    }

    // The save dialog and the error box as the Save command opens them, the
    // dialog confirmed with a name (no corners yet, so the box follows).
    void OpenSaveDialogAndErrorBox() {
        WhenModalOpens<QFileDialog>([this](QFileDialog& dialog) {
            m_saveDialog = {dialog.font(), FontsIn(dialog)};
            WhenModalOpens<QMessageBox>([this](QMessageBox& box) {
                m_errorBox = {box.font(), FontsIn(box)};
                box.accept();
            });
            dialog.selectFile(m_folder.filePath("area"));
            // As the Save button does.
            static_cast<QDialog&>(dialog).accept();
        });
        m_driver.Click(C::RzBitBtn_SaveKML);
    }

    QTemporaryDir m_folder;
    TQtWindowDriver m_driver;
    TModalFonts m_saveDialog;
    TModalFonts m_errorBox;
};

TEST_F(Fonts, SaveDialogAndErrorBoxUseTheDesktopFont) {
    const QFont desktop = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    EXPECT_EQ(QApplication::font(), desktop);
    OpenSaveDialogAndErrorBox();
    EXPECT_EQ(m_saveDialog.Dialog, desktop);
    EXPECT_EQ(m_errorBox.Dialog, desktop);
    EXPECT_NE(m_driver.Window().font(), desktop);
}

TEST_F(Fonts, NoFontInTheProgramTurnsShapingOff) {
    OpenSaveDialogAndErrorBox();
    std::vector<std::pair<QString, QFont>> fonts = FontsIn(m_driver.Window());
    for (const TModalFonts* modal : {&m_saveDialog, &m_errorBox})
        fonts.insert(fonts.end(), modal->All.begin(), modal->All.end());
    fonts.emplace_back("application", QApplication::font());
    ASSERT_GT(fonts.size(), 100u);
    for (const auto& [name, font] : fonts)
        EXPECT_FALSE(font.styleStrategy() & QFont::PreferNoShaping) << name.toStdString();
}

} // namespace
