#pragma once
// A push button of the window: Space or Enter clicks it while it has the focus.
//
// A button repaints itself at once on press and on release, and the style
// draws its bevel and shapes its caption each time; the button keeps what
// it drew for each look (pressed, focused, hovered ...) and shows that
// instead. It paints every pixel, over the background of the widget it sits
// on, which must be a plain colour (it is, for every button of the window).

#include "FormToolkit.h"

#include <QPixmap>
#include <QStyleOptionButton>
#include <QPushButton>

#include <vector>

class TCommandButton : public QPushButton {
    Q_OBJECT

public:
    TCommandButton(TControlId id, QWidget* parent);

    TControlId Id() const { return m_id; }

    // How many looks are kept now: a test sees that a repaint of a look
    // already drawn draws nothing new.
    std::size_t KeptLooks() const { return m_looks.size(); }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    struct TLook {
        QByteArray Key;
        QPixmap Picture;
    };

    QPixmap Draw(const QStyleOptionButton& option) const;

    TControlId m_id;
    std::vector<TLook> m_looks;
};
