#pragma once
// What the toolkit contract needs of each toolkit beyond TFormToolkit: the
// user's hand on its controls. Texts and keys are 8-bit code-page bytes.

#include "FormToolkit.h"
#include "KeyStroke.h"

#include <string>

class TToolkitUnderTest {
public:
    virtual ~TToolkitUnderTest() = default;

    virtual TFormToolkit& Toolkit() = 0;
    // A start text, set while the window is being built: raises nothing.
    virtual void Load(TControlId id, const std::string& text) = 0;
    // From now on the controls' events go to `events`.
    virtual void Attach(TFormEvents& events) = 0;

    // The user puts the focus on a control; a field gets the caret at the end
    // of its text. Clicks no button.
    virtual void MoveFocus(TControlId id) = 0;
    // Tab (step +1) or Shift+Tab (step -1) from the focused control, or into
    // the first (last) control when none has the focus.
    virtual void Tab(int step) = 0;
    // Selects the whole text of the focused field.
    virtual void SelectAll() = 0;
    // The user types one character into the focused control: "\b" is
    // Backspace, "\r" Enter, every other byte its own character.
    virtual void TypeKey(char key) = 0;
    // A key combination pressed in the focused control.
    virtual void PressKey(const TKeyStroke& stroke) = 0;
    // A mouse click on a button: it takes the focus, then is clicked.
    virtual void ClickButton(TControlId id) = 0;
};
