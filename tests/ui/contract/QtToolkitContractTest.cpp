// The toolkit contract on real Qt widgets, with real key and mouse events.

#include "AnsiText.h"
#include "FormLayout.h"
#include "QtKeys.h"
#include "QtToolkit.h"
#include "ToolkitContract.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

namespace {

constexpr char Backspace = '\b';
constexpr char Enter = '\r';

class TQtToolkitUnderTest : public TToolkitUnderTest {
public:
    TQtToolkitUnderTest()
        : m_controls(BuildForm1Layout(m_window)), m_toolkit(m_window, m_controls) {
        // A real modal box, so that the window really loses and regains activation.
        m_toolkit.SetErrorBox([](QWidget& window, const QString& title, const QString& text) {
            QTimer::singleShot(0, [] {
                if (QWidget* box = QApplication::activeModalWidget())
                    box->close();
            });
            TQtToolkit::ShowCriticalBox(window, title, text);
        });
        m_window.show();
        m_window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&m_window));
        // The test double starts with no focus; so does this window.
        if (QWidget* focused = m_window.focusWidget())
            focused->clearFocus();
    }

    ~TQtToolkitUnderTest() override { m_toolkit.Detach(); }

    TFormToolkit& Toolkit() override { return m_toolkit; }
    void Load(TControlId id, const std::string& text) override { m_toolkit.SetText(id, text); }
    void Attach(TFormEvents& events) override { m_toolkit.Attach(events); }

    void MoveFocus(TControlId id) override {
        QWidget* control = m_toolkit.Control(id);
        // A line edit places its text, and so maps a click to a caret position,
        // when it paints; a user sees the field painted before clicking it.
        QCoreApplication::processEvents();
        if (qobject_cast<QLineEdit*>(control))
            QTest::mouseClick(control, Qt::LeftButton, {},
                              QPoint(control->width() - 3, control->height() / 2));
        else
            control->setFocus(Qt::TabFocusReason);
    }

    void Tab(int step) override {
        QWidget* target = QApplication::focusWidget();
        if (!target) {
            // Into the first (last) control, as the window's start-up does.
            const auto edge =
                step > 0 ? TControlId::RzNumericEdit_LatGrad : TControlId::RzBitBtn_SaveKML;
            m_toolkit.Control(edge)->setFocus(step > 0 ? Qt::TabFocusReason
                                                       : Qt::BacktabFocusReason);
            return;
        }
        QTest::keyClick(target, Qt::Key_Tab, step > 0 ? Qt::NoModifier : Qt::ShiftModifier);
    }

    void PressKey(const TKeyStroke& stroke) override {
        QWidget* target = FocusWidget();
        ASSERT_NE(target, nullptr) << "no widget has the focus";
        SendKeyStroke(target, stroke);
    }

    void SelectAll() override {
        if (auto* field = qobject_cast<QLineEdit*>(FocusWidget()))
            field->selectAll();
    }

    void TypeKey(char key) override {
        QWidget* target = FocusWidget();
        ASSERT_NE(target, nullptr) << "no widget has the focus";
        if (key == Backspace)
            QTest::keyClick(target, Qt::Key_Backspace);
        else if (key == Enter)
            QTest::keyClick(target, Qt::Key_Return);
        else if (key == ' ')
            QTest::keyClick(target, Qt::Key_Space);
        else
            QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown,
                                AnsiToQString(std::string(1, key)), Qt::NoModifier);
    }

    void ClickButton(TControlId id) override {
        QTest::mouseClick(m_toolkit.Control(id), Qt::LeftButton);
    }

private:
    // Keys go where the application sends them: nowhere while the window is inactive.
    QWidget* FocusWidget() {
        (void)QTest::qWaitForWindowActive(&m_window);
        return QApplication::focusWidget();
    }

    QWidget m_window;
    TControlMap m_controls;
    TQtToolkit m_toolkit;
};

} // namespace

INSTANTIATE_TYPED_TEST_SUITE_P(Qt, ToolkitContract, TQtToolkitUnderTest);
