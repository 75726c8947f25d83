#pragma once
// Where the window goes on a screen: its designed place when the whole
// window fits there, else the nearest place where it does.

struct TScreenRect {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
};

// The outer top-left corner for a window of outer size `width` x `height`
// designed at (`left`, `top`), inside `available` (the screen less its panels).
// A window larger than `available` keeps its top-left corner on the screen,
// so that its title bar can always be reached.
TScreenRect FitWindow(int left, int top, int width, int height, const TScreenRect& available);
