#pragma once
// The window Form1: its fixed layout on Qt widgets, driven by the window logic.

#include "QtToolkit.h"
#include "Unit1.h"

#include <QWidget>

#include <string>

class TMainWindow : public QWidget {
    Q_OBJECT

public:
    // The separators are the user's locale's (tests pin them); the title is
    // the error box's.
    TMainWindow(TLocaleSeparators separators, std::string applicationTitle,
                QWidget* parent = nullptr);
    ~TMainWindow() override;

    TQtToolkit& Toolkit() { return m_toolkit; }
    QWidget* Control(TControlId id) const { return m_toolkit.Control(id); }

    // Before the window is shown: moves it inside its screen's available
    // area where its designed place would leave a part of it outside.
    void KeepOnScreen();

private:
    TControlMap m_controls;
    TQtToolkit m_toolkit;
    TForm1 m_form;
};
