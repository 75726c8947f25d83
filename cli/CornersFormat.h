#pragma once
// The output formats of the corner tool. Each writes one line's worth at a
// time and keeps nothing from earlier lines, so output streams at flat memory.

#include "CornersLine.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

enum class TOutputFormat { Tsv, Csv, GeoJson, Kml, Wkt };

// "tsv", "csv", "geojson", "kml", "wkt"; nothing for any other text.
std::optional<TOutputFormat> OutputFormatNamed(std::string_view name);

class TCornersWriter {
public:
    virtual ~TCornersWriter() = default;

    // Whether Write needs the corner degrees and the center, not only the texts.
    virtual bool NeedsDegrees() const = 0;
    virtual void Begin(std::string& output) { (void)output; }
    // Appends the line's output; a format with no room for an error puts the
    // line's failure in `errors` as one line of its own.
    virtual void Write(const TCornersInput& input, const TCornersResult& result,
                       std::string& output, std::string& errors) = 0;
    virtual void End(std::string& output) { (void)output; }
};

std::unique_ptr<TCornersWriter> MakeCsvWriter();
std::unique_ptr<TCornersWriter> MakeGeoJsonWriter();
std::unique_ptr<TCornersWriter> MakeKmlWriter();
std::unique_ptr<TCornersWriter> MakeWktWriter();
std::unique_ptr<TCornersWriter> MakeCornersWriter(TOutputFormat format);

// "line 12: " followed by the line's error and "\n", for standard error.
void AppendLineError(const TCornersInput& input, const TCornersResult& result, std::string& errors);
