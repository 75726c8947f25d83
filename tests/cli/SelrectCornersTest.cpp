// The default output of selrect-corners, line by line, as a script sees it:
// corner texts, messages, exit status and hostile input.

#include "CornersRun.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> Split(const std::string& text, char separator) {
    // Starting with one empty part makes n separators give n + 1 parts, so text that ends in the
    // separator has an empty last part: "a\n" splits into "a" and "".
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
    // Corners left out become empty fields, so Line({}, message) is eight tabs and the message,
    // while a line without an error ends in a tab.
    for (std::size_t i = 0; i < 8; ++i)
        line += (i < corners.size() ? corners[i] : std::string()) + "\t";
    return line + message + "\n";
}

// Kept apart from the texts around it because a hex escape takes in all hex digits that follow:
// "\xB045" would be read as one escape, not as the byte and "45".
const std::string Deg = "\xC2\xB0";
const std::string Replacement = "\xEF\xBF\xBD";

std::string Repeated(const std::string& text, std::size_t count) {
    std::string all;
    for (std::size_t i = 0; i < count; ++i)
        all += text;
    return all;
}

// Latitude then longitude for left top, left bottom, right top and right bottom. The center is
// 55°45'0", 37°37'12"; half of 200 m is 3.24" of latitude and, at this latitude, 5.75" of
// longitude, so the longitudes are 37'6.25" and 37'17.75".
const std::vector<std::string> MoscowCorners = {
    "N55" + Deg + "45'3.24\"",  "E37" + Deg + "37'6.25\"", "N55" + Deg + "44'56.76\"",
    "E37" + Deg + "37'6.25\"",  "N55" + Deg + "45'3.24\"", "E37" + Deg + "37'17.75\"",
    "N55" + Deg + "44'56.76\"", "E37" + Deg + "37'17.75\""};
// Must stay below Deg and MoscowCorners: constants at namespace scope are initialized in the order
// they stand in the file.
const std::string MoscowLine = Line(MoscowCorners, "");

TEST(SelrectCorners, PrintsTheEightCornerTextsInUtf8) {
    const TProgramRun run = RunCorners("55.75 37.62 200 200\n");
    EXPECT_EQ(run.Out, Line(MoscowCorners, ""));
    EXPECT_EQ(run.Err, "");
    EXPECT_EQ(run.ExitCode, 0);
}

TEST(SelrectCorners, AcceptsTabsRunsOfBlanksAndCrLf) {
    // The third input has no line end and must still give a whole output line. The fourth spells
    // the same numbers with a plus sign, a trailing zero, an exponent and a bare trailing point.
    const std::vector<std::string> inputs = {
        "55.75\t37.62\t200\t200\n",
        "  55.75   37.62 \t 200  200  \r\n",
        "55.75 37.62 200 200",
        "+55.75 37.620 2E2 200.\r\n",
    };
    for (const std::string& input : inputs) {
        SCOPED_TRACE(input);
        const TProgramRun run = RunCorners(input);
        EXPECT_EQ(run.Out, Line(MoscowCorners, ""));
        EXPECT_EQ(run.ExitCode, 0);
    }
}

