// selrect-corners: the corner computation of the window's Calculate command
// for scripts, one rectangle per input line.

#include "CornersFormats.h"
#include "GreatCircle.h"
#include "CornersLine.h"
#include "LineError.h"
#include "LineReader.h"
#include "CrsError.h"
#include "OutputBuffer.h"
#include "LineStep.h"
#include "ProgramIo.h"
#include "ProjDataFolder.h"
#include "UsageText.h"

#include <unistd.h>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include <charconv>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::string_view ProgramName = "selrect-corners";

constexpr int ExitSuccess = 0;
constexpr int ExitFailed = 1;
constexpr int ExitUsage = 2;

constexpr double DefaultToleranceMetres = 1;

// Diagnostics are best effort: there is nowhere left to report their failure.
void WriteErrors(std::string_view text) {
    while (!text.empty()) {
        const ssize_t wrote = write(STDERR_FILENO, text.data(), text.size());
        if (wrote <= 0)
            return;
        text.remove_prefix(static_cast<std::size_t>(wrote));
    }
}

void Complain(std::string_view problem, int error) {
    std::string message(ProgramName);
    message += ": ";
    message += problem;
    message += ": ";
    message += std::strerror(error);
    message += '\n';
    WriteErrors(message);
}

int UsageError(std::string_view problem) {
    std::string message(ProgramName);
    message += ": ";
    message += problem;
    message += "\n\n";
    message += UsageText;
    WriteErrors(message);
    return ExitUsage;
}

// Digits, signs, exponent letters and blanks are part of the number or field
// syntax and cannot separate decimals; quotes would make the corner texts,
// which end in a second mark, unreadable.
bool IsUsableSeparator(std::string_view value) {
    if (value.size() != 1)
        return false;
    const char c = value[0];
    const bool printable = c > ' ' && c < '\x7F';
    const bool alphanumeric =
        (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    return printable && !alphanumeric && c != '+' && c != '-' && c != '\'' && c != '"';
}

bool ReadTolerance(std::string_view text, double& metres) {
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !(value > 0) ||
        !std::isfinite(value))
        return false;
    metres = value;
    return true;
}

// Finer than doubles of degrees can draw: the points would be added without end.
std::string FinestToleranceProblem(std::string_view value) {
    char finest[32];
    const auto [end, error] = std::to_chars(finest, finest + sizeof finest, MinToleranceMetres);
    return "the tolerance must be at least " + std::string(finest, end) +
           " m, the finest that doubles of degrees draw, not '" + std::string(value) + "'";
}

struct TOptions {
    char DecimalSeparator = '.';
    const TCornersFormat* Format = &CornersFormats().front();
    double ToleranceMetres = DefaultToleranceMetres;
    TEarthModel Earth = TEarthModel::Sphere;
    bool EarthGiven = false;
    // --crs: the plane system the corners are also given in.
    std::optional<TSystemName> Crs;
    // Someone reading a terminal waits for each line; a pipe or file is
    // better served by large writes.
    bool Unbuffered = isatty(STDOUT_FILENO) == 1;
    bool Help = false;
};

// The value of "--name value" or "--name=value"; false when `arg` is not that option.
bool OptionValue(std::string_view name, int argc, char** argv, int& i, std::string_view& value,
                 std::string& problem) {
    const std::string_view arg = argv[i];
    if (arg == name) {
        if (i + 1 >= argc)
            problem = std::string(name) + " needs a value";
        else
            value = argv[++i];
        return true;
    }
    if (arg.size() > name.size() && arg.substr(0, name.size()) == name && arg[name.size()] == '=') {
        value = arg.substr(name.size() + 1);
        return true;
    }
    return false;
}

// Returns an empty text on success, else the problem to report.
std::string ParseOptions(int argc, char** argv, TOptions& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        std::string_view value;
        std::string problem;
        if (arg == "--help" || arg == "-h") {
            options.Help = true;
        } else if (arg == "--unbuffered") {
            options.Unbuffered = true;
        } else if (OptionValue("--separator", argc, argv, i, value, problem)) {
            if (!problem.empty())
                return problem;
            if (!IsUsableSeparator(value))
                return "the separator must be one punctuation character other than a quote, "
                       "not '" +
                       std::string(value) + "'";
            options.DecimalSeparator = value[0];
        } else if (OptionValue("--format", argc, argv, i, value, problem)) {
            if (!problem.empty())
                return problem;
            const TCornersFormat* format = FindCornersFormat(value);
            if (!format)
                return "unknown format '" + std::string(value) + "': use " + CornersFormatChoice();
            options.Format = format;
        } else if (OptionValue("--ellipsoid", argc, argv, i, value, problem)) {
            if (!problem.empty())
                return problem;
            if (value == "sphere")
                options.Earth = TEarthModel::Sphere;
            else if (value == "wgs84")
                options.Earth = TEarthModel::Wgs84;
            else
                return "unknown ellipsoid '" + std::string(value) + "': use sphere or wgs84";
            options.EarthGiven = true;
        } else if (OptionValue("--crs", argc, argv, i, value, problem)) {
            if (!problem.empty())
                return problem;
            try {
                options.Crs = ParseSystemName(value);
            } catch (const ECrsError& error) {
                return error.Message();
            }
        } else if (OptionValue("--tolerance", argc, argv, i, value, problem)) {
            if (!problem.empty())
                return problem;
            if (!ReadTolerance(value, options.ToleranceMetres))
                return "the tolerance must be a number of metres greater than 0, not '" +
                       std::string(value) + "'";
            if (options.ToleranceMetres < MinToleranceMetres)
                return FinestToleranceProblem(value);
        } else if (!arg.empty() && arg[0] == '-') {
            return "unknown option '" + std::string(arg) + "'";
        } else {
            return "unexpected argument '" + std::string(arg) + "'";
        }
    }
    if (options.Crs) {
        // The plane corners are those of the WGS 84 construction, which is
        // what every system's datum shift starts from.
        if (options.EarthGiven && options.Earth != TEarthModel::Wgs84)
            return "projected corners are computed on WGS 84: --crs cannot go with --ellipsoid "
                   "sphere";
        options.Earth = TEarthModel::Wgs84;
    }
    return {};
}

