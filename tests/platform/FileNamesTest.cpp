// How each system reads the names in a path: the same table on both, with
// what each system makes of it.

#include "FileNames.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr bool OnWindows =
#ifdef _WIN32
    true;
#else
    false;
#endif

struct TNameRow {
    std::string Path;
    std::string PosixName;   // where the name begins and what is stored, on POSIX systems
    std::string WindowsName; // the same on Windows
};

TEST(FileNames, CutTheNameAsTheSystemReadsIt) {
    const std::vector<TNameRow> rows = {
        {"/maps/area.kml", "area.kml", "area.kml"},
        {"C:\\maps\\area.kml", "C:\\maps\\area.kml", "area.kml"},
        {"C:\\maps/area", "area", "area"},
        {"/maps/c:area", "c:area", "area"},
        {"area4.kml ", "area4.kml ", "area4.kml"},
        {"area3.kml.", "area3.kml.", "area3.kml"},
        {"area. . .", "area. . .", "area"},
        {"/maps/. .", ". .", ""},
        {"/maps/", "", ""},
        {"", "", ""},
        // "Участок." keeps its letters; only the dot goes on Windows.
        {"/\xD0\xA3\xD1\x87\xD0\xB0\xD1\x81\xD1\x82\xD0\xBE\xD0\xBA.",
         "\xD0\xA3\xD1\x87\xD0\xB0\xD1\x81\xD1\x82\xD0\xBE\xD0\xBA.",
         "\xD0\xA3\xD1\x87\xD0\xB0\xD1\x81\xD1\x82\xD0\xBE\xD0\xBA"},
    };
    for (const TNameRow& row : rows) {
        SCOPED_TRACE("path \"" + row.Path + "\"");
        const std::string_view path = row.Path;
        const std::string name(StoredFileName(path.substr(FileNameStart(path))));
        EXPECT_EQ(name, OnWindows ? row.WindowsName : row.PosixName);
    }
}

struct TFindRow {
    std::string Name;
    std::size_t Posix;
    std::size_t Windows;
};

TEST(FileNames, FindTheExtensionInTheSystemsCase) {
    constexpr std::size_t None = std::string_view::npos;
    const std::vector<TFindRow> rows = {
        {"area.kml", 4, 4},
        {"area.KML", None, 4},
        {"AREA5.Kml", None, 5},
        {"a.KML.kml", 5, 1},
        {"my.kmlx", 2, 2},
        {"kml", None, None},
        {"", None, None},
        // Cyrillic "К" and "М" look like the letters but are none of them.
        {"a.\xD0\x9A\xD0\x9C\x4C", None, None},
    };
    for (const TFindRow& row : rows) {
        SCOPED_TRACE("name \"" + row.Name + "\"");
        EXPECT_EQ(FindInFileName(row.Name, ".kml"), OnWindows ? row.Windows : row.Posix);
    }
}

TEST(FileNames, TextOfANameIsUtf8) {
    struct TRow {
        std::string Name;
        std::string Posix;   // through the window's code page
        std::string Windows; // the name's own characters
    };
    const std::vector<TRow> rows = {
        {"area", "area", "area"},
        // "Участок №1 «Север»": every character is in the window's code page.
        {"\xD0\xA3\xD1\x87 \xE2\x84\x96"
         "1 \xC2\xAB\xD0\xA1\xC2\xBB",
         "\xD0\xA3\xD1\x87 \xE2\x84\x96"
         "1 \xC2\xAB\xD0\xA1\xC2\xBB",
         "\xD0\xA3\xD1\x87 \xE2\x84\x96"
         "1 \xC2\xAB\xD0\xA1\xC2\xBB"},
        {"Z\xC3\xBCrich", "Z?rich", "Z\xC3\xBCrich"},
        {"\xE6\x97\xA5", "?", "\xE6\x97\xA5"},
        {"bad\xFF", "bad?", "bad\xEF\xBF\xBD"},
        {"", "", ""},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE("name \"" + row.Name + "\"");
        EXPECT_EQ(FileNameText(row.Name), OnWindows ? row.Windows : row.Posix);
    }
}

} // namespace
