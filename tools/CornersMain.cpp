// selrect-corners: the corner computation of the window's Calculate command
// for scripts, one rectangle per input line.

#include "CornersLine.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

namespace {

constexpr std::string_view ProgramName = "selrect-corners";

// The literals break off after the degree marks because a hex escape takes in all hex digits that
// follow it: \xB0 directly before 45 would be read as one longer value.
constexpr std::string_view UsageText =
    "Usage: selrect-corners [--separator C] < lines\n"
    "\n"
    "Computes the corners of rectangles on a sphere of radius 6371000 m, the way\n"
    "the window's \"Calculate\" command does.\n"
    "\n"
    "Each input line holds four numbers separated by spaces or tabs:\n"
    "  lat lon H V\n"
    "lat, lon  the center in decimal degrees (north and east positive)\n"
    "H, V      the east-west and north-south extents in metres\n"
    "A number is an optional sign, digits with at most one decimal separator and\n"
    "an optional exponent (such as 1.5E3); no thousands separators.\n"
    "\n"
    "Each output line holds nine tab-separated fields: the corner texts\n"
    "  LTLat LTLon LDLat LDLon RTLat RTLon RDLat RDLon\n"
    "(LT north-west, LD south-west, RT north-east, RD south-east), such as\n"
    "N55\xC2\xB0"
    "45'3.24\" and E37\xC2\xB0"
    "37'6.25\", and a ninth field: empty when the\n"
    "line succeeded, otherwise the error message. Fields that were not computed\n"
    "before an error are empty. Every latitude text starts with N and every\n"
    "longitude text with E: southern and western values are negative, each part\n"
    "with its own sign (N-33\xC2\xB0"
    "-53'-58.38\"). Longitudes are not wrapped\n"
    "at 180 degrees.\n"
    "A blank input line gives a blank output line, so output line N always\n"
    "belongs to input line N. CR LF line ends are accepted. Output is UTF-8.\n"
    "\n"
    "Options:\n"
    "  --separator C  the decimal separator of every number read and written:\n"
    "                 one character such as \".\" (the default) or \",\"\n"
    "  --help, -h     show this text and exit\n"
    "\n"
    "Exit status: 0 when every line succeeded, 1 when a line failed,\n"
    "2 on a usage error.\n";

constexpr int ExitSuccess = 0;
// Also the status when the input could not be read or the output could not be written.
constexpr int ExitLineFailed = 1;
constexpr int ExitUsage = 2;

// 65536 bytes: the size of one read, and the amount of collected output that triggers a write.
constexpr std::size_t ChunkSize = 1 << 16;

// Reports no failure itself. A failed write sets the stream's error flag, which main looks at for
// stdout before it exits.
void Write(std::FILE* stream, std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stream);
}

// Goes to stderr, so a script that reads stdout finds no usage text among the results. The
// returned status is meant to be main's own.
int UsageError(std::string_view problem) {
    std::string message(ProgramName);
    message += ": ";
    message += problem;
    message += "\n\n";
    Write(stderr, message);
    Write(stderr, UsageText);
    return ExitUsage;
}

