#pragma once
// What Qt's test programs lack on Windows under Wine, said once for every
// window test that meets it. There a test program's fonts resolve to nothing
// (no family, a pixel size of -1, although the window's font that ships
// beside it is loaded and listed), so text has no width: font checks fail
// and a click cannot put the caret after the text it meant. These checks
// skip only while the window's font has no size; they run on Linux. The window program itself draws
// its font under Wine, and its saved files are compared with Linux's by the sessions there.

#include <QFont>
#include <QFontInfo>

#include <gtest/gtest.h>

#ifdef _WIN32
#define SELRECT_SKIP_WITHOUT_OFFSCREEN_FONTS()                                                     \
    if (QFontInfo(QFont(QStringLiteral("DejaVu Sans"))).pixelSize() <= 0)                          \
    GTEST_SKIP() << "no font resolves in this test program: text has no width"
#else
#define SELRECT_SKIP_WITHOUT_OFFSCREEN_FONTS() static_cast<void>(0)
#endif
