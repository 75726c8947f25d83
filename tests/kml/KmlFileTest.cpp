#include "KmlFile.h"

#include "Compatibility.h"
#include "Errors.h"
#include "MoscowArea.h"
#include "FileBytes.h"
#include "PathText.h"
#include "SystemReasons.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <charconv>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#ifndef _WIN32
#include "ProgramRun.h"

#include <sys/resource.h>
#endif

namespace {

const std::string Utf8Mark = "\xEF\xBB\xBF";

// Folder names in the platform's file-name bytes (UTF-8) and as the window
// shows them (Windows-1251).
const std::string MissingFolderUtf8 = "\xD0\xBD\xD0\xB5\xD1\x82"; // "нет"
const std::string MissingFolderAnsi = "\xED\xE5\xF2";
const std::string MapsFolderUtf8 = "\xD0\xBA\xD0\xB0\xD1\x80\xD1\x82\xD1\x8B"; // "карты"
// "Площадь", a file name.
const std::string AreaWordUtf8 = "\xD0\x9F\xD0\xBB\xD0\xBE\xD1\x89\xD0\xB0\xD0\xB4\xD1\x8C";
// "Участок №1 «Север»", every character of it in Windows-1251 too.
const std::string SectorNameUtf8 = "\xD0\xA3\xD1\x87\xD0\xB0\xD1\x81\xD1\x82\xD0\xBE\xD0\xBA "
                                   "\xE2\x84\x96"
                                   "1 \xC2\xAB\xD0\xA1\xD0\xB5\xD0\xB2\xD0\xB5\xD1\x80\xC2\xBB";

std::string SaveMoscow(const std::string& chosenPath) {
    return SaveKmlDocument(chosenPath, MoscowCorners, "37.62", "55.75", '.');
}

// The readers are Linux programs: on Windows the files are held to the same
// bytes as on Linux, where the readers read them.
void ExpectWellFormed([[maybe_unused]] const std::string& path) {
#ifndef _WIN32
    const TProgramRun run = RunProgram({XMLLINT_EXECUTABLE, "--noout", path});
    EXPECT_EQ(run.ExitCode, 0) << "xmllint on " << path << ": " << run.Err;
#endif
}

TEST(SaveKmlDocument, WritesTheDocumentByteForByte) {
    struct TRow {
        char Separator;
        TCornerTexts Corners;
        std::string Lon, Lat;
    };
    const std::vector<TRow> rows = {
        {'.', MoscowCorners, "37.62", "55.75"},
        {',', MoscowCornersComma, "37,62", "55,75"},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(std::string("separator '") + row.Separator + "'");
        const TTempFolder folder;
        const std::string written =
            SaveKmlDocument(folder.Path("area"), row.Corners, row.Lon, row.Lat, row.Separator);
        EXPECT_EQ(written, folder.Path("area.kml"));
        EXPECT_EQ(folder.Entries(), std::vector<std::string>{"area.kml"});
        EXPECT_EQ(ReadFileBytes(folder.Path("area.kml")), MoscowFile);
        ExpectWellFormed(written);
    }
}

TEST(SaveKmlDocument, ReplacesAnExistingFileWholly) {
    const TTempFolder folder;
    WriteFileBytes(folder.Path("area.kml"), std::string(MoscowFile.size() * 3, 'x'));
    SaveMoscow(folder.Path("area.kml"));
    EXPECT_EQ(ReadFileBytes(folder.Path("area.kml")), MoscowFile);
}

TEST(SaveKmlDocument, WritesIntoTheChosenFolderWhateverItsName) {
    const TTempFolder folder;
    const std::string maps = folder.Path(MapsFolderUtf8);
    std::filesystem::create_directory(PathOf(maps));
    const std::string written = SaveMoscow(maps + "/area");
    EXPECT_EQ(written, maps + "/area.kml");
    EXPECT_EQ(ReadFileBytes(written), MoscowFile);
}

// File names are the platform's UTF-8 bytes; the placemark name goes through
// the window's code page and comes out in the file as UTF-8 again, escaped.
TEST(SaveKmlDocument, NamesThePlacemarkAfterTheFile) {
    struct TRow {
        std::string FileName; // as typed in the dialog
        std::string Written;  // the file created
        std::string NameText; // between <name> and </name>, UTF-8
    };
    std::vector<TRow> rows = {
        {AreaWordUtf8 + ".kml", AreaWordUtf8 + ".kml", AreaWordUtf8},
        {"5\xE2\x82\xAC\xC2\xB0", "5\xE2\x82\xAC\xC2\xB0.kml", "5\xE2\x82\xAC\xC2\xB0"}, // "5€°"
#ifndef _WIN32
        // Through the window's code page, which lacks "ü" and "日本".
        {"Z\xC3\xBCrich", "Z\xC3\xBCrich.kml", "Z?rich"},
        {"\xE6\x97\xA5\xE6\x9C\xAC", "\xE6\x97\xA5\xE6\x9C\xAC.kml", "??"},
#else
        // Regression: the name passed through the system's 8-bit code page,
        // which under 1252 turned "Участок №1 «Север»" into "??????? ?1 «?????»".
        {"Z\xC3\xBCrich", "Z\xC3\xBCrich.kml", "Z\xC3\xBCrich"},
        {"\xE6\x97\xA5\xE6\x9C\xAC", "\xE6\x97\xA5\xE6\x9C\xAC.kml", "\xE6\x97\xA5\xE6\x9C\xAC"},
        {SectorNameUtf8, SectorNameUtf8 + ".kml", SectorNameUtf8},
        {"a&\xE6\x97\xA5", "a&\xE6\x97\xA5.kml", "a&amp;\xE6\x97\xA5"},
#endif
        {"a&b.kml", "a&b.kml", "a&amp;b"},
        {"a[b]'c", "a[b]'c.kml", "a[b]'c"},
        {".kml", ".kml", ""},
    };
#ifndef _WIN32
    // Names Windows refuses: bytes that are no UTF-8, control characters and
    // the marks it keeps for itself.
    const std::vector<TRow> bytesOnlyRows = {
        {"bad\xFF", "bad\xFF.kml", "bad?"}, // not UTF-8 at all
        {"a<b>c", "a<b>c.kml", "a&lt;b&gt;c"},
        {"a]]>b", "a]]>b.kml", "a]]&gt;b"},
        {"<![CDATA[", "<![CDATA[.kml", "&lt;![CDATA["},
        {"a\x01"
         "b\x1F",
         "a\x01"
         "b\x1F.kml",
         "a?b?"},
        {"tab\there", "tab\there.kml", "tab\there"},
        {"q\"'", "q\"'.kml", "q\"'"},
    };
    rows.insert(rows.end(), bytesOnlyRows.begin(), bytesOnlyRows.end());
#endif
    for (const TRow& row : rows) {
        SCOPED_TRACE("file name \"" + row.FileName + "\"");
        const TTempFolder folder;
        const std::string written = SaveMoscow(folder.Path(row.FileName));
        EXPECT_EQ(written, folder.Path(row.Written));
        EXPECT_EQ(folder.Entries(), std::vector<std::string>{row.Written});
        const std::string bytes = ReadFileBytes(folder.Path(row.Written));
        EXPECT_NE(bytes.find("<Placemark><name>" + row.NameText + "</name><Point>"),
                  std::string::npos)
            << bytes;
        ExpectWellFormed(folder.Path(row.Written));
    }
}

#ifndef _WIN32
// Read back by the Linux readers; names with line breaks are POSIX names only.
TEST(SaveKmlDocument, KeepsTheDocumentWellFormedWhateverTheCenterTexts) {
    const TTempFolder folder;
    const std::string written =
        SaveKmlDocument(folder.Path("area"), MoscowCorners, "<1&2>]]>", "\x02\xCF", '.');
    const std::string bytes = ReadFileBytes(written);
    EXPECT_NE(bytes.find("<coordinates>&lt;1&amp;2&gt;]]&gt;,?\xD0\x9F,0</coordinates>"),
              std::string::npos)
        << bytes;
    ExpectWellFormed(written);
}

// What an XML reader gives for the first match of `path` (local names joined
// by "/"), line ends as read.
std::string ReadBackText(const std::string& file, const std::string& path) {
    std::string xpath;
    std::size_t start = 0;
    for (std::size_t end; start <= path.size(); start = end + 1) {
        end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        xpath += "/*[local-name()='" + path.substr(start, end - start) + "']";
    }
    const TProgramRun run =
        RunProgram({XMLLINT_EXECUTABLE, "--xpath", "string(/" + xpath + ")", file});
    EXPECT_EQ(run.ExitCode, 0) << run.Err;
    // xmllint ends what it prints with one line feed of its own.
    return run.Out.substr(0, run.Out.empty() ? 0 : run.Out.size() - 1);
}

// A reader turns a raw CR or CR LF into LF; the name must come back as it was.
TEST(SaveKmlDocument, LineBreaksInTheNameAndCenterReadBackExactly) {
    const std::vector<std::string> names = {"a\rb", "a\nb", "a\r\nb", "\r\r\n\n", "\r", "\n"};
    for (const std::string& name : names) {
        SCOPED_TRACE(::testing::PrintToString(name));
        const TTempFolder folder;
        const std::string written =
            SaveKmlDocument(folder.Path(name), MoscowCorners, "37.62" + name, name + "55.75", '.');
        const std::string bytes = ReadFileBytes(written);
        ExpectWellFormed(written);
        EXPECT_EQ(ReadBackText(written, "kml/Document/Placemark/name"), name);
        EXPECT_EQ(ReadBackText(written, "kml/Document/Placemark/Point/coordinates"),
                  "37.62" + name + "," + name + "55.75,0");

        std::size_t lineEnds = 0;
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            if (bytes[i] == '\r' || bytes[i] == '\n') {
                ASSERT_TRUE(bytes.compare(i, 2, "\r\n") == 0) << "a bare line break at " << i;
                ++lineEnds;
                ++i;
            }
        }
        EXPECT_EQ(lineEnds, 8u);
    }
}

