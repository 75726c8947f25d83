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
    // Four filled edges: a pen-drawn rectangle goes through the stroker,
    // which cost more than the rest of the field's painting.
    const QRect r = option->rect;
    painter->fillRect(r.adjusted(1, 1, -1, -1), option->palette.base());
    const bool focused = option->state & State_HasFocus;
    const QColor edge = focused ? option->palette.highlight().color()
                                : option->palette.window().color().darker(FrameDarkness);
    painter->fillRect(QRect(r.left(), r.top(), r.width(), 1), edge);
    painter->fillRect(QRect(r.left(), r.bottom(), r.width(), 1), edge);
    painter->fillRect(QRect(r.left(), r.top() + 1, 1, r.height() - 2), edge);
    painter->fillRect(QRect(r.right(), r.top() + 1, 1, r.height() - 2), edge);
}
