// The fonts that ship beside the program: every real font file in the folder
// is loaded, anything else is left out, and no folder is no error.

#include "BundledFonts.h"

#include <QFile>
#include <QFontDatabase>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(BundledFonts, LoadsEveryFontFileAndLeavesOutTheRest) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ASSERT_TRUE(QFile::copy(QStringLiteral(SELRECT_TEST_FONT), folder.filePath("window.ttf")));
    // Named as a font, but not one: a damaged download must not stop the program.
    QFile broken(folder.filePath("broken.ttf"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a font");
    broken.close();
    ASSERT_TRUE(QFile::copy(QStringLiteral(SELRECT_TEST_FONT), folder.filePath("window.ttf.txt")));

    EXPECT_EQ(LoadFontsFrom(folder.path()), 1);
    // Windows files the face under its typographic family.
    EXPECT_TRUE(QFontDatabase::families().contains(QStringLiteral("DejaVu Sans Condensed")) ||
                QFontDatabase::families().contains(QStringLiteral("DejaVu Sans")));
}

TEST(BundledFonts, AMissingFolderLoadsNothing) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    EXPECT_EQ(LoadFontsFrom(folder.filePath("fonts")), 0);
}

} // namespace
