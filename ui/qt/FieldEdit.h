#pragma once
// A single-line field of the window: delivers its change, key-press and focus
// events to the window logic once attached.

#include "FormToolkit.h"
#include "KeyStroke.h"

#include <QLineEdit>

class TFieldEdit : public QLineEdit {
    Q_OBJECT

public:
    TFieldEdit(TControlId id, QWidget* parent);

    TControlId Id() const { return m_id; }

    // Starts the delivery of events; texts set before this raise none.
    void Attach(TFormEvents& events);
    // Stops it, for a window that outlives its logic.
    void Detach() { m_events = nullptr; }

    // Caret and selection in characters of the code page, as a key press sees them.
    TEditState EditState() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void TextChanged(const QString& text);
    void FilterTypedCharacter(QKeyEvent* event, char32_t typed);
    void Perform(TControlAction action, bool autoRepeat);
    void DeliverFocusChanged(const QFocusEvent& event, bool gained);

    TControlId m_id;
    TFormEvents* m_events = nullptr;
    // The text the last change event was raised for: a user edit that leaves
    // the text as it was (typing "5" over a selected "5") is no change.
    QString m_deliveredText;
};
