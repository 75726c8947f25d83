#pragma once
// The one way tests type into Qt widgets: real key events, as a keyboard
// sends them, so that the widgets' own key handling is what is tested.

#include "KeyStroke.h"

class QWidget;

// One code-page byte typed as its key: "\b" Backspace, "\r" Return,
// 1..26 Ctrl+letter, every other byte its own character.
void TypeCharacter(QWidget* target, char key);
// A key combination pressed and released.
void SendKeyStroke(QWidget* target, const TKeyStroke& stroke);
