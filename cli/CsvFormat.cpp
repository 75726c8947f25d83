// A table with a header row: the input, the corner texts and numbers, the
// outline as WKT (the column GIS tools take for the geometry) and the error.

#include "ByteWords.h"
#include "CornersFormats.h"
#include "LonLatRing.h"
#include "PlaneLine.h"
#include "Utf8Text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>

namespace {

constexpr std::string_view HeaderRow =
    "line,lat,lon,h,v,name,LTLat,LTLon,LDLat,LDLon,RTLat,RTLon,RDLat,RDLon,"
    "lt_lat,lt_lon,ld_lat,ld_lon,rt_lat,rt_lon,rd_lat,rd_lon,WKT,error\r\n";
constexpr std::string_view RowEnd = "\r\n";
// With --crs, between the corner numbers and the WKT. Northing and easting,
// not x and y: GIS programs read a column called x as the easting, while
// Russian practice calls the northing X.
constexpr std::string_view PlaneColumns =
    "crs,zone,accuracy_m,lt_northing,lt_easting,ld_northing,ld_easting,rt_northing,rt_easting,"
    "rd_northing,rd_easting,center_northing,center_easting,";

// Readers of CSV stop a field at a NUL byte and drop the rest of the row, so
// control characters other than tab become "?", as in the KML documents.
constexpr char Printable(char c) {
    const bool control = static_cast<unsigned char>(c) < 0x20 && c != '\t';
    return control ? '?' : c;
}

// What a byte asks of its field: quotes around it (a quote is also
// doubled), a replacement; or, above 0x7F, a check that it is valid UTF-8.
constexpr unsigned char Quoted = 1, Replaced = 2, NotAscii = 4;

constexpr std::array<unsigned char, 256> MakeByteNeeds() {
    std::array<unsigned char, 256> needs{};
    for (std::size_t c = 0; c < needs.size(); ++c) {
        if (Printable(static_cast<char>(c)) != static_cast<char>(c))
            needs[c] = Replaced;
    }
    needs[static_cast<unsigned char>(',')] = Quoted;
    needs[static_cast<unsigned char>('"')] = Quoted;
    for (std::size_t c = 0x80; c < needs.size(); ++c)
        needs[c] = NotAscii;
    return needs;
}
constexpr std::array<unsigned char, 256> ByteNeeds = MakeByteNeeds();

// The most a field of n bytes takes: quotes round it, every byte doubled.
std::size_t FieldRoom(std::string_view text) {
    return 2 * text.size() + 2;
}

// A field with control bytes: each becomes "?", the field quoted where it
// holds a comma or quote.
char* WriteReplacedField(char* out, std::string_view text) {
    unsigned char needs = 0;
    for (const char c : text)
        needs |= ByteNeeds[static_cast<unsigned char>(c)];
    if (needs & Quoted)
        *out++ = '"';
    for (const char c : text) {
        if (c == '"')
            *out++ = '"';
        *out++ = Printable(c);
    }
    if (needs & Quoted)
        *out++ = '"';
    return out;
}

// A field with a comma or quote is quoted, its quotes doubled, into `out`
// with FieldRoom(text); returns the end. Every corner text holds a quote,
// the seconds' mark, after a dozen plain bytes: the field is copied eight
// bytes at a time after an opening quote, which is taken back if no comma
// or quote turns up. Whole words are stored before their plain length is
// known: the room of two bytes per byte leaves space for them.
char* WriteField(char* out, std::string_view text) {
    const auto special = [](std::uint64_t word) {
        return BytesBelow(word, ' ') | BytesEqual(word, '"');
    };
    if (char* const end = WriteQuoteEndedText(out, text, special, "\"\"\""))
        return end;
    char* const start = out;
    *out++ = '"';
    bool quoted = false;
    std::size_t i = 0;
    while (text.size() - i >= WordBytes) {
        const std::uint64_t word = LoadWord(text.data() + i);
        if (BytesBelow(word, ' ') != 0)
            return WriteReplacedField(start, text);
        const std::uint64_t quotes = BytesEqual(word, '"');
        quoted = quoted || (quotes | BytesEqual(word, ',')) != 0;
        StoreWord(out, word);
        if (quotes == 0) {
            out += WordBytes;
            i += WordBytes;
            continue;
        }
        const auto plain = static_cast<std::size_t>(FirstMarked(quotes));
        out += plain + 1;
        *out++ = '"';
        i += plain + 1;
    }
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (ByteNeeds[static_cast<unsigned char>(c)] & Replaced)
            return WriteReplacedField(start, text);
        quoted = quoted || c == '"' || c == ',';
        *out++ = c;
        *out = '"';
        out += c == '"' ? 1 : 0;
    }
    if (quoted) {
        *out++ = '"';
        return out;
    }
    std::memmove(start, start + 1, static_cast<std::size_t>(out - start - 1));
    return out - 1;
}

class TCsvWriter : public TCornersWriter {
public:
    bool DrawsOutlines() const override { return true; }
    bool TakesPlane() const override { return true; }

