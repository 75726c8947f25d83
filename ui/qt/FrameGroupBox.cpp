/*
 * Skips the base class's painting when the update region misses a cached region. The first paint
 * fills that cache from the style; resizing and font or style changes only mark it stale. The next
 * paint then measures again.
 */
#include "FrameGroupBox.h"

#include <QEvent>
#include <QPaintEvent>
#include <QStyle>
#include <QStyleOptionGroupBox>

namespace {

// Wider than any style's frame line and its shadow.
constexpr int FrameBand = 4;

} // namespace

TFrameGroupBox::TFrameGroupBox(const QString& title, QWidget* parent) : QGroupBox(title, parent) {}

QRegion TFrameGroupBox::DrawnRegion() const {
    if (m_drawnKnown)
        return m_drawn;
    QStyleOptionGroupBox option;
    initStyleOption(&option);
    const QRect frame =
        style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxFrame, this);
    const QRect label =
        style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, this);
    // A ring FrameBand wide plus the padded title: a 100 by 50 frame leaves a 92 by 42 hole, less
    // whatever the title covers.
    m_drawn = QRegion(frame).subtracted(
                  QRegion(frame.adjusted(FrameBand, FrameBand, -FrameBand, -FrameBand))) +
              label.adjusted(-FrameBand, -FrameBand, FrameBand, FrameBand);
    m_drawnKnown = true;
    return m_drawn;
}

void TFrameGroupBox::paintEvent(QPaintEvent* event) {
    if (!event->region().intersects(DrawnRegion()))
        return;
    QGroupBox::paintEvent(event);
}

void TFrameGroupBox::resizeEvent(QResizeEvent* event) {
    // Marked stale before the base class handles the resize.
    m_drawnKnown = false;
    QGroupBox::resizeEvent(event);
}

void TFrameGroupBox::changeEvent(QEvent* event) {
    // The title's size follows the font and the style; the frame, the style.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        m_drawnKnown = false;
    QGroupBox::changeEvent(event);
}
