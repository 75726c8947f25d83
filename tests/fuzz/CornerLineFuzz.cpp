// The corner tool's own input: bytes through the line reader, the line's
// computation and every writer, as the tool's main loop calls them. Each
// non-blank line gives its record or one "line N: " message; the outline
// formats agree on which lines fail and why; tsv and wkt keep one output
// line per input line; csv has its columns, GeoJSON parses as JSON, KML as
// XML; no message carries a control byte to the terminal.
#include "CornersFormats.h"
#include "CornersLine.h"
#include "FuzzSupport.h"
#include "FuzzTargets.h"
#include "LineStep.h"
#include "LineError.h"
#include "LineReader.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <vector>

namespace {

// A pipe takes this much without a reader; longer inputs say nothing more.
constexpr std::size_t MaxInputBytes = 60000;
constexpr double Tolerances[] = {1, 20};
constexpr std::size_t TsvTabs = 8;
constexpr std::size_t CsvColumns = 24;
// With --crs: the zone and the four corners' X and Y in tsv; the system,
// zone, accuracy and five points' X and Y in csv.
constexpr std::size_t PlaneTsvTabs = 9;
constexpr std::size_t PlaneCsvColumns = 13;
constexpr std::size_t CsvLineColumn = 0;

struct TLineOutcome {
    std::size_t Number;
    bool Blank;
    std::string Error; // empty on success
};

struct TFormatRun {
    std::string Output;
    std::string Errors; // what the tool writes on standard error
    std::vector<TLineOutcome> Lines;
};

void IgnoreXmlMessage(void*, const char*, ...) {}

void SetUpXml() {
    static const bool done = [] {
        xmlInitParser();
        xmlSetGenericErrorFunc(nullptr, IgnoreXmlMessage);
        return true;
    }();
    (void)done;
}

struct TReadLine {
    std::string Text;
    bool TooLong;
};

// The lines as the tool's reader gives them from standard input. Read once
// for all the writers: the reader's buffer is large, and the writers do not
// change what it reads.
std::vector<TReadLine> ReadLines(const std::string& bytes) {
    int ends[2];
    if (pipe(ends) != 0)
        FailProperty("no pipe", "");
    if (!bytes.empty() &&
        write(ends[1], bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
        FailProperty("the pipe took less than the input", "");
    close(ends[1]);
    std::vector<TReadLine> lines;
    TLineReader reader(ends[0]);
    TInputLine line;
    while (reader.Next(line))
        lines.push_back({std::string(line.Text), line.TooLong});
    close(ends[0]);
    if (reader.Error() != 0)
        FailProperty("the reader failed", "");
    return lines;
}

// The tool's main loop with one writer, its output kept whole.
// The plane system of --crs, made once for the whole run as the tool makes it.
TPlaneProjector& Projector() {
    static TPlaneProjector projector;
    return projector;
}

const TSystemName& PlaneSystem() {
    static const TSystemName system = ParseSystemName("sk42");
    return system;
}

TFormatRun RunFormat(const TCornersFormat& format, const std::vector<TReadLine>& lines,
                     char separator, TEarthModel earth, double tolerance, bool plane) {
    TFormatRun run;
    const std::unique_ptr<TCornersWriter> writer = format.Make();
    if (plane)
        writer->ShowPlane(separator);
    TLineStep step;
    step.Settings = {separator, writer->DrawsOutlines(), earth, writer->WritesTexts()};
    step.ToleranceMetres = tolerance;
    if (plane) {
        step.Projector = &Projector();
        step.System = &PlaneSystem();
        step.PlaneOutline = writer->DrawsPlaneOutline();
    }
    TCornersResult result;
    std::size_t number = 0;
    writer->Begin(run.Output);
    if (const auto failure = Attempt([&] {
            for (const TReadLine& line : lines) {
                const TCornersInput input = SplitCornersLine(++number, line.Text, line.TooLong);
                RunLineStep(step, input, result);
                writer->Write(input, result, run.Output);
                if (result.Failed())
                    AppendLineError(input.Number, result.Error, run.Errors);
                run.Lines.push_back({input.Number, input.Blank(), result.Error});
            }
            while (writer->End(run.Output)) {
            }
        }))
        FailProperty("the line's computation threw", failure->Message);
    if (const std::string problem = writer->Problem(); !problem.empty())
        FailProperty("the writer has a problem", problem);
    return run;
}

std::string NumberText(std::size_t n) {
    char text[24];
    const auto [end, error] = std::to_chars(text, text + sizeof text, n);
    return std::string(text, end);
}

bool HasControl(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7F;
    });
}

std::vector<std::string_view> Lines(std::string_view text, std::string_view end) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t at = text.find(end);
        if (at == std::string_view::npos)
            FailProperty("the output does not end its last line", std::string(text));
        lines.push_back(text.substr(0, at));
        text.remove_prefix(at + end.size());
    }
    return lines;
}

