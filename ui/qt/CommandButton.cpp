#include "CommandButton.h"

#include <QKeyEvent>

TCommandButton::TCommandButton(TControlId id, QWidget* parent) : QPushButton(parent), m_id(id) {
    // No button of the window is a default button: Enter in a field presses none.
    setAutoDefault(false);
    setDefault(false);
}

void TCommandButton::keyPressEvent(QKeyEvent* event) {
    // Outside a dialog Qt clicks a focused button on Space only.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && !event->isAutoRepeat() && (event->modifiers() & ~Qt::KeypadModifier) == 0) {
        event->accept();
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}