TEST(SelrectCorners, ReportsAFailingLineAndGoesOn) {
    const std::string zero = "N0" + Deg + "0'0.00\"";
    const std::string zeroLon = "E0" + Deg + "0'0.00\"";
    const TProgramRun run = RunCorners("abc 0 200 200\n"
                                       "\n"
                                       "0 0 0 0\n"
                                       "55.75 37.62 200\n"
                                       "0 1e19 200 200\n"
                                       "0 0 1e400 200\n"
                                       "0 0 200 x\n"
                                       "55.75 37.62 200 200\n");
    // The empty second line gives an empty output line, which keeps output and input lines in
    // step. A size of 0 by 0 is valid and puts all four corners on the center. For longitude 1e19
    // the first latitude is already written when the longitude fails, so that text stays in front
    // of the message.
    const std::string expected =
        Line({}, "'abc' is not a valid floating point value") + "\n" +
        Line({zero, zeroLon, zero, zeroLon, zero, zeroLon, zero, zeroLon}, "") +
        Line({}, "expected 4 fields: lat lon H V; found 3") +
        Line({"N0" + Deg + "0'3.24\""}, "Invalid floating point operation") +
        Line({}, "H '1e400' is too large a number") +
        Line({}, "'x' is not a valid floating point value") + Line(MoscowCorners, "");
    EXPECT_EQ(run.Out, expected);
    EXPECT_EQ(run.Err, "line 1: 'abc' is not a valid floating point value\n"
                       "line 4: expected 4 fields: lat lon H V; found 3\n"
                       "line 5: Invalid floating point operation\n"
                       "line 6: H '1e400' is too large a number\n"
                       "line 7: 'x' is not a valid floating point value\n");
    // One failing line is enough for status 1, even though the last line succeeds.
    EXPECT_EQ(run.ExitCode, 1);
}

TEST(SelrectCorners, ChecksTheLatitudeBeforeTheLongitude) {
    // Both centers are wrong in both fields, and the message must name the latitude. In the second
    // line its range error wins over the longitude's syntax error.
    const TProgramRun run = RunCorners("1,5 2,5 200 200\n1e400 y 200 200\n");
    EXPECT_EQ(run.Out, Line({}, "'1,5' is not a valid floating point value") +
                           Line({}, "latitude '1e400' is too large a number"));
    EXPECT_EQ(run.ExitCode, 1);
}

TEST(SelrectCorners, UsesTheCommaSeparatorWhenAsked) {
    const std::vector<std::vector<std::string>> argumentRows = {{"--separator", ","},
                                                                {"--separator=,"}};
    for (const std::vector<std::string>& arguments : argumentRows) {
        SCOPED_TRACE(arguments.front());
        // The second line shows that the comma replaces the point rather than being accepted
        // beside it.
        const TProgramRun run = RunCorners("55,75 37,62 200 200\n55.75 37.62 200 200\n", arguments);
        // The expected texts are the usual ones with a comma before the hundredths, as the option
        // changes the output as well as the input. The tab after the eighth text is followed by an
        // empty message, so a newline completes the line.
        std::string commaLine;
        for (std::string text : MoscowCorners) {
            for (char& c : text)
                if (c == '.')
                    c = ',';
            commaLine += text + "\t";
        }
        EXPECT_EQ(run.Out,
                  commaLine + "\n" + Line({}, "'55.75' is not a valid floating point value"));
        EXPECT_EQ(run.ExitCode, 1);
    }
}

TEST(SelrectCorners, WritesInputThatIsNotUtf8AsReplacementCharacters) {
    // The third line holds an overlong form, a surrogate, a code point past U+10FFFF and a cut-off
    // sequence. Each bad byte gives one replacement character: 2 + 3 + 4 + 2 = 11. The last line
    // is well-formed UTF-8 and must come back unchanged in its message.
    const TProgramRun run = RunCorners("55" + Deg +
                                       "45 37.62 200 200\n\xFF\x01 0 0 0\n"
                                       "\xC0\xAF"
                                       "\xED\xA0\x80"
                                       "\xF4\x90\x80\x80"
                                       "\xE2\x82 0 0 0\n"
                                       "\xD0\x9F\xF0\x9F\x98\x80 0 0 0\n");
    // A degree mark makes a DMS center, read here without its seconds; the
    // control byte is escaped.
    EXPECT_EQ(
        run.Out,
        RunCorners("55.75 37.62 200 200\n").Out +
            Line({}, "'" + Replacement + "\\x01' is not a valid floating point value") +
            Line({}, "'" + Repeated(Replacement, 11) + "' is not a valid floating point value") +
            Line({}, "'\xD0\x9F\xF0\x9F\x98\x80' is not a valid floating point value"));
    EXPECT_EQ(run.ExitCode, 1);
}

