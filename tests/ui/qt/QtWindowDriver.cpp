/*
 * Puts a real window under a test's control and records what it would otherwise show. The
 * constructor swaps the toolkit's error box, save dialog and beep for lambdas that write into this
 * object, so a test acts through widget events and then collects the results. Those lambdas hold
 * `this`, so the driver has to stay at one address while its window lives. Answers for the save
 * dialog are queued before the click that opens it.
 */
#include "QtWindowDriver.h"

#include "AnsiText.h"
#include "QtKeys.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

TQtWindowDriver::TQtWindowDriver(TLocaleSeparators separators, std::string title)
    : m_window(separators, std::move(title)) {
    TQtToolkit& toolkit = m_window.Toolkit();
    toolkit.SetErrorBox([this](QWidget&, const QString& title, const QString& text) {
        m_lastErrorTitle = QStringToAnsi(title);
        m_errors.push_back(QStringToAnsi(text));
    });
    toolkit.SetSaveDialog([this](QWidget&, const QString& initialPath) -> std::optional<QString> {
        // Recorded before the answer is looked up, so a cancelled dialog leaves its initial path
        // too.
        m_saveInitialPaths.push_back(QFile::encodeName(initialPath).toStdString());
        std::optional<std::string> answer;
        if (!m_saveAnswers.empty()) {
            answer = std::move(m_saveAnswers.front());
            m_saveAnswers.pop_front();
        }
        // An empty queue and a queued nullopt both end here as a cancelled dialog.
        if (!answer)
            return std::nullopt;
        return QFile::decodeName(QByteArray::fromStdString(*answer));
    });
    toolkit.SetBeep([this] { ++m_beeps; });
    m_window.show();
    m_window.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&m_window));
}

QWidget* TQtWindowDriver::FocusWidget() {
    (void)QTest::qWaitForWindowActive(&m_window);
    // Null when nothing has the focus; the failure is recorded and callers then send no key.
    QWidget* focused = QApplication::focusWidget();
    EXPECT_NE(focused, nullptr) << "no widget has the focus";
    return focused;
}

std::string TQtWindowDriver::Text(TControlId id) {
    return m_window.Toolkit().Text(id);
}

bool TQtWindowDriver::HasFocus(TControlId id) {
    return m_window.Toolkit().Focused(id);
}

void TQtWindowDriver::Click(TControlId id) {
    QWidget* control = m_window.Control(id);
    // A line edit maps a click to a caret position by where it painted its text.
    QCoreApplication::processEvents();
    // Three pixels from the right edge puts the caret after the last character, provided the text
    // is shorter than the field.
    if (qobject_cast<QLineEdit*>(control))
        QTest::mouseClick(control, Qt::LeftButton, {},
                          QPoint(control->width() - 3, control->height() / 2));
    else
        QTest::mouseClick(control, Qt::LeftButton);
}

void TQtWindowDriver::Tab() {
    if (QWidget* target = FocusWidget())
        QTest::keyClick(target, Qt::Key_Tab);
}

void TQtWindowDriver::BackTab() {
    if (QWidget* target = FocusWidget())
        QTest::keyClick(target, Qt::Key_Tab, Qt::ShiftModifier);
}

void TQtWindowDriver::Type(std::string_view keys) {
    // The focus is looked up again for each key, since handling one key may move it.
    for (const char key : keys)
        if (QWidget* target = FocusWidget())
            TypeCharacter(target, key);
}

void TQtWindowDriver::PressKey(const TKeyStroke& stroke) {
    if (QWidget* target = FocusWidget())
        SendKeyStroke(target, stroke);
}

void TQtWindowDriver::PressDelete() {
    if (QWidget* target = FocusWidget())
        QTest::keyClick(target, Qt::Key_Delete);
}

void TQtWindowDriver::SelectAll() {
    if (auto* field = qobject_cast<QLineEdit*>(FocusWidget()))
        field->selectAll();
}

void TQtWindowDriver::Paste(std::string_view text) {
    QApplication::clipboard()->setText(AnsiToQString(text));
    if (auto* field = qobject_cast<QLineEdit*>(FocusWidget()))
        field->paste();
}

std::vector<std::string> TQtWindowDriver::TakeErrors() {
    // Leaves the list empty, so the next call returns just later errors; the last title is kept.
    return std::exchange(m_errors, {});
}

int TQtWindowDriver::TakeBeeps() {
    return std::exchange(m_beeps, 0);
}

void TQtWindowDriver::AnswerSaveDialog(std::optional<std::string> path) {
    m_saveAnswers.push_back(std::move(path));
}
