#pragma once
// The fixed layout of the window Form1: caption, size, position, fonts, and
// every group box, label, field and button with its place.

#include "QtToolkit.h"

// Builds the layout into `window` and gives the 22 focusable controls, already
// in tab order. Fields and buttons start empty: their texts are the logic's.
TControlMap BuildForm1Layout(QWidget& window);
