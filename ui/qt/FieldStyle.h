#pragma once
// The fields' look: a flat panel with a one-pixel frame, highlighted while
// the field has the focus. It paints every pixel of the field, so nothing
// beneath is painted again when a text changes, and without the rounded,
// antialiased frame of the application style, which cost most of a
// calculation's repaint of its eight corner fields.

#include <QProxyStyle>

class TFieldStyle : public QProxyStyle {
    Q_OBJECT

public:
    TFieldStyle();

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
};
