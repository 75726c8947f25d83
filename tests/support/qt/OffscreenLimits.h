#pragma once
// What Qt's offscreen platform cannot give on Windows, said once for every
// window test that meets it. There it finds no font at all (QFontInfo names
// no family and a pixel size of -1), so text has no width: font checks fail
// and a click cannot put the caret after the text it meant. The same tests
// run on Linux's offscreen platform, and the window on Windows is checked in
// a real session under Wine.

#include <gtest/gtest.h>

#ifdef _WIN32
#define SELRECT_SKIP_WITHOUT_OFFSCREEN_FONTS()                                                     \
    GTEST_SKIP() << "Qt's offscreen platform on Windows finds no font: text has no width"
#else
#define SELRECT_SKIP_WITHOUT_OFFSCREEN_FONTS() static_cast<void>(0)
#endif