// A failing line's message is printed whole, its NUL byte escaped as any
// other control byte.
TEST(SelrectCorners, PrintsAMessageWithNulBytesWholeAndEscaped) {
    // The length is given because a string built from the bare literal would end at the NUL. The
    // ten bytes include that NUL and the newline.
    const TProgramRun run = RunCorners(std::string("5\0x 0 0 0\n", 10));
    EXPECT_EQ(run.Out, Line({}, "'5\\x00x' is not a valid floating point value"));
    EXPECT_EQ(run.ExitCode, 1);
}

TEST(SelrectCorners, TakesTheRestOfTheLineAsANameAndPrintsTheSame) {
    // Whatever follows the fourth field is a name, even when it is more numbers or holds quotes
    // and tabs, and this output format does not print it.
    const TProgramRun run = RunCorners("55.75 37.62 200 200 Red Square\n"
                                       "55.75 37.62 200 200 0 0 0 0 0 0\n"
                                       "55.75\t37.62\t200\t200\t \"a\tb\" \r\n");
    EXPECT_EQ(run.Out, MoscowLine + MoscowLine + MoscowLine);
    EXPECT_EQ(run.ExitCode, 0);
}

TEST(SelrectCorners, ReadsDMSCentersAsTheWindowDoes) {
    // 45/60 + 20.5/3600 is 0.75569444 and 37/60 + 17.75/3600 is 0.62159722, the decimals used for
    // comparison below.
    const std::string moscowDms = "N55" + Deg + "45'20.5\" E37" + Deg + "37'17.75\" 200 200\n";
    const TProgramRun dms = RunCorners(moscowDms);
    // The window's decimal fields then hold these texts.
    const TProgramRun decimal = RunCorners("55.75569444 37.62159722 200 200\n");
    EXPECT_EQ(dms.Out, decimal.Out);
    EXPECT_EQ(dms.ExitCode, 0);

    // Each DMS center is paired with the decimal center that must print the same corners. In the
    // third row each part has its own minus sign: -33 - 52/60 - 4.44/3600 is -33.8679.
    const std::vector<std::pair<std::string, std::string>> rows = {
        // The marks are interchangeable separators; the letter may stand
        // anywhere in the degrees.
        {"55N'45\"20.5" + Deg + " 37E" + Deg + "37'17.75\"", "55.75569444 37.62159722"},
        {"55" + Deg + "0'0\" 37" + Deg + "30'0\"", "55 37.5"},
        {"-33" + Deg + "-52'-4.44\" E151" + Deg + "12'31\"", "-33.86790000 151.20861111"},
        // A southern or western letter negates the whole angle, first or last.
        {"S33" + Deg + "52'4\" 151", "-33.86777778 151"},
        {"33" + Deg + "52'4\"S 151" + Deg + "12'31\"W", "-33.86777778 -151.20861111"},
        {"33" + Deg + "52'4\"N W151" + Deg + "12'31\"", "33.86777778 -151.20861111"},
        // Degrees alone, or degrees and minutes, the last mark left off.
        {"N55" + Deg + "45 37", "55.75 37"},
    };
    for (const auto& [dmsCenter, decimalCenter] : rows) {
        SCOPED_TRACE(dmsCenter);
        EXPECT_EQ(RunCorners(dmsCenter + " 200 200\n").Out,
                  RunCorners(decimalCenter + " 200 200\n").Out);
    }

    // The message quotes just the part that is no number, not the whole angle. In the second row
    // that is "4°5", the text between the first degree mark and the minute mark.
    const std::vector<std::pair<std::string, std::string>> failures = {
        {"x 37" + Deg + "0'0\" 200 200", "'x' is not a valid floating point value"},
        {"N55" + Deg + "4" + Deg + "5'1\" 37 200 200",
         "'4" + Deg + "5' is not a valid floating point value"},
        {"55 E37" + Deg + "x'0\" 200 200", "'x' is not a valid floating point value"},
    };
    for (const auto& [line, message] : failures) {
        SCOPED_TRACE(line);
        EXPECT_EQ(RunCorners(line + "\n").Out, Line({}, message));
    }
}

