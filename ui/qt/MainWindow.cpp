#include "MainWindow.h"

#include "FormLayout.h"
#include "WindowPlacement.h"

#include <QLineEdit>
#include <QScreen>
#include <QStyle>

#include <utility>

TMainWindow::TMainWindow(TLocaleSeparators separators, std::string applicationTitle,
                         QWidget* parent)
    : QWidget(parent), m_controls(BuildForm1Layout(*this)), m_toolkit(*this, m_controls),
      m_form(m_toolkit, separators, std::move(applicationTitle)) {
    // Every field starts exactly with its start text: no handler is attached yet.
    for (std::size_t i = 0; i < ControlCount; ++i) {
        const auto id = static_cast<TControlId>(i);
        m_toolkit.SetText(id, TForm1::InitialText(id, separators.Decimal));
    }
    // On activation Qt would focus the first widget of its own focus chain.
    // Selected as entering it by Tab would, so that the first keys typed replace it.
    QWidget* first = Control(TControlId::RzNumericEdit_LatGrad);
    first->setFocus();
    if (auto* field = qobject_cast<QLineEdit*>(first))
        field->selectAll();
    m_toolkit.Attach(m_form);
}

TMainWindow::~TMainWindow() {
    // The logic goes before the widgets, which may still raise focus events.
    m_toolkit.Detach();
}

void TMainWindow::KeepOnScreen() {
    const QScreen* screen = this->screen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    QRect frame = frameGeometry();
    if (frame == geometry()) {
        // Not framed yet: allow for a title bar and borders of the usual size.
        const int titleBar = style()->pixelMetric(QStyle::PM_TitleBarHeight);
        const int border = style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth);
        frame.adjust(-border, -titleBar - border, border, border);
        frame.moveTopLeft(pos());
    }
    const TScreenRect fitted =
        FitWindow(frame.left(), frame.top(), frame.width(), frame.height(),
                  {available.left(), available.top(), available.width(), available.height()});
    if (fitted.Left != frame.left() || fitted.Top != frame.top())
        move(fitted.Left, fitted.Top);
}
