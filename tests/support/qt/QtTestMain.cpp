// Tests on real widgets need one QApplication, started as the program starts
// it, so that they see what ships; without a display they run on the
// offscreen platform.

#include "ProgramStart.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const auto app = StartApplication("selrect tests", argv[0]);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