TEST(SelrectCorners, TakesALoneCarriageReturnAsALineEnd) {
    const std::string valid = "55.75 37.62 200 200";
    // After the second valid line come CR LF, a CR LF that ends an empty line, and a lone CR that
    // ends another. The final LF CR is two line ends, not one, which gives the last empty line.
    const TProgramRun run = RunCorners(valid + "\r" + valid + "\r\n\r\n\r" + valid + "\n\r");
    EXPECT_EQ(run.Out, MoscowLine + MoscowLine + "\n\n" + MoscowLine + "\n");
    EXPECT_EQ(run.ExitCode, 0);
}

// The input is read in chunks of 64 KiB; a CR LF split between two of them is
// still one line end.
TEST(SelrectCorners, KeepsACrLfSplitBetweenReadsTogether) {
    constexpr std::size_t Chunk = 1 << 16;
    // At Chunk - 1 and 2 * Chunk - 1 the CR is the last byte of a read and its LF the first of the
    // next. At Chunk the read ends just before the CR, so the pair stays together. A pair taken as
    // two line ends would add an empty line to the output.
    for (const std::size_t crAt : {Chunk - 1, Chunk, 2 * Chunk - 1}) {
        SCOPED_TRACE(crAt);
        std::string first = "55.75 37.62 200 200 ";
        // The padding lengthens the name, so the CR falls at offset crAt while the corners stay
        // the same.
        first += std::string(crAt - first.size(), 'n');
        const TProgramRun run = RunCorners(first + "\r\n55.75 37.62 200 200\n");
        EXPECT_EQ(run.Out, MoscowLine + MoscowLine);
    }
}

TEST(SelrectCorners, RefusesALineOverOneMebibyteWithoutEchoingIt) {
    // The limit leaves out the line end: a line of exactly 1048576 bytes passes, and one more byte
    // before the CR LF is refused. The last line is too long and has no line end, yet it must be
    // reported as well.
    constexpr std::size_t Limit = 1 << 20;
    const std::string head = "55.75 37.62 200 200 ";
    const std::string longest = head + std::string(Limit - head.size(), 'n');
    const std::string tooLong = "1 2 3 " + std::string(3 * Limit, 'x');
    const TProgramRun run = RunCorners(longest + "\n" + tooLong + "\n" + longest + "x\r\n" +
                                       "55.75 37.62 200 200\n" + tooLong);
    // The long lines would also fail on their fourth field, with a message quoting some 3 MiB of
    // text, so this expectation shows that the length is checked first.
    const std::string refused = Line({}, "the line is longer than 1048576 bytes");
    EXPECT_EQ(run.Out, MoscowLine + refused + refused + MoscowLine + refused);
    EXPECT_EQ(run.ExitCode, 1);
}

TEST(SelrectCorners, SurvivesHostileLines) {
    const std::string input = std::string("0 0 0 0 0 0 0 0 0 0\n") + std::string(100000, '9') +
                              " 0 0 0\n" + std::string(3, '\0') + "\n\r\n \t \n" +
                              std::string(1 << 17, 'x') + "\n\xB0 \" ' 1\n";
    const TProgramRun run = RunCorners(input);
    const std::vector<std::string> lines = Split(run.Out, '\n');
    // Seven input lines, plus the empty part after the last newline.
    ASSERT_EQ(lines.size(), 8u);
    // Eight corner texts and the message field, which is empty here.
    EXPECT_EQ(Split(lines[0], '\t').size(), 9u);
    EXPECT_EQ(lines[0].back(), '\t') << "the extra fields are a name";
    EXPECT_EQ(lines[1] + "\n",
              Line({}, "'" + std::string(100000, '9') + "' is not a valid floating point value"));
    // Three NUL bytes are neither blanks nor an end of text: they count as one field.
    EXPECT_EQ(lines[2] + "\n", Line({}, "expected 4 fields: lat lon H V; found 1"));
    EXPECT_EQ(lines[3], "");
    // A line of blanks alone is treated as an empty one, without a message.
    EXPECT_EQ(lines[4], "");
    // 1 << 17 bytes is two whole 64 KiB reads, so this single field has to be joined across them.
    EXPECT_EQ(lines[5] + "\n", Line({}, "expected 4 fields: lat lon H V; found 1"));
    // The lone 0xB0 is half of a degree mark. It is not taken for one, and is shown as a
    // replacement character.
    EXPECT_EQ(lines[6] + "\n",
              Line({}, "'" + Replacement + "' is not a valid floating point value"));
    EXPECT_EQ(lines[7], "");
    EXPECT_EQ(run.ExitCode, 1);
}