// One "line N: message" per failed line, in order, each a line of its own
// with no control byte in it.
void CheckErrors(const TFormatRun& run) {
    std::string expected;
    for (const TLineOutcome& line : run.Lines) {
        if (line.Error.empty())
            continue;
        if (HasControl(line.Error))
            FailProperty("a message carries a control byte", Printable(line.Error));
        expected += "line " + NumberText(line.Number) + ": " + line.Error + "\n";
    }
    if (run.Errors != expected)
        FailProperty("standard error is not one line per failed line", Printable(run.Errors));
}

void CheckTsv(const TFormatRun& run, bool plane) {
    const std::size_t tabs = TsvTabs + (plane ? PlaneTsvTabs : 0);
    const std::vector<std::string_view> rows = Lines(run.Output, "\n");
    if (rows.size() != run.Lines.size())
        FailProperty("tsv: not one output line per input line", Printable(run.Output));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const TLineOutcome& line = run.Lines[i];
        if (line.Blank) {
            if (!rows[i].empty())
                FailProperty("tsv: a blank line gives text", Printable(rows[i]));
            continue;
        }
        if (static_cast<std::size_t>(std::count(rows[i].begin(), rows[i].end(), '\t')) != tabs)
            FailProperty("tsv: not its fields", Printable(rows[i]));
        if (rows[i].substr(rows[i].rfind('\t') + 1) != line.Error)
            FailProperty("tsv: the error column is not the message", Printable(rows[i]));
    }
}

void CheckWkt(const TFormatRun& run) {
    const std::vector<std::string_view> rows = Lines(run.Output, "\n");
    if (rows.size() != run.Lines.size())
        FailProperty("wkt: not one output line per input line", Printable(run.Output));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const bool drawn = !run.Lines[i].Blank && run.Lines[i].Error.empty();
        const std::string_view row = rows[i];
        const bool polygon =
            row.rfind("POLYGON ((", 0) == 0 || row.rfind("MULTIPOLYGON (((", 0) == 0;
        if (drawn != polygon || (polygon && row.substr(row.size() - 2) != "))"))
            FailProperty("wkt: not a polygon for a drawn line, or not empty", Printable(row));
    }
}

// RFC 4180 fields of one row; a row never holds a line end, since none
// reaches a field.
std::vector<std::string> CsvFields(std::string_view row) {
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (std::size_t i = 0; i < row.size(); ++i) {
        const char c = row[i];
        if (quoted && c == '"' && i + 1 < row.size() && row[i + 1] == '"') {
            fields.back() += '"';
            ++i;
        } else if (c == '"') {
            quoted = !quoted;
        } else if (c == ',' && !quoted) {
            fields.emplace_back();
        } else {
            fields.back() += c;
        }
    }
    if (quoted)
        FailProperty("csv: a quote left open", Printable(row));
    return fields;
}

void CheckCsv(const TFormatRun& run, bool plane) {
    const std::size_t columns = CsvColumns + (plane ? PlaneCsvColumns : 0);
    const std::vector<std::string_view> rows = Lines(run.Output, "\r\n");
    std::vector<const TLineOutcome*> written;
    for (const TLineOutcome& line : run.Lines)
        if (!line.Blank)
            written.push_back(&line);
    if (rows.size() != written.size() + 1)
        FailProperty("csv: not a header and a row per non-blank line", Printable(run.Output));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::vector<std::string> fields = CsvFields(rows[i]);
        if (fields.size() != columns)
            FailProperty("csv: a row without its columns", Printable(rows[i]));
        if (i == 0)
            continue;
        if (fields[CsvLineColumn] != NumberText(written[i - 1]->Number) ||
            fields.back() != written[i - 1]->Error)
            FailProperty("csv: another line number or error", Printable(rows[i]));
    }
}

