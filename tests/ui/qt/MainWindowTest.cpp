// What only real widgets can show: the start-up, keys without characters,
// Ctrl shortcuts, buttons under Enter and Esc, and the real modal boxes.

#include "OffscreenLimits.h"
#include "AnsiText.h"
#include "PathText.h"
#include "QtWindowDriver.h"
#include "WhenModalOpens.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <array>
#include <functional>

namespace {

using C = TControlId;

// The test of keys on the button empties these eight fields through the toolkit before each key
// and then looks for new text in them, so they show whether a calculation ran.
constexpr std::array<C, 8> Corners = {C::LTLat, C::LTLon, C::LDLat, C::LDLon,
                                      C::RTLat, C::RTLon, C::RDLat, C::RDLon};

// The watcher must be armed before ShowCriticalBox, which blocks until its box is closed; in the
// other order nothing would close it. A watcher serves a single box, so the handler arms a new one
// on each call.
void CloseErrorBoxesAtOnce(TQtToolkit& toolkit) {
    toolkit.SetErrorBox([](QWidget& window, const QString& title, const QString& text) {
        WhenModalOpens<QMessageBox>([](QMessageBox& box) { box.close(); });
        TQtToolkit::ShowCriticalBox(window, title, text);
    });
}

// Stops at the first corner with text. A false result therefore proves only that at least one
// corner is filled, not that all eight are.
bool CornersEmpty(TQtWindowDriver& w) {
    for (const C corner : Corners)
        if (!w.Text(corner).empty())
            return false;
    return true;
}

TEST(MainWindow, StartsWithTheLogicsStartTextsAndFocusOnLatitudeDegrees) {
    TMainWindow window({'.', ','}, "selrect");
    // The focus is placed before the window is shown, not by Qt's own choice.
    EXPECT_EQ(window.focusWidget(), window.Control(C::RzNumericEdit_LatGrad));
    // The cast relies on the control ids running without gaps from 0 to ControlCount - 1.
    for (std::size_t i = 0; i < ControlCount; ++i) {
        const auto id = static_cast<C>(i);
        SCOPED_TRACE(ControlName(id));
        EXPECT_EQ(window.Toolkit().Text(id), TForm1::InitialText(id, '.'));
    }
    // Captions are read from the widgets as Unicode; the toolkit's Text gives code page bytes,
    // which would not equal these literals.
    EXPECT_EQ(qobject_cast<QPushButton*>(window.Control(C::Button2))->text(), "Расчет");
    EXPECT_EQ(qobject_cast<QPushButton*>(window.Control(C::RzBitBtn_SaveKML))->text(),
              "Сохранить в .kml");
    EXPECT_EQ(qobject_cast<QPushButton*>(window.Control(C::RzBitBtn_OtherCRS))->text(),
              "Другие системы координат…");
    EXPECT_EQ(qobject_cast<QLineEdit*>(window.Control(C::RzEdit_CPLat_))->text(), "N00°00'00.00\"");
    window.show();
    window.activateWindow();
    // QApplication::focusWidget() is null while no window of the program is active, so the check
    // after this wait needs the activation. The window's own focusWidget() above does not.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_EQ(QApplication::focusWidget(), window.Control(C::RzNumericEdit_LatGrad));
}

TEST(MainWindow, DeleteAndArrowsWorkWhereTheFilterCancelsBackspace) {
    TQtWindowDriver w;
    auto* degrees = qobject_cast<QLineEdit*>(w.Window().Control(C::RzNumericEdit_LatGrad));
    w.Click(C::RzNumericEdit_LatGrad);
    w.SelectAll();
    w.Type("123");
    // Backspace arrives as the character \b, which the filter cancels. Delete and the arrows carry
    // no character, so they pass it by.
    w.Type("\b");
    EXPECT_EQ(w.Text(C::RzNumericEdit_LatGrad), "123");
    // The caret stands after the 3. Left moves it before the 3 and Delete takes that digit, giving
    // "12"; Home and Delete then take the 1, giving "2".
    QTest::keyClick(degrees, Qt::Key_Left);
    QTest::keyClick(degrees, Qt::Key_Delete);
    EXPECT_EQ(w.Text(C::RzNumericEdit_LatGrad), "12");
    QTest::keyClick(degrees, Qt::Key_Home);
    QTest::keyClick(degrees, Qt::Key_Delete);
    EXPECT_EQ(w.Text(C::RzNumericEdit_LatGrad), "2");
    EXPECT_EQ(w.TakeBeeps(), 0);
}

TEST(MainWindow, CtrlShortcutsAreControlCharactersForTheFilters) {
    struct TRow {
        C Field;
        std::string Text; // after Ctrl+A, Ctrl+V
    };
    const TRow rows[] = {
        {C::RzEdit_DecLat, "12.5"},      // every control character passes
        {C::RzNumericEdit_Vert, "12.5"}, // pasting is not filtered
        {C::RzNumericEdit_LatGrad, "0"}, // degrees cancel every control character
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(ControlName(row.Field));
        // A new window for each row, so that no text or selection is carried over from the row
        // before.
        TQtWindowDriver w;
        QApplication::clipboard()->setText("12.5");
        w.Click(row.Field);
        // \x01 is Ctrl+A and \x16 is Ctrl+V. Where both work, the paste replaces the selected
        // start text; in the degrees both are cancelled and the start text "0" stays.
        w.Type("\x01\x16");
        EXPECT_EQ(w.Text(row.Field), row.Text);
        EXPECT_EQ(w.TakeBeeps(), 0);
    }
}

// The logic sees the character as the code page has it, and the field holds
// what the logic saw.
TEST(MainWindow, CharacterOutsideTheCodePageIsTypedAsQuestionMark) {
    TQtWindowDriver w;
    w.Click(C::RzEdit_CPLat_);
    w.SelectAll();
    // The character travels only in the event's text, as no key code stands for it. The first one
    // replaces the selection and the second is added after it.
    QTest::sendKeyEvent(QTest::Click, w.FocusWidget(), Qt::Key_unknown, "中", Qt::NoModifier);
    QTest::sendKeyEvent(QTest::Click, w.FocusWidget(), Qt::Key_unknown, "Ж", Qt::NoModifier);
    EXPECT_EQ(qobject_cast<QLineEdit*>(w.Window().Control(C::RzEdit_CPLat_))->text(), "?Ж");
    // Text gives the bytes the logic sees: \xC6 is Ж in Windows-1251, while the widget above holds
    // the Unicode letter.
    EXPECT_EQ(w.Text(C::RzEdit_CPLat_), "?\xC6");
}

TEST(MainWindow, EnterOrSpaceRunsOnlyTheFocusedButton) {
    TQtWindowDriver w;
    for (const C field : {C::RzEdit_DecLat, C::RzNumericEdit_Vert, C::LTLat}) {
        SCOPED_TRACE(ControlName(field));
        w.Click(field);
        w.Type("\r");
        EXPECT_TRUE(CornersEmpty(w));
    }
    w.Click(C::RzNumericEdit_Horiz);
    // The button is reached by Tab because a click would already run the calculation.
    w.Tab();
    ASSERT_TRUE(w.HasFocus(C::Button2));
    QTest::keyClick(w.FocusWidget(), Qt::Key_Escape);
    EXPECT_TRUE(CornersEmpty(w));
    for (const auto key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
        SCOPED_TRACE(key);
        // Without emptying the corners each time, the results of the first key would satisfy the
        // check for the later ones.
        for (const C corner : Corners)
            w.Window().Toolkit().SetText(corner, "");
        QTest::keyClick(w.FocusWidget(), key,
                        key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        EXPECT_FALSE(CornersEmpty(w));
    }
    EXPECT_TRUE(w.TakeErrors().empty());
}

TEST(MainWindow, TextWiderThanAFieldNotInUseShowsItsBeginning) {
    TQtWindowDriver w;
    w.Click(C::RzEdit_DecLat);
    w.SelectAll();
    w.Type("55.75");
    auto* seconds = qobject_cast<QLineEdit*>(w.Window().Control(C::RzNumericEdit_LatSec));
    // 55.75 degrees is 55°45' and no seconds, so this text proves that the conversion has
    // rewritten the field before its caret is looked at.
    ASSERT_EQ(w.Text(C::RzNumericEdit_LatSec), "0.00000000");
    EXPECT_EQ(seconds->cursorPosition(), 0);
    auto* decimal = qobject_cast<QLineEdit*>(w.Window().Control(C::RzEdit_DecLat));
    // The field being typed in keeps its caret after the five characters of "55.75".
    EXPECT_EQ(decimal->cursorPosition(), 5);
}

TEST(MainWindow, ErrorBoxIsModalWithErrorIconOneOkAndTheProgramsTitle) {
    TQtWindowDriver w;
    TQtToolkit& toolkit = w.Window().Toolkit();
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    toolkit.SetErrorBox([&](QWidget& window, const QString& t, const QString& x) {
        WhenModalOpens<QMessageBox>([&](QMessageBox& box) {
            title = box.windowTitle();
            text = box.text();
            icon = box.icon();
            buttons = box.standardButtons();
            box.button(QMessageBox::Ok)->click();
        });
        TQtToolkit::ShowCriticalBox(window, t, x);
    });
    w.Click(C::RzEdit_DecLat);
    w.SelectAll();
    w.Paste("abc");
    EXPECT_EQ(text, "'abc' is not a valid floating point value.");
    // Emptied so that the next check can pass only if the button opens a box of its own.
    text.clear();
    w.Click(C::Button2);
    EXPECT_EQ(title, "selrect");
    EXPECT_EQ(text, "'abc' is not a valid floating point value.");
    EXPECT_EQ(icon, QMessageBox::Critical);
    EXPECT_EQ(buttons, QMessageBox::Ok);
    EXPECT_TRUE(CornersEmpty(w));
    EXPECT_TRUE(w.HasFocus(C::Button2));
    EXPECT_TRUE(QTest::qWaitForWindowActive(&w.Window()));
}

TEST(MainWindow, ErrorBoxTitleAndTextCrossFromTheCodePage) {
    TQtWindowDriver w;
    QString title, text;
    // This handler only records what it is given, so no box opens and nothing has to be closed.
    w.Window().Toolkit().SetErrorBox([&](QWidget&, const QString& t, const QString& x) {
        title = t;
        text = x;
    });
    // The second literal is split because a hex escape takes every hex digit after it: unsplit,
    // \xB0 would swallow the 45.
    w.Window().Toolkit().ShowError("\xD0\xE0\xF1\xF7\xE5\xF2", "N55\xB0"
                                                               "45'.");
    EXPECT_EQ(title, "Расчет");
    EXPECT_EQ(text, "N55°45'.");
}

// A modal box takes the activation; the field keeps the focus for the logic
// and is not reformatted as if the user had left it.
TEST(MainWindow, WindowDeactivationByABoxDoesNotReformatTheExtent) {
    TQtWindowDriver w;
    CloseErrorBoxesAtOnce(w.Window().Toolkit());
    w.Click(C::RzNumericEdit_Vert);
    w.SelectAll();
    w.Type("1500");
    w.Window().Toolkit().ShowError("selrect", "message.");
    EXPECT_EQ(w.Text(C::RzNumericEdit_Vert), "1500");
    EXPECT_TRUE(w.HasFocus(C::RzNumericEdit_Vert));
    // Leaving the field by Tab does group the digits, which shows that the unchanged "1500" above
    // was not just a field that never reformats.
    w.Tab();
    EXPECT_EQ(w.Text(C::RzNumericEdit_Vert), "1,500");
    EXPECT_TRUE(w.HasFocus(C::RzNumericEdit_Horiz));
}

TEST(MainWindow, SaveDialogGivesTheTypedPathAsFileNameBytes) {
    TQtWindowDriver w;
    TQtToolkit& toolkit = w.Window().Toolkit();
    toolkit.SetSaveDialog(TQtToolkit::GetSaveFileName);
    QTemporaryDir folder;
    const QString typed = folder.path() + "/Область.kml";
    QStringList filters;
    QString shownFilter;
    QString directory;
    w.Click(C::LTLat);
    WhenModalOpens<QFileDialog>([&](QFileDialog& dialog) {
        filters = dialog.nameFilters();
        // The filter's full form is ".kml (*.kml)", but the list shows only ".kml". If the list is
        // absent or has another count, shownFilter stays empty and its check fails.
        if (auto* types = dialog.findChild<QComboBox*>("fileTypeCombo");
            types && types->count() == 1)
            shownFilter = types->itemText(0);
        directory = dialog.directory().absolutePath();
        auto* name = dialog.findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(name, nullptr);
        name->setText(typed);
        QTest::keyClick(name, Qt::Key_Return);
    });
    // The suggested path sets the folder the dialog opens in; its name a.kml gives way to the
    // typed one.
    const auto chosen =
        toolkit.ExecuteSaveDialog(QFile::encodeName(folder.path() + "/a.kml").toStdString());
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(*chosen, SystemPath(typed.toUtf8().toStdString()));
    EXPECT_EQ(filters, QStringList{".kml (*.kml)"});
    EXPECT_EQ(shownFilter, ".kml");
    EXPECT_EQ(directory, folder.path());
    EXPECT_TRUE(w.HasFocus(C::LTLat));
}

TEST(MainWindow, CancelledSaveDialogGivesNothingAndTheFocusBack) {
    TQtWindowDriver w;
    TQtToolkit& toolkit = w.Window().Toolkit();
    toolkit.SetSaveDialog(TQtToolkit::GetSaveFileName);
    w.Click(C::LTLat);
    WhenModalOpens<QFileDialog>([](QFileDialog& dialog) { dialog.reject(); });
    EXPECT_EQ(toolkit.ExecuteSaveDialog(""), std::nullopt);
    // The activation may return only after the dialog has gone, and until then the application
    // reports no focus widget.
    EXPECT_TRUE(QTest::qWaitForWindowActive(&w.Window()));
    EXPECT_EQ(QApplication::focusWidget(), w.Window().Control(C::LTLat));
}

} // namespace

namespace {

// A click puts the caret where it was clicked, also in a numeric edit whose
// reformatting on gaining the focus leaves the text as it was.
TEST(MainWindow, ClickIntoANumericEditPutsTheCaretWhereItWasClicked) {
    SELRECT_SKIP_WITHOUT_OFFSCREEN_FONTS();
    TQtWindowDriver w;
    w.Click(C::RzNumericEdit_Vert); // the caret after "200"
    // Typed after "200" this makes 2001500, which is grouped as "2,001,500" when the click on
    // LTLat leaves the field.
    w.Type("1500");
    w.Click(C::LTLat);
    auto* field = qobject_cast<QLineEdit*>(w.Window().Control(C::RzNumericEdit_Vert));
    ASSERT_EQ(field->text(), "2,001,500");
    // Somewhere inside the right-aligned text, away from its end.
    const int textWidth = field->fontMetrics().horizontalAdvance(field->text());
    // Counts back from the right edge by two thirds of the text. With a text 60 pixels wide that
    // is 44 pixels from the edge, about a third of the way into the text. The bounds on the caret
    // below are loose because character widths vary with the font.
    const QPoint inside(field->width() - 4 - textWidth * 2 / 3, field->height() / 2);
    QTest::mouseClick(field, Qt::LeftButton, {}, inside);
    EXPECT_TRUE(w.HasFocus(C::RzNumericEdit_Vert));
    EXPECT_FALSE(field->hasSelectedText());
    const int caret = field->cursorPosition();
    EXPECT_GT(caret, 0);
    EXPECT_LT(caret, 6);
    w.Type("9");
    EXPECT_EQ(w.TakeBeeps(), 0);
    // The expected text is built from the caret actually found: at 3 it would be "2,0901,500", not
    // regrouped while the field is in use.
    EXPECT_EQ(field->text(), QString("2,001,500").insert(caret, '9'));
}

} // namespace
