#pragma once
// A group box that paints only when a repaint reaches its frame or title.
// Its inside is transparent, so a field rewritten inside it changes nothing
// that the group box draws; yet a plain group box would draw its whole
// frame and shape its title again for every such field.

#include <QGroupBox>

class TFrameGroupBox : public QGroupBox {
    Q_OBJECT

public:
    TFrameGroupBox(const QString& title, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};
