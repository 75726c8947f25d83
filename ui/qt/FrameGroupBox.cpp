#include "FrameGroupBox.h"

#include <QPaintEvent>
#include <QRegion>
#include <QStyle>
#include <QStyleOptionGroupBox>

namespace {

// Wider than any style's frame line and its shadow.
constexpr int FrameBand = 4;

} // namespace

TFrameGroupBox::TFrameGroupBox(const QString& title, QWidget* parent) : QGroupBox(title, parent) {}

void TFrameGroupBox::paintEvent(QPaintEvent* event) {
    QStyleOptionGroupBox option;
    initStyleOption(&option);
    const QRect frame =
        style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxFrame, this);
    const QRect label =
        style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, this);
    const QRegion drawn = QRegion(frame).subtracted(QRegion(
                              frame.adjusted(FrameBand, FrameBand, -FrameBand, -FrameBand))) +
                          label.adjusted(-FrameBand, -FrameBand, FrameBand, FrameBand);
    if (!event->region().intersects(drawn))
        return;
    QGroupBox::paintEvent(event);
}
