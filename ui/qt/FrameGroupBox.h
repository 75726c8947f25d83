#pragma once
// A group box that paints only when a repaint reaches its frame or title.
// Its inside is transparent, so a field rewritten inside it changes nothing
// that the group box draws; yet a plain group box would draw its whole
// frame and shape its title again for every such field.

#include <QGroupBox>
#include <QRegion>

class TFrameGroupBox : public QGroupBox {
    Q_OBJECT

public:
    TFrameGroupBox(const QString& title, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Where the group box draws: its frame line and its title (given once,
    // at construction). Asking the style measures the title, which costs as
    // much as drawing it, so the answer is kept until the size, font or
    // style changes.
    QRegion DrawnRegion() const;

    mutable QRegion m_drawn;
    mutable bool m_drawnKnown = false;
};
