#pragma once
// Drives the window as a user does, on whatever toolkit is under it, so that
// one set of behaviour tests runs on the test double and on real widgets.
// Texts are 8-bit code-page bytes.

#include "ControlId.h"
#include "KeyStroke.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class TWindowDriver {
public:
    virtual ~TWindowDriver() = default;

    virtual std::string Text(TControlId id) = 0;
    virtual bool HasFocus(TControlId id) = 0;

    // A mouse click: the control takes the focus (a field with the caret at the
    // end of its text); a button then runs its command.
    virtual void Click(TControlId id) = 0;
    virtual void Tab() = 0;
    virtual void BackTab() = 0;
    // Types characters into the focused control as key presses: "\b" is
    // Backspace, "\r" Enter, "\x16" Ctrl+V; every other byte is its character.
    virtual void Type(std::string_view keys) = 0;
    virtual void PressDelete() = 0;
    // A key combination (Ctrl+Backspace, Shift+Insert ...) in the focused control.
    virtual void PressKey(const TKeyStroke& stroke) = 0;
    virtual void SelectAll() = 0;
    // Pastes through the context menu: no key press, so no filter sees it.
    virtual void Paste(std::string_view text) = 0;

    // Texts of the error boxes shown since the last call.
    virtual std::vector<std::string> TakeErrors() = 0;
    virtual std::string LastErrorTitle() = 0;
    virtual int TakeBeeps() = 0;
    // The answer the next save dialog gives (nothing: cancelled), and the
    // initial paths the dialogs opened with so far.
    virtual void AnswerSaveDialog(std::optional<std::string> path) = 0;
    virtual std::vector<std::string> SaveDialogInitialPaths() = 0;
};
