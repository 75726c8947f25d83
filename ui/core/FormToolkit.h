#pragma once
// What the window logic needs of a GUI toolkit. Texts are bytes of the
// window's 8-bit code page; the toolkit converts at its own boundary.

#include "ControlId.h"
#include "CrsRequest.h"

#include <optional>
#include <string>

// The edit state a key press sees before the character reaches the field.
struct TEditState {
    std::string Text;
    int SelStart = 0;  // caret position (characters from the start) when nothing is selected
    int SelLength = 0; // number of selected characters
};

// Events a toolkit delivers to the window logic, each at once and on the GUI thread.
class TFormEvents {
public:
    virtual ~TFormEvents() = default;
    // After every actual change of a field's text; may nest inside SetText.
    virtual void Change(TControlId id) = 0;
    // Before a typed character (code 1..255, never a key without a character)
    // reaches the field: returns the character to insert, or 0 to drop it.
    virtual char KeyPress(TControlId id, char key, const TEditState& state) = 0;
    // A button was clicked, or Space/Enter pressed while it has the focus.
    virtual void Click(TControlId id) = 0;
    // A numeric edit gained or lost the keyboard focus (not a mere window
    // deactivation). The control that now has the focus already counts as focused.
    virtual void FocusChanged(TControlId id, bool gained) = 0;
};

class TFormToolkit {
public:
    virtual ~TFormToolkit() = default;

    virtual std::string Text(TControlId id) const = 0;
    // Writing the text a field already holds does nothing; another text replaces
    // it and the field's Change event has run to its end before this returns.
    virtual void SetText(TControlId id, const std::string& text) = 0;
    virtual bool Focused(TControlId id) const = 0;

    // Modal box with the error icon and one OK button. Title and text are 8-bit
    // code-page bytes. The focus is back where it was when this returns.
    virtual void ShowError(const std::string& title, const std::string& text) = 0;
    // Modal save dialog opened on initialPath; the chosen path in the platform's
    // own file-name bytes, or nothing when cancelled.
    virtual std::optional<std::string> ExecuteSaveDialog(const std::string& initialPath) = 0;
    virtual void Beep() = 0;
    // The modal coordinate-systems dialog for the rectangle the window holds.
    virtual void ShowCoordinateSystems(const TCrsRequest& request) = 0;
};

// The user's locale separators, as 8-bit code-page bytes; read once at start.
struct TLocaleSeparators {
    char Decimal = '.';
    char Thousands = ',';
};
