/*
 * Looks up a format by its name, then makes the writer for it. The steps are separate, so an
 * unknown name ends as an empty optional before any writer exists. Error lines are appended to a
 * text the caller owns.
 */
#include "CornersFormat.h"

#include <array>
#include <charconv>
#include <utility>

namespace {

class TTsvWriter : public TCornersWriter {
public:
    bool NeedsDegrees() const override { return false; }
    // Leaves the errors text untouched, so a failed line shows only through what AppendTsvLine
    // appends.
    void Write(const TCornersInput& input, const TCornersResult& result, std::string& output,
               std::string&) override {
        AppendTsvLine(input, result, output);
    }
};

constexpr std::array<std::pair<std::string_view, TOutputFormat>, 5> FormatNames = {{
    {"tsv", TOutputFormat::Tsv},
    {"csv", TOutputFormat::Csv},
    {"geojson", TOutputFormat::GeoJson},
    {"kml", TOutputFormat::Kml},
    {"wkt", TOutputFormat::Wkt},
}};

} // namespace

std::optional<TOutputFormat> OutputFormatNamed(std::string_view name) {
    for (const auto& [formatName, format] : FormatNames) {
        if (formatName == name)
            return format;
    }
    return std::nullopt;
}

std::unique_ptr<TCornersWriter> MakeCornersWriter(TOutputFormat format) {
    switch (format) {
    case TOutputFormat::Csv:
        return MakeCsvWriter();
    case TOutputFormat::GeoJson:
        return MakeGeoJsonWriter();
    case TOutputFormat::Kml:
        return MakeKmlWriter();
    case TOutputFormat::Wkt:
        return MakeWktWriter();
    // Leaves the switch instead of returning, so the final return also covers a value outside the
    // enumerators and the result is never null.
    case TOutputFormat::Tsv:
        break;
    }
    return std::make_unique<TTsvWriter>();
}

void AppendLineError(const TCornersInput& input, const TCornersResult& result,
                     std::string& errors) {
    // The largest 64-bit number has 20 digits, so the conversion cannot run out of room.
    char number[24];
    const auto [end, error] = std::to_chars(number, number + sizeof number, input.Number);
    errors += "line ";
    errors.append(number, end);
    errors += ": ";
    errors += result.Error;
    errors += '\n';
}