// A system that --crs names and no line can use is a usage error, said at
// once: one PROJ refuses, or one that is not projected.
std::string CheckPlaneSystem(const TOptions& options, const TCornersWriter& writer,
                             TPlaneProjector& projector) {
    if (!writer.TakesPlane())
        return "--crs gives plane coordinates in tsv, csv and wkt; " +
               std::string(options.Format->Name) +
               " is longitude and latitude on WGS 84 by its standard";
    if (options.Crs->Kind != TSystemKind::Definition)
        return {};
    try {
        if (projector.IsGeographic(*options.Crs, 0, 0))
            return "'" + options.Crs->Definition +
                   "' is a geographic system: --crs takes projected ones (the corners' "
                   "latitudes and longitudes are what every format already gives)";
    } catch (const ECrsError& error) {
        return error.Message();
    }
    return {};
}

} // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
    // The streams are bytes: in text mode the C runtime turns each LF it
    // writes into CR LF, and on reading drops the CR of every CR LF (so CR CR
    // LF loses a line) and ends the input at the first Ctrl-Z. The messages
    // too, so that a script reads the same "line N: ..." lines everywhere.
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
#endif
    const TConsoleUtf8 console;
    std::vector<std::string> arguments = ProgramArguments(argc, argv);
    std::vector<char*> words;
    for (std::string& argument : arguments)
        words.push_back(argument.data());
    TOptions options;
    const std::string problem = ParseOptions(static_cast<int>(words.size()), words.data(), options);
    if (!problem.empty())
        return UsageError(problem);

    TOutputBuffer output(STDOUT_FILENO);
    if (options.Help) {
        output.Text() += UsageText;
        if (output.Flush())
            return ExitSuccess;
        Complain("cannot write the output", output.Error());
        return ExitFailed;
    }

    const std::unique_ptr<TCornersWriter> writer = options.Format->Make();
    std::optional<TPlaneProjector> projector;
    if (options.Crs) {
        // A program that ships PROJ's database beside itself (Windows) reads
        // that one and no other.
        if (const std::string folder = ProgramFolder(); !folder.empty())
            SetProjDataFolder(folder + "/proj");
        try {
            projector.emplace();
        } catch (const ECrsError& error) {
            WriteErrors(std::string(ProgramName) + ": " + error.Message() + "\n");
            return ExitFailed;
        }
        if (const std::string planeProblem = CheckPlaneSystem(options, *writer, *projector);
            !planeProblem.empty())
            return UsageError(planeProblem);
        writer->ShowPlane(options.DecimalSeparator);
    }
    TLineStep step;
    step.Settings = {options.DecimalSeparator, writer->DrawsOutlines(), options.Earth,
                     writer->WritesTexts()};
    step.ToleranceMetres = options.ToleranceMetres;
    if (projector) {
        step.Projector = &*projector;
        step.System = &*options.Crs;
        step.PlaneOutline = writer->DrawsPlaneOutline();
    }
    TLineReader reader(STDIN_FILENO);
    TInputLine line;
    TCornersResult result;
    std::string errors;
    std::size_t number = 0;
    bool allSucceeded = true;

    writer->Begin(output.Text());
    while (reader.Next(line)) {
        const TCornersInput input = SplitCornersLine(++number, line.Text, line.TooLong);
        RunLineStep(step, input, result);
        allSucceeded = allSucceeded && !result.Failed();
        writer->Write(input, result, output.Text());
        if (result.Failed()) {
            AppendLineError(input.Number, result.Error, errors);
            WriteErrors(errors);
            errors.clear();
        }
        if (!(options.Unbuffered ? output.Flush() : output.Pass())) {
            Complain("cannot write the output", output.Error());
            return ExitFailed;
        }
    }
    if (reader.Error() != 0) {
        Complain("cannot read the input", reader.Error());
        allSucceeded = false;
    }
    while (writer->End(output.Text())) {
        if (!output.Pass()) {
            Complain("cannot write the output", output.Error());
            return ExitFailed;
        }
    }
    if (const std::string problem = writer->Problem(); !problem.empty()) {
        WriteErrors(std::string(ProgramName) + ": " + problem + "\n");
        allSucceeded = false;
    }
    if (!output.Flush()) {
        Complain("cannot write the output", output.Error());
        return ExitFailed;
    }
    return allSucceeded ? ExitSuccess : ExitFailed;
}