void CheckGeoJson(const TFormatRun& run) {
    nlohmann::json document;
    try {
        document = nlohmann::json::parse(run.Output);
    } catch (const nlohmann::json::exception& e) {
        FailProperty("geojson: not JSON", e.what());
    }
    const nlohmann::json& features = document["features"];
    std::size_t feature = 0;
    for (const TLineOutcome& line : run.Lines) {
        if (line.Blank)
            continue;
        if (feature >= features.size())
            FailProperty("geojson: a line without its feature", NumberText(line.Number));
        const nlohmann::json& item = features[feature++];
        const bool failed = !line.Error.empty();
        if (failed != item["geometry"].is_null())
            FailProperty("geojson: a geometry for a failed line, or none", item.dump());
        if (failed && item["properties"]["error"] != line.Error)
            FailProperty("geojson: another error", item.dump());
    }
    if (feature != features.size())
        FailProperty("geojson: more features than lines", run.Output);
}

std::size_t CountElements(xmlNode* node, const char* name) {
    std::size_t count = 0;
    for (xmlNode* child = node; child; child = child->next) {
        if (child->type != XML_ELEMENT_NODE)
            continue;
        if (xmlStrcmp(child->name, reinterpret_cast<const xmlChar*>(name)) == 0)
            ++count;
        count += CountElements(child->children, name);
    }
    return count;
}

// Each drawn line gives an outline and a center placemark.
void CheckKml(const TFormatRun& run) {
    SetUpXml();
    xmlDoc* document =
        xmlReadMemory(run.Output.data(), static_cast<int>(run.Output.size()), "areas.kml", nullptr,
                      XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (!document)
        FailProperty("kml: not well-formed XML", Printable(run.Output));
    const std::size_t placemarks = CountElements(xmlDocGetRootElement(document), "Placemark");
    xmlFreeDoc(document);
    const std::size_t drawn = static_cast<std::size_t>(
        std::count_if(run.Lines.begin(), run.Lines.end(),
                      [](const TLineOutcome& line) { return !line.Blank && line.Error.empty(); }));
    if (placemarks != 2 * drawn)
        FailProperty("kml: not two placemarks per drawn line", Printable(run.Output));
}

// The outline formats read a line alike: the same lines fail, with the same message.
void CheckSameReading(const TFormatRun& first, const TFormatRun& other, std::string_view name) {
    if (first.Errors != other.Errors)
        FailProperty("an outline format reads a line otherwise",
                     std::string(name) + ": " + Printable(other.Errors));
}

} // namespace

int FuzzCornerLine(const std::uint8_t* data, std::size_t size) {
    TFuzzInput input(data, size);
    const std::uint8_t options = input.TakeByte();
    const char separator = (options & 1) != 0 ? ',' : '.';
    // --crs computes on WGS 84, as the tool does.
    const bool plane = (options & 8) != 0;
    const TEarthModel earth =
        (options & 2) != 0 || plane ? TEarthModel::Wgs84 : TEarthModel::Sphere;
    const double tolerance = Tolerances[(options >> 2) & 1];
    std::string bytes = input.TakeRest();
    bytes.resize(std::min(bytes.size(), MaxInputBytes));

    const std::vector<TReadLine> lines = ReadLines(bytes);
    const TFormatRun* outlineRun = nullptr;
    std::vector<TFormatRun> runs;
    runs.reserve(CornersFormats().size());
    for (const TCornersFormat& format : CornersFormats()) {
        if (plane && !format.Make()->TakesPlane())
            continue;
        const TFormatRun& run =
            runs.emplace_back(RunFormat(format, lines, separator, earth, tolerance, plane));
        CheckErrors(run);
        if (format.Name == "tsv")
            CheckTsv(run, plane);
        else if (format.Name == "wkt")
            CheckWkt(run);
        else if (format.Name == "csv")
            CheckCsv(run, plane);
        else if (format.Name == "geojson")
            CheckGeoJson(run);
        else if (format.Name == "kml")
            CheckKml(run);
        if (format.Name != "tsv") {
            if (outlineRun)
                CheckSameReading(*outlineRun, run, format.Name);
            else
                outlineRun = &run;
        }
    }
    return 0;
}
