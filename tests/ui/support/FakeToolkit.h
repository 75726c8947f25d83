#pragma once
// A plain toolkit with no GUI: texts in memory, change events delivered at once
// and nesting, a focus that moves as the user moves it, and recorded boxes,
// beeps and scripted save dialogs.

#include "FormToolkit.h"
#include "KeyStroke.h"
#include "WindowDriver.h"

#include <array>
#include <deque>
#include <memory>

class TForm1;

class TFakeToolkit : public TFormToolkit {
public:
    void Attach(TFormEvents* events) { m_events = events; }
    // Sets a text while the window is being built: no change event.
    void Load(TControlId id, const std::string& text);

    std::string Text(TControlId id) const override;
    void SetText(TControlId id, const std::string& text) override;
    bool Focused(TControlId id) const override;
    void ShowError(const std::string& title, const std::string& text) override;
    std::optional<std::string> ExecuteSaveDialog(const std::string& initialPath) override;
    void Beep() override { ++m_beeps; }
    void ShowCoordinateSystems(const TCrsRequest& request) override {
        m_crsRequests.push_back(request);
    }

    // User actions.
    std::optional<TControlId> FocusedControl() const { return m_focus; }
    void MoveFocus(TControlId id, bool selectAll);
    void Tab(int step);
    void TypeKey(char key);
    // A key combination: what it types goes through TypeKey.
    void PressKey(const TKeyStroke& stroke);
    void PressDelete();
    void SelectAll();
    void Paste(std::string_view text);
    void ClickButton(TControlId id);

    std::vector<std::string> TakeErrors();
    const std::string& LastErrorTitle() const { return m_lastErrorTitle; }
    int TakeBeeps();
    void AnswerSaveDialog(std::optional<std::string> path) {
        m_saveAnswers.push_back(std::move(path));
    }
    const std::vector<std::string>& SaveDialogInitialPaths() const { return m_saveInitialPaths; }
    // What each opening of the coordinate-systems dialog was given.
    const std::vector<TCrsRequest>& CrsRequests() const { return m_crsRequests; }
    // Every change event raised, in order.
    const std::vector<TControlId>& ChangeLog() const { return m_changeLog; }

private:
    struct TField {
        std::string Text;
        int SelStart = 0;
        int SelLength = 0;
    };
    TField& Field(TControlId id) { return m_fields[static_cast<std::size_t>(id)]; }
    const TField& Field(TControlId id) const { return m_fields[static_cast<std::size_t>(id)]; }
    void UserEdit(TControlId id, std::string text, int caret);
    void RaiseChange(TControlId id);
    void CopySelection();
    void ReplaceSelection(const std::string& inserted);

    TFormEvents* m_events = nullptr;
    std::array<TField, ControlCount> m_fields{};
    std::optional<TControlId> m_focus;
    std::vector<std::string> m_errors;
    std::string m_lastErrorTitle;
    int m_beeps = 0;
    std::deque<std::optional<std::string>> m_saveAnswers;
    std::vector<std::string> m_saveInitialPaths;
    std::vector<TCrsRequest> m_crsRequests;
    std::vector<TControlId> m_changeLog;
    std::string m_clipboard;
};

// The window logic on the test double, started as the program starts it.
class TFakeWindowDriver : public TWindowDriver {
public:
    explicit TFakeWindowDriver(TLocaleSeparators separators = {'.', ','},
                               std::string title = "selrect");
    ~TFakeWindowDriver() override;

    TFakeToolkit& Toolkit() { return m_toolkit; }
    TForm1& Form() { return *m_form; }

    std::string Text(TControlId id) override { return m_toolkit.Text(id); }
    bool HasFocus(TControlId id) override { return m_toolkit.Focused(id); }
    void Click(TControlId id) override;
    void Tab() override { m_toolkit.Tab(+1); }
    void BackTab() override { m_toolkit.Tab(-1); }
    void Type(std::string_view keys) override;
    void PressDelete() override { m_toolkit.PressDelete(); }
    void PressKey(const TKeyStroke& stroke) override { m_toolkit.PressKey(stroke); }
    void SelectAll() override { m_toolkit.SelectAll(); }
    void Paste(std::string_view text) override { m_toolkit.Paste(text); }
    std::vector<std::string> TakeErrors() override { return m_toolkit.TakeErrors(); }
    std::string LastErrorTitle() override { return m_toolkit.LastErrorTitle(); }
    int TakeBeeps() override { return m_toolkit.TakeBeeps(); }
    void AnswerSaveDialog(std::optional<std::string> path) override {
        m_toolkit.AnswerSaveDialog(std::move(path));
    }
    std::vector<std::string> SaveDialogInitialPaths() override {
        return m_toolkit.SaveDialogInitialPaths();
    }

private:
    TFakeToolkit m_toolkit;
    std::unique_ptr<TForm1> m_form;
};