#endif

TEST(SaveKmlDocument, BadCornerCreatesNoFile) {
    const TTempFolder folder;
    try {
        SaveKmlDocument(folder.Path("area"), TCornerTexts{}, "37.62", "55.75", '.');
        ADD_FAILURE() << "no EConvertError";
    } catch (const EConvertError& e) {
        EXPECT_EQ(std::string(e.what()), "'' is not a valid floating point value");
    }
    EXPECT_TRUE(folder.Entries().empty());
}

// Byte strings split at the degree mark keep one text a line.
// clang-format off
TEST(SaveKmlDocument, BadCornerLeavesAnExistingFileAlone) {
    const TTempFolder folder;
    WriteFileBytes(folder.Path("area.kml"), "old");
    TCornerTexts corners = MoscowCorners;
    corners.RTLat = "N55\xB0" "45'3.24";
    EXPECT_THROW(SaveKmlDocument(folder.Path("area"), corners, "37.62", "55.75", '.'),
                 EConvertError);
    EXPECT_EQ(ReadFileBytes(folder.Path("area.kml")), "old");
}
// clang-format on

TEST(WriteKmlFile, MissingFolderQuotesThePathAsTheWindowShowsIt) {
    const TTempFolder folder;
    const std::string target = folder.Path(MissingFolderUtf8 + "/area.kml");
    try {
        WriteKmlFile({"a", "b"}, target);
        ADD_FAILURE() << "no file error";
    } catch (const EFCreateError& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot create file " + folder.Root() + "/" +
                                             MissingFolderAnsi + "/area.kml: " + NoSuchFolder);
    }
    EXPECT_TRUE(folder.Entries().empty());
}

