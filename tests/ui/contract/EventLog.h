/*
 * Receives a toolkit's callbacks and stores each as a TEvent value that tests can compare with
 * expected ones built by the small factory functions. Each handler records first and runs its
 * optional script afterwards, so events the script provokes land behind the one that triggered it.
 * Take hands over what has gathered and leaves the log empty for the next step.
 */
#pragma once
// Records the events a toolkit delivers, with what the toolkit shows at that
// moment, and lets a test script the answers.

#include "FormToolkit.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

// PrintTo indexes its table of names by these values, so the order here and there must stay the
// same.
enum class TEventKind { Change, KeyPress, Click, FocusGained, FocusLost };

struct TEvent {
    TEventKind Kind;
    TControlId Id;
    // Change: the field's text when its event arrives; KeyPress: the typed
    // character, then the text, caret and selection it sees.
    std::string Text;
    char Key = 0;
    int SelStart = 0;
    int SelLength = 0;

    // Compares every member, so those a kind does not use must keep their defaults on both sides.
    bool operator==(const TEvent&) const = default;
};

inline TEvent ChangeOf(TControlId id, std::string text) {
    return {TEventKind::Change, id, std::move(text)};
}
inline TEvent KeyPressOf(TControlId id, char key, std::string text, int selStart,
                         int selLength = 0) {
    return {TEventKind::KeyPress, id, std::move(text), key, selStart, selLength};
}
inline TEvent ClickOf(TControlId id) {
    return {TEventKind::Click, id, {}};
}
inline TEvent FocusOf(TControlId id, bool gained) {
    return {gained ? TEventKind::FocusGained : TEventKind::FocusLost, id, {}};
}

// GoogleTest finds this by argument-dependent lookup and uses it in failure messages. The key is
// printed as an unsigned number, so Backspace shows as 8 and byte 0xB0 as 176.
inline void PrintTo(const TEvent& event, std::ostream* os) {
    static const char* const kinds[] = {"Change", "KeyPress", "Click", "FocusGained", "FocusLost"};
    *os << kinds[static_cast<int>(event.Kind)] << ' ' << ControlName(event.Id);
    if (event.Kind == TEventKind::KeyPress)
        *os << " key " << static_cast<int>(static_cast<unsigned char>(event.Key)) << " at "
            << event.SelStart << '+' << event.SelLength;
    if (event.Kind == TEventKind::Change || event.Kind == TEventKind::KeyPress)
        *os << " \"" << event.Text << '"';
}

class TEventLog : public TFormEvents {
public:
    explicit TEventLog(TFormToolkit& toolkit) : m_toolkit(toolkit) {}

    std::vector<TEvent> Events;
    // Optional scripts; without them a key is let through unchanged.
    std::function<void(TControlId)> OnChange;
    std::function<char(TControlId, char, const TEditState&)> OnKeyPress;
    std::function<void(TControlId)> OnClick;
    std::function<void(TControlId, bool)> OnFocusChanged;

    std::vector<TEvent> Take() { return std::exchange(Events, {}); }

    void Change(TControlId id) override {
        // The text is read before the script runs, because the script may change the field.
        Events.push_back(ChangeOf(id, m_toolkit.Text(id)));
        if (OnChange)
            OnChange(id);
    }
    char KeyPress(TControlId id, char key, const TEditState& state) override {
        Events.push_back(KeyPressOf(id, key, state.Text, state.SelStart, state.SelLength));
        return OnKeyPress ? OnKeyPress(id, key, state) : key;
    }
    void Click(TControlId id) override {
        Events.push_back(ClickOf(id));
        if (OnClick)
            OnClick(id);
    }
    void FocusChanged(TControlId id, bool gained) override {
        Events.push_back(FocusOf(id, gained));
        if (OnFocusChanged)
            OnFocusChanged(id, gained);
    }

private:
    // Not owned: the toolkit must outlive any Change event sent to this log.
    TFormToolkit& m_toolkit;
};
