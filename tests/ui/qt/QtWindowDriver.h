#pragma once
// Drives the real window with real key and mouse events, on the offscreen
// platform; the error box, save dialog and beep are recorded instead of shown.

#include "MainWindow.h"
#include "QtKeys.h"
#include "QtPrinters.h"
#include "WindowDriver.h"

#include <deque>

class TQtWindowDriver : public TWindowDriver {
public:
    explicit TQtWindowDriver(TLocaleSeparators separators = {'.', ','},
                             std::string title = "selrect");

    TMainWindow& Window() { return m_window; }
    // The control keys go to: the application's focus widget, once the window is active.
    QWidget* FocusWidget();

    std::string Text(TControlId id) override;
    bool HasFocus(TControlId id) override;
    void Click(TControlId id) override;
    void Tab() override;
    void BackTab() override;
    void Type(std::string_view keys) override;
    void PressDelete() override;
    void PressKey(const TKeyStroke& stroke) override;
    void SelectAll() override;
    void Paste(std::string_view text) override;
    std::vector<std::string> TakeErrors() override;
    std::string LastErrorTitle() override { return m_lastErrorTitle; }
    int TakeBeeps() override;
    void AnswerSaveDialog(std::optional<std::string> path) override;
    std::vector<std::string> SaveDialogInitialPaths() override { return m_saveInitialPaths; }

private:
    TMainWindow m_window;
    std::vector<std::string> m_errors;
    std::string m_lastErrorTitle;
    int m_beeps = 0;
    std::deque<std::optional<std::string>> m_saveAnswers;
    std::vector<std::string> m_saveInitialPaths;
};
