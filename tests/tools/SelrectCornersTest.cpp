// Runs the built selrect-corners with a given standard input and checks its
// output, diagnostics and exit status.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The status stays -1 when the pipe could not be opened or the shell did not exit normally.
struct TCornersRun {
    std::string out;
    std::string err;
    int status = -1;
};

std::string ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

std::string TemporaryFile() {
    std::string path = testing::TempDir() + "selrect-corners-XXXXXX";
    // mkstemp creates the file as well as choosing its name, which reserves it. The descriptor is
    // closed because the file is reopened by name later.
    const int descriptor = mkstemp(path.data());
    if (descriptor >= 0)
        close(descriptor);
    return path;
}

// `arguments` is put on the shell command line as it stands.
TCornersRun RunCorners(const std::string& input, const std::string& arguments = "") {
    const std::string inPath = TemporaryFile();
    const std::string errPath = TemporaryFile();
    // The temporary stream is destroyed at the end of this statement, so the input is flushed and
    // closed before the shell opens it.
    std::ofstream(inPath, std::ios::binary) << input;

    // popen captures standard output only, so standard error goes to a file of its own. The paths
    // are quoted but the arguments are not: the shell splits them and strips their quotes, so
    // --separator ',' reaches the program as two arguments, the second a bare comma.
    const std::string command = std::string("'") + SELRECT_CORNERS_PATH + "' " + arguments +
                                " < '" + inPath + "' 2> '" + errPath + "'";
    TCornersRun run;
    std::FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return run;
    char buffer[4096];
    std::size_t count;
    // Appending by count keeps NUL bytes, and reading to the end before pclose lets the program
    // finish writing.
    while ((count = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        run.out.append(buffer, count);
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.err = ReadFile(errPath);
    std::remove(inPath.c_str());
    std::remove(errPath.c_str());
    return run;
}

std::vector<std::string> Split(const std::string& text, char separator) {
    // Starting with one empty part gives one more part than there are separators: "a\nb\n" splits
    // into "a", "b" and an empty last part.
    std::vector<std::string> parts(1);
    for (const char c : text) {
        if (c == separator)
            parts.emplace_back();
        else
            parts.back() += c;
    }
    return parts;
}

// One output line: eight corner texts and the message, tab-separated.
std::string Line(const std::vector<std::string>& corners, const std::string& message) {
    std::string line;
    // Missing corners still get their tab, so Line({}, "x") is eight tabs, then x and a newline.
    for (std::size_t i = 0; i < 8; ++i)
        line += (i < corners.size() ? corners[i] : std::string()) + "\t";
    return line + message + "\n";
}

// The degree sign in UTF-8. It is a separate string because a \x escape takes in every hex digit
// after it, so digits such as 45 could not follow it directly in one literal.
const std::string Deg = "\xC2\xB0";

// Latitude and longitude alternate, in the order left top, left bottom, right top, right bottom.
// Latitude 55.75 is 55 degrees 45 minutes, and the corners lie 3.24 seconds to either side:
// 45'3.24" and 44'56.76". Longitude 37.62 is 37 degrees 37'12", and 5.75 seconds to either side
// gives 6.25" and 17.75".
const std::vector<std::string> MoscowCorners = {
    "N55" + Deg + "45'3.24\"",  "E37" + Deg + "37'6.25\"", "N55" + Deg + "44'56.76\"",
    "E37" + Deg + "37'6.25\"",  "N55" + Deg + "45'3.24\"", "E37" + Deg + "37'17.75\"",
    "N55" + Deg + "44'56.76\"", "E37" + Deg + "37'17.75\""};

TEST(SelrectCorners, PrintsTheEightCornerTextsInUtf8) {
    const TCornersRun run = RunCorners("55.75 37.62 200 200\n");
    EXPECT_EQ(run.out, Line(MoscowCorners, ""));
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 0);
}

TEST(SelrectCorners, AcceptsTabsRunsOfBlanksAndCrLf) {
    // The same four numbers each time: split by tabs, padded with blanks before a CR LF, without a
    // final newline, and spelled with a plus sign, an exponent (2E2 is 200) and a bare trailing
    // point.
    const std::vector<std::string> inputs = {
        "55.75\t37.62\t200\t200\n",
        "  55.75   37.62 \t 200  200  \r\n",
        "55.75 37.62 200 200",
        "+55.75 37.620 2E2 200.\r\n",
    };
    for (const std::string& input : inputs) {
        SCOPED_TRACE(input);
        const TCornersRun run = RunCorners(input);
        EXPECT_EQ(run.out, Line(MoscowCorners, ""));
        EXPECT_EQ(run.status, 0);
    }
}

TEST(SelrectCorners, ReportsAFailingLineAndGoesOn) {
    const std::string zero = "N0" + Deg + "0'0.00\"";
    const std::string zeroLon = "E0" + Deg + "0'0.00\"";
    const TCornersRun run = RunCorners("abc 0 200 200\n"
                                       "\n"
                                       "0 0 0 0\n"
                                       "55.75 37.62 200\n"
                                       "0 1e19 200 200\n"
                                       "0 0 1e400 200\n"
                                       "0 0 200 x\n"
                                       "55.75 37.62 200 200\n");
    // One output line per input line, so the blank second line gives an empty one. Zero extents
    // put all corners on the center. For longitude 1e19 the first latitude is already written when
    // the longitude fails, so that text stays in front of the message. The last line still
    // succeeds, yet the status is 1 because earlier lines failed.
    const std::string expected =
        Line({}, "'abc' is not a valid floating point value") + "\n" +
        Line({zero, zeroLon, zero, zeroLon, zero, zeroLon, zero, zeroLon}, "") +
        Line({}, "expected 4 fields: lat lon H V; found 3") +
        Line({"N0" + Deg + "0'3.24\""}, "Invalid floating point operation") +
        Line({}, "Floating point overflow") + Line({}, "'x' is not a valid floating point value") +
        Line(MoscowCorners, "");
    EXPECT_EQ(run.out, expected);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 1);
}