#ifndef _WIN32
// The file-size limit that stands in for a full disk is POSIX's.
TEST(SaveKmlDocument, ReportsAFailedWrite) {
    // A file-size limit below the document's size stands in for a full disk;
    // its signal is ignored so that the write comes up short instead.
    const TTempFolder folder;
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto savedHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit lowered = saved;
    lowered.rlim_cur = 100;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &lowered), 0);
    std::string message = "(no EWriteError)";
    try {
        SaveMoscow(folder.Path("area"));
    } catch (const EWriteError& e) {
        message = e.what();
    }
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, savedHandler);
    EXPECT_EQ(message, "Stream write error: File too large");
    EXPECT_TRUE(folder.Entries().empty());
}

#endif

TEST(WriteKmlFile, WritesUtf8WithAMarkAndCrLf) {
    const TTempFolder folder;
    WriteKmlFile({"a", "\xCF\xF0\xE8\xE2\xE5\xF2", ""}, folder.Path("x.kml"));
    EXPECT_EQ(ReadFileBytes(folder.Path("x.kml")),
              Utf8Mark + "a\r\n\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82\r\n\r\n");
}

#ifndef _WIN32
// The numbers after "(" of a WKT geometry, in order.
std::vector<double> WktNumbers(const std::string& line) {
    std::vector<double> numbers;
    const char* p = line.data() + line.find('(') + 1;
    const char* end = line.data() + line.find(')');
    while (p < end) {
        double value = 0;
        const auto [next, error] = std::from_chars(p, end, value);
        if (error != std::errc()) {
            ++p;
            continue;
        }
        numbers.push_back(value);
        p = next;
    }
    return numbers;
}

std::string LineStartingWith(const std::string& text, const std::string& head) {
    const auto at = text.find("\n  " + head);
    if (at == std::string::npos) {
        return "";
    }
    return text.substr(at + 3, text.find('\n', at + 1) - at - 3);
}

TEST(SaveKmlDocument, IsReadByAKmlClient) {
    const TTempFolder folder;
    const std::string written = SaveMoscow(folder.Path(AreaWordUtf8));
    const TProgramRun run = RunProgram({OGRINFO_EXECUTABLE, "-ro", "-al", written});
    ASSERT_EQ(run.ExitCode, 0) << run.Err;

    EXPECT_NE(run.Out.find("Feature Count: 2"), std::string::npos) << run.Out;
    EXPECT_NE(run.Out.find("Name (String) = " + AreaWordUtf8), std::string::npos) << run.Out;

    const std::string point = LineStartingWith(run.Out, "POINT");
    ASSERT_FALSE(point.empty()) << run.Out;
    EXPECT_EQ(WktNumbers(point), (std::vector<double>{37.62, 55.75, 0}));

    const std::string line = LineStartingWith(run.Out, "LINESTRING");
    ASSERT_FALSE(line.empty()) << run.Out;
    // Five vertices, the last closing the ring on the first.
    const std::vector<double> ring = {
        37.61840278, 55.7509,     0,       37.61840278, 55.7491,     0,       37.62159722, 55.7491,
        0,           37.62159722, 55.7509, 0,           37.61840278, 55.7509, 0,
    };
    EXPECT_EQ(WktNumbers(line), ring);
}

#endif

} // namespace