    void Begin(std::string& output) override {
        if (!m_plane) {
            output += HeaderRow;
            return;
        }
        const std::string_view beforeWkt = HeaderRow.substr(0, HeaderRow.find("WKT,"));
        output += beforeWkt;
        output += PlaneColumns;
        output += HeaderRow.substr(beforeWkt.size());
    }

    // A blank line has nothing to tabulate; the line column keeps the count.
    // The row is written in place into room made once for all of it.
    void Write(const TCornersInput& input, const TCornersResult& result,
               std::string& output) override {
        if (input.Blank())
            return;
        std::size_t room = LineNumberRoom + CornersRoom(result) + FieldRoom(result.Error) +
                           RowEnd.size() + 2 * WordBytes;
        for (std::size_t i = 0; i < InputFieldCount; ++i) {
            SetInputField(i, i < CornersInputFieldCount ? input.Fields[i] : input.Name);
            room += 1 + FieldRoom(m_inputs[i].Text);
        }
        if (!result.Failed())
            room += WktPolygonRoom(result.Outline);
        if (m_plane) {
            PlaneFields(result);
            room += m_planeFields.size();
        }

        const std::size_t start = output.size();
        output.resize(start + room);
        char* out = output.data() + start;
        out = std::to_chars(out, out + LineNumberRoom, input.Number).ptr;
        for (const TInputField& field : m_inputs) {
            *out++ = ',';
            // An empty name has no bytes, nor any place for them.
            out = field.Plain ? std::copy(field.Text.begin(), field.Text.end(), out)
                              : WriteField(out, field.Text);
        }
        out = WriteCorners(out, result);
        *out++ = ',';
        if (m_plane)
            out = std::copy(m_planeFields.begin(), m_planeFields.end(), out);
        // Its commas are inside the quotes: the polygon is one field.
        if (!result.Failed()) {
            *out++ = '"';
            out = WriteWktPolygon(out, result.Outline, m_numbers);
            *out++ = '"';
        }
        *out++ = ',';
        out = WriteField(out, result.Error);
        std::memcpy(out, RowEnd.data(), RowEnd.size());
        out += RowEnd.size();
        output.resize(static_cast<std::size_t>(out - output.data()));
    }

private:
    // lat, lon, h, v and the name.
    static constexpr std::size_t InputFieldCount = CornersInputFieldCount + 1;

    struct TInputField {
        std::string_view Text;
        bool Plain; // copied as it is
    };

    // Numbers and most names are plain ASCII, taken as they are; others are
    // made valid UTF-8 first.
    void SetInputField(std::size_t i, std::string_view field) {
        unsigned char needs = 0;
        for (const char c : field)
            needs |= ByteNeeds[static_cast<unsigned char>(c)];
        if (needs == 0) {
            m_inputs[i] = {field, true};
            return;
        }
        std::string& valid = m_validInputs[i];
        valid.clear();
        AppendValidUtf8(valid, field);
        m_inputs[i] = {valid, false};
    }

    static std::size_t CornersRoom(const TCornersResult& result) {
        std::size_t room = 2 * CornerFieldCount * (MaxShortestChars + 1);
        for (std::size_t i = 0; i < result.TextCount; ++i)
            room += FieldRoom(result.Texts[i]);
        return room;
    }

    // The eight texts, then the eight numbers.
    char* WriteCorners(char* out, const TCornersResult& result) {
        for (std::size_t i = 0; i < CornerFieldCount; ++i) {
            *out++ = ',';
            if (i < result.TextCount)
                out = WriteField(out, result.Texts[i]);
        }
        for (std::size_t i = 0; i < CornerFieldCount; ++i) {
            *out++ = ',';
            if (i < result.DegreeCount)
                out = m_numbers.Write(out, result.Degrees[i]);
        }
        return out;
    }

    // The plane columns, each followed by a comma: numbers with a point,
    // whatever --separator says, as every number of the table.
    void PlaneFields(const TCornersResult& result) {
        m_planeFields.clear();
        if (!result.Projected) {
            m_planeFields.append(std::count(PlaneColumns.begin(), PlaneColumns.end(), ','), ',');
            return;
        }
        const TSystemReport& system = result.Plane.System;
        const std::string_view crs = system.Code.empty() ? system.Definition : system.Code;
        m_planeFields.resize(FieldRoom(crs));
        m_planeFields.resize(
            static_cast<std::size_t>(WriteField(m_planeFields.data(), crs) - m_planeFields.data()));
        m_planeFields += ',';
        if (system.Zone != 0)
            m_planeFields += std::to_string(system.Zone);
        m_planeFields += ',';
        if (system.AccuracyMetres >= 0) {
            char text[32];
            m_planeFields.append(
                text, std::to_chars(text, text + sizeof text, system.AccuracyMetres).ptr);
        }
        AppendPlaneCorners(m_planeFields, result.Plane, ',', '.', true);
        m_planeFields += ',';
    }

    std::array<TInputField, InputFieldCount> m_inputs{};
    std::string m_planeFields;
    std::array<std::string, InputFieldCount> m_validInputs;
    TNumberTexts m_numbers;
};

} // namespace

std::unique_ptr<TCornersWriter> MakeCsvWriter() {
    return std::make_unique<TCsvWriter>();
}
