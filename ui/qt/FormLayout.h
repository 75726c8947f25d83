#pragma once
// The fixed layout of the window Form1: caption, size, position, fonts, and
// every group box, label, field and button with its place.

#include "QtToolkit.h"

class QFont;

// Builds the layout into `window` and gives the 22 focusable controls, already
// in tab order. Fields and buttons start empty: their texts are the logic's.
TControlMap BuildForm1Layout(QWidget& window);

// The window's sans-serif at a pixel height: 11 for every control, 19 for the
// degree, minute and second marks.
QFont Form1Font(int pixelSize);

// The font of every control: Form1Font at 11 pixels.
QFont Form1WindowFont();
