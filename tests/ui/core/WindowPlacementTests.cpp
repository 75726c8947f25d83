/*
 * Checks where FitWindow puts a window designed for 446, 154 on areas of several sizes, and that
 * it never changes the window's own size in doing so.
 */
#include "WindowPlacement.h"

#include <gtest/gtest.h>

TEST(FitWindow, KeepsTheDesignedPlaceWhereTheWindowFitsAndMovesItInsideOtherwise) {
    struct TRow {
        const char* Name;
        TScreenRect Available;
        int Width, Height;
        int Left, Top;
    };
    // The exact fit is 446 + 470 = 916 by 154 + 474 = 628. In less room the far edge decides: 800
    // - 470 = 330. The near edge outranks it: 400 - 470 would be -70, but left stays 0.
    const TRow rows[] = {
        {"1920x1080 with a panel", {0, 0, 1920, 1050}, 470, 474, 446, 154},
        {"just fits", {0, 0, 916, 628}, 470, 474, 446, 154},
        {"scale 2 on 1920x1080", {0, 0, 960, 525}, 470, 474, 446, 51},
        {"800x600", {0, 0, 800, 600}, 470, 474, 330, 126},
        {"panel on the left and top", {48, 30, 1872, 1050}, 470, 474, 446, 154},
        {"second screen to the right", {1920, 0, 1280, 1024}, 470, 474, 1920, 154},
        {"smaller than the window", {0, 24, 400, 300}, 470, 474, 0, 24},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Name);
        const TScreenRect placed = FitWindow(446, 154, row.Width, row.Height, row.Available);
        EXPECT_EQ(placed.Left, row.Left);
        EXPECT_EQ(placed.Top, row.Top);
        EXPECT_EQ(placed.Width, row.Width);
        EXPECT_EQ(placed.Height, row.Height);
    }
}
