#pragma once
// The output formats by name: the one table that --format reads.

#include "CornersWriter.h"

#include <memory>
#include <span>
#include <string>
#include <string_view>

struct TCornersFormat {
    std::string_view Name;
    std::unique_ptr<TCornersWriter> (*Make)();
};

// Every format, the default (tsv) first.
std::span<const TCornersFormat> CornersFormats();

// The format called `name` ("tsv", "csv", ...); null for any other text.
const TCornersFormat* FindCornersFormat(std::string_view name);

// The names for a message: "tsv, csv, geojson, kml or wkt".
std::string CornersFormatChoice();

// Each format's writer, defined in its own file.
std::unique_ptr<TCornersWriter> MakeTsvWriter();
std::unique_ptr<TCornersWriter> MakeCsvWriter();
std::unique_ptr<TCornersWriter> MakeGeoJsonWriter();
std::unique_ptr<TCornersWriter> MakeKmlWriter();
std::unique_ptr<TCornersWriter> MakeWktWriter();
