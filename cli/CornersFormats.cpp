/*
 * Keeps one constant table of names and factory functions; lookup, listing and message all read
 * it, so they cannot disagree. Its static storage keeps returned spans and pointers valid.
 */
#include "CornersFormats.h"

#include <array>

namespace {

constexpr std::array<TCornersFormat, 5> Formats = {{
    {"tsv", MakeTsvWriter},
    {"csv", MakeCsvWriter},
    {"geojson", MakeGeoJsonWriter},
    {"kml", MakeKmlWriter},
    {"wkt", MakeWktWriter},
}};

} // namespace

std::span<const TCornersFormat> CornersFormats() {
    return Formats;
}

const TCornersFormat* FindCornersFormat(std::string_view name) {
    for (const TCornersFormat& format : Formats) {
        if (format.Name == name)
            return &format;
    }
    return nullptr;
}

std::string CornersFormatChoice() {
    std::string choice;
    for (std::size_t i = 0; i < Formats.size(); ++i) {
        // Of five names, i = 1 to 3 follow a comma and i = 4 follows "or".
        if (i > 0)
            choice += i + 1 == Formats.size() ? " or " : ", ";
        choice += Formats[i].Name;
    }
    return choice;
}
