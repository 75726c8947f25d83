#pragma once
// A push button of the window: Space or Enter clicks it while it has the
// focus. It draws as a plain push button, through the active style.

#include "FormToolkit.h"

#include <QPushButton>

class TCommandButton : public QPushButton {
    Q_OBJECT

public:
    TCommandButton(TControlId id, QWidget* parent);

    TControlId Id() const { return m_id; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    TControlId m_id;
};