TEST(SelrectCorners, ChecksTheLatitudeBeforeTheLongitude) {
    // Both fields are bad on each line, and the message must be the latitude's: '1,5' and not
    // '2,5', then the overflow of 1e400 and not the unreadable y.
    const TCornersRun run = RunCorners("1,5 2,5 200 200\n1e400 y 200 200\n");
    EXPECT_EQ(run.out, Line({}, "'1,5' is not a valid floating point value") +
                           Line({}, "Floating point overflow"));
    EXPECT_EQ(run.status, 1);
}

TEST(SelrectCorners, UsesTheCommaSeparatorWhenAsked) {
    for (const std::string arguments : {"--separator ,", "--separator=,", "--separator ','"}) {
        SCOPED_TRACE(arguments);
        const TCornersRun run = RunCorners("55,75 37,62 200 200\n55.75 37.62 200 200\n", arguments);
        std::string commaLine;
        // Each text is copied, so the shared MoscowCorners keeps its points for the other tests.
        for (std::string text : MoscowCorners) {
            for (char& c : text)
                if (c == '.')
                    c = ',';
            commaLine += text + "\t";
        }
        // The separator governs both directions: commas are read and printed, and a number with a
        // point is refused.
        EXPECT_EQ(run.out,
                  commaLine + "\n" + Line({}, "'55.75' is not a valid floating point value"));
        EXPECT_EQ(run.status, 1);
    }
}

TEST(SelrectCorners, QuotesNonAsciiInputUnchanged) {
    // The second line starts with bytes that are not valid UTF-8; the message must repeat them
    // byte for byte.
    const TCornersRun run = RunCorners("55" + Deg + "45 37.62 200 200\n\xFF\x01 0 0 0\n");
    EXPECT_EQ(run.out, Line({}, "'55" + Deg + "45' is not a valid floating point value") +
                           Line({}, "'\xFF\x01' is not a valid floating point value"));
    EXPECT_EQ(run.status, 1);
}

TEST(SelrectCorners, SurvivesHostileLines) {
    // The count constructor is needed for the NUL bytes, since a literal would end at the first
    // one. They form a line of their own, followed by two blank lines, one holding only a CR and
    // one only blanks and a tab.
    const std::string input = std::string("0 0 0 0 0 0 0 0 0 0\n") + std::string(100000, '9') +
                              " 0 0 0\n" + std::string(3, '\0') + "\n\r\n \t \n" +
                              std::string(1 << 17, 'x') + "\n\xB0 \" ' 1\n";
    const TCornersRun run = RunCorners(input);
    const std::vector<std::string> lines = Split(run.out, '\n');
    // Seven input lines give seven output lines, and Split adds an empty part after the last
    // newline.
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[0] + "\n", Line({}, "expected 4 fields: lat lon H V; found 10"));
    // Eight tabs for the empty corners, then the opening quote and first digit of the rejected
    // number.
    EXPECT_EQ(lines[1].substr(0, 10), "\t\t\t\t\t\t\t\t'9");
    EXPECT_EQ(lines[2] + "\n", Line({}, "expected 4 fields: lat lon H V; found 1"));
    EXPECT_EQ(lines[3], "");
    EXPECT_EQ(lines[4], "");
    // Eight tabs make nine columns, so the very long line keeps the usual shape; its message text
    // is not compared.
    EXPECT_EQ(Split(lines[5], '\t').size(), 9u);
    EXPECT_EQ(lines[6] + "\n", Line({}, "'\xB0' is not a valid floating point value"));
    EXPECT_EQ(lines[7], "");
    EXPECT_EQ(run.status, 1);
}

TEST(SelrectCorners, PrintsNothingForEmptyInput) {
    const TCornersRun run = RunCorners("");
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.status, 0);
}

TEST(SelrectCorners, HelpGoesToStandardOutput) {
    for (const std::string arguments : {"--help", "-h"}) {
        const TCornersRun run = RunCorners("", arguments);
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // check.
        EXPECT_EQ(run.out.rfind("Usage: selrect-corners", 0), 0u);
        EXPECT_NE(run.out.find("--separator"), std::string::npos);
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.status, 0);
    }
}

TEST(SelrectCorners, UsageErrorsExitWithTwo) {
    // A digit, E and the minus sign can themselves be part of a number, and each is refused as a
    // separator. The '' case reaches the program as an empty argument, unlike the bare option,
    // which has no value at all.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"--bogus", "unknown option '--bogus'"},
        {"--separator", "--separator needs a value"},
        {"--separator ab", "not 'ab'"},
        {"--separator ''", "not ''"},
        {"--separator 5", "not '5'"},
        {"--separator E", "not 'E'"},
        {"--separator -", "not '-'"},
        {"input.txt", "unexpected argument 'input.txt'"},
    };
    for (const auto& [arguments, problem] : cases) {
        SCOPED_TRACE(arguments);
        const TCornersRun run = RunCorners("55.75 37.62 200 200\n", arguments);
        // The input line is valid, so empty output shows that the arguments are checked before any
        // result is printed.
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find(problem), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("Usage: selrect-corners"), std::string::npos);
        EXPECT_EQ(run.status, 2);
    }
}

} // namespace
