#include "FieldStyle.h"

#include <QPainter>
#include <QStyleOption>

namespace {

// Darker than the window's face, as the application style's field frame.
constexpr int FrameDarkness = 140;

} // namespace

TFieldStyle::TFieldStyle() : QProxyStyle() {}

void TFieldStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                QPainter* painter, const QWidget* widget) const {
    if (element != PE_PanelLineEdit && element != PE_FrameLineEdit) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    if (element == PE_FrameLineEdit)
        return; // drawn with the panel
    const QRect r = option->rect;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->fillRect(r.adjusted(1, 1, -1, -1), option->palette.base());
    const bool focused = option->state & State_HasFocus;
    painter->setPen(focused ? option->palette.highlight().color()
                            : option->palette.window().color().darker(FrameDarkness));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(r.adjusted(0, 0, -1, -1));
    painter->restore();
}