TEST(SelrectCorners, PrintsNothingForEmptyInput) {
    const TProgramRun run = RunCorners("");
    EXPECT_EQ(run.Out, "");
    EXPECT_EQ(run.ExitCode, 0);
}

TEST(SelrectCorners, HelpGoesToStandardOutput) {
    for (const std::string argument : {"--help", "-h"}) {
        const TProgramRun run = RunCorners("", {argument});
        // A search from the back limited to position 0 can match only at the start, so this checks
        // that the output begins with the usage line.
        EXPECT_EQ(run.Out.rfind("Usage: selrect-corners", 0), 0u);
        for (const std::string word : {"--separator", "--format", "tsv", "csv", "geojson", "kml",
                                       "wkt", "ogr2ogr", "ST_GeomFromText", "QGIS"})
            EXPECT_NE(run.Out.find(word), std::string::npos) << word;
        EXPECT_EQ(run.Err, "");
        EXPECT_EQ(run.ExitCode, 0);
    }
}

TEST(SelrectCorners, UsageErrorsExitWithTwo) {
    // Each row pairs the arguments with a fragment that the error output must contain. A digit,
    // the exponent letter and the minus sign are refused as separators because they already have a
    // meaning inside a number.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--separator"}, "--separator needs a value"},
        {{"--separator", "ab"}, "not 'ab'"},
        {{"--separator", ""}, "not ''"},
        {{"--separator", "5"}, "not '5'"},
        {{"--separator", "E"}, "not 'E'"},
        {{"--separator", "-"}, "not '-'"},
        // A quote as decimal separator makes the corner texts unreadable.
        {{"--separator", "'"}, "not '''"},
        {{"--separator", "\""}, "not '\"'"},
        {{"--separator=\""}, "not '\"'"},
        {{"--format"}, "--format needs a value"},
        {{"--format", "json"}, "unknown format 'json'"},
        {{"--format=TSV"}, "unknown format 'TSV'"},
        {{"--tolerance"}, "--tolerance needs a value"},
        {{"--tolerance", "0"}, "greater than 0, not '0'"},
        {{"--tolerance", "-1"}, "greater than 0, not '-1'"},
        {{"--tolerance", "1m"}, "greater than 0, not '1m'"},
        {{"--tolerance=nan"}, "greater than 0, not 'nan'"},
        {{"--tolerance=inf"}, "greater than 0, not 'inf'"},
        {{"input.txt"}, "unexpected argument 'input.txt'"},
    };
    for (const auto& [arguments, problem] : cases) {
        SCOPED_TRACE(arguments.back());
        const TProgramRun run = RunCorners("55.75 37.62 200 200\n", arguments);
        // The input line is valid, so empty output shows that the arguments are refused before any
        // line is converted.
        EXPECT_EQ(run.Out, "");
        EXPECT_NE(run.Err.find(problem), std::string::npos) << run.Err;
        EXPECT_NE(run.Err.find("Usage: selrect-corners"), std::string::npos);
        // Status 2 tells a wrong call from status 1, which is used for lines that fail.
        EXPECT_EQ(run.ExitCode, 2);
    }
}

} // namespace
