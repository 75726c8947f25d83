#pragma once
// What Qt's offscreen platform lacks on Windows, said once for every window
// test that meets it. With the SDK's Qt under Wine it finds no font at all
// (QFontDatabase::families() is empty, and QT_QPA_FONTDIR changes nothing),
// so text has no width: font checks fail and a click cannot put the caret
// after the text it meant. These checks skip only while no font is found;
// they run on Linux's offscreen platform.

#include <QFontDatabase>

#include <gtest/gtest.h>

#ifdef _WIN32
#define SELRECT_SKIP_WITHOUT_OFFSCREEN_FONTS()                                                     \
    if (QFontDatabase::families().isEmpty())                                                       \
    GTEST_SKIP() << "Qt's offscreen platform on Windows finds no font: text has no width"
#else
#define SELRECT_SKIP_WITHOUT_OFFSCREEN_FONTS() static_cast<void>(0)
#endif