// Digits, signs, exponent letters and blanks are part of the number or
// field syntax and cannot separate decimals.
bool IsUsableSeparator(std::string_view value) {
    // The size is in bytes: a character outside ASCII takes two or more in UTF-8 and is refused
    // here, as is an empty value.
    if (value.size() != 1)
        return false;
    const char c = value[0];
    // Leaves out blanks, control characters and DEL. Bytes above 127 fail too, whether char is
    // signed (they are negative) or unsigned (they exceed \x7F).
    const bool printable = c > ' ' && c < '\x7F';
    const bool alphanumeric =
        (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    return printable && !alphanumeric && c != '+' && c != '-';
}

// The initial values apply when the command line does not name the option.
struct TOptions {
    char DecimalSeparator = '.';
    bool Help = false;
};

// Returns an empty text on success, else the problem to report.
std::string ParseOptions(int argc, char** argv, TOptions& options) {
    constexpr std::string_view SeparatorOption = "--separator";
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        std::string_view value;
        if (arg == "--help" || arg == "-h") {
            // Parsing goes on, so a wrong argument after --help is still reported as a usage error
            // instead of showing the help.
            options.Help = true;
            continue;
        }
        if (arg == SeparatorOption) {
            if (i + 1 >= argc)
                return "--separator needs a value";
            // The next argument is taken whatever it looks like: in "--separator --help" the value
            // is "--help", which the length check then refuses.
            value = argv[++i];
        } else if (arg.substr(0, SeparatorOption.size() + 1) == "--separator=") {
            // Nothing after the equals sign gives an empty value, refused by the check below.
            value = arg.substr(SeparatorOption.size() + 1);
        } else if (!arg.empty() && arg[0] == '-') {
            return "unknown option '" + std::string(arg) + "'";
        } else {
            return "unexpected argument '" + std::string(arg) + "'";
        }
        if (!IsUsableSeparator(value))
            return "the separator must be one punctuation character, not '" + std::string(value) +
                   "'";
        // When the option is repeated, the last value wins.
        options.DecimalSeparator = value[0];
    }
    return {};
}

} // namespace

int main(int argc, char** argv) {
    TOptions options;
    const std::string problem = ParseOptions(argc, argv, options);
    if (!problem.empty())
        return UsageError(problem);
    if (options.Help) {
        Write(stdout, UsageText);
        // The text may still sit in the stream's buffer; flushing here lets a failed write reach
        // the exit status.
        return std::fflush(stdout) == 0 ? ExitSuccess : ExitLineFailed;
    }

    bool allSucceeded = true;
    // Input read but not yet processed. It carries the start of a line over to the next chunk when
    // a read ends in the middle of that line.
    std::string pending;
    std::string output;
    auto processLine = [&](std::string_view line) {
        // The call stands to the left of && so that it runs for every line. With the operands
        // swapped, the first failed line would keep all later ones from being computed, and output
        // lines would no longer match input lines.
        allSucceeded = AppendCornersLine(line, options.DecimalSeparator, output) && allSucceeded;
        if (output.size() >= ChunkSize) {
            Write(stdout, output);
            output.clear();
        }
    };

    std::string chunk(ChunkSize, '\0');
    std::size_t count;
    // fread returns 0 both at the end of the input and on an error; ferror tells them apart after
    // the loop.
    while ((count = std::fread(chunk.data(), 1, chunk.size(), stdin)) > 0) {
        pending.append(chunk.data(), count);
        std::size_t start = 0;
        // Processes each complete line and leaves `start` behind the last newline. With "a\nb\nc"
        // pending, "a" and "b" are processed, `start` ends at 4 and the erase below keeps "c".
        // Erasing once per chunk, not once per line, avoids moving the rest of the text each time.
        for (std::size_t end; (end = pending.find('\n', start)) != std::string::npos;
             start = end + 1)
            processLine(std::string_view(pending).substr(start, end - start));
        pending.erase(0, start);
    }
    // A last line without a newline still counts. Input that ends in a newline leaves nothing
    // here, so no extra blank line appears.
    if (!pending.empty())
        processLine(pending);
    // The rest that never reached ChunkSize.
    Write(stdout, output);

    if (std::ferror(stdin)) {
        Write(stderr,
              std::string(ProgramName) + ": cannot read the input: " + std::strerror(errno) + "\n");
        allSucceeded = false;
    }
    // The flush finds errors in bytes still buffered, ferror those of earlier writes.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        Write(stderr, std::string(ProgramName) +
                          ": cannot write the output: " + std::strerror(errno) + "\n");
        allSucceeded = false;
    }
    return allSucceeded ? ExitSuccess : ExitLineFailed;
}
