// A table with a header row: the input, the corner texts and numbers, the
// outline as WKT (the column GIS tools take for the geometry) and the error.

#include "CornersFormats.h"
#include "LonLatRing.h"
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

// Readers of CSV stop a field at a NUL byte and drop the rest of the row, so
// control characters other than tab become "?", as in the KML documents.
constexpr char Printable(char c) {
    const bool control = static_cast<unsigned char>(c) < 0x20 && c != '\t';
    return control ? '?' : c;
}

// What a byte asks of its field: quotes around it, a second quote, a
// replacement; or, above 0x7F, a check that it is valid UTF-8.
constexpr unsigned char Quoted = 1, Doubled = 2, Replaced = 4, NotAscii = 8;

constexpr std::array<unsigned char, 256> MakeByteNeeds() {
    std::array<unsigned char, 256> needs{};
    for (std::size_t c = 0; c < needs.size(); ++c) {
        if (Printable(static_cast<char>(c)) != static_cast<char>(c))
            needs[c] = Replaced;
    }
    needs[static_cast<unsigned char>(',')] = Quoted;
    needs[static_cast<unsigned char>('"')] = Quoted | Doubled;
    for (std::size_t c = 0x80; c < needs.size(); ++c)
        needs[c] = NotAscii;
    return needs;
}
constexpr std::array<unsigned char, 256> ByteNeeds = MakeByteNeeds();

// The most a field of n bytes takes: quotes round it, every byte doubled.
std::size_t FieldRoom(std::string_view text) {
    return 2 * text.size() + 2;
}

// A field with a comma or quote is quoted, its quotes doubled, into `out`
// with FieldRoom(text); returns the end. Every corner text holds a quote,
// the seconds' mark: a field without control bytes is copied in runs
// between its quotes.
char* WriteField(char* out, std::string_view text) {
    unsigned char needs = 0;
    for (const char c : text)
        needs |= ByteNeeds[static_cast<unsigned char>(c)];
    if (needs & Quoted)
        *out++ = '"';
    if (needs & Replaced) {
        for (const char c : text) {
            if (c == '"')
                *out++ = '"';
            *out++ = Printable(c);
        }
    } else {
        std::string_view rest = text;
        for (std::size_t quote; (quote = rest.find('"')) != std::string_view::npos;) {
            std::memcpy(out, rest.data(), quote + 1);
            out += quote + 1;
            *out++ = '"';
            rest.remove_prefix(quote + 1);
        }
        // Not memcpy: an empty view may have no data at all.
        out = std::copy(rest.begin(), rest.end(), out);
    }
    if (needs & Quoted)
        *out++ = '"';
    return out;
}

void AppendField(std::string& output, std::string_view text) {
    const std::size_t start = output.size();
    output.resize(start + FieldRoom(text));
    char* const end = WriteField(output.data() + start, text);
    output.resize(static_cast<std::size_t>(end - output.data()));
}

class TCsvWriter : public TCornersWriter {
public:
    bool DrawsOutlines() const override { return true; }

    void Begin(std::string& output) override { output += HeaderRow; }

    // A blank line has nothing to tabulate; the line column keeps the count.
    void Write(const TCornersInput& input, const TCornersResult& result,
               std::string& output) override {
        if (input.Blank())
            return;
        char number[24];
        const auto [end, error] = std::to_chars(number, number + sizeof number, input.Number);
        output.append(number, end);
        for (std::size_t i = 0; i < CornersInputFieldCount; ++i)
            AppendInputField(output, input.Fields[i]);
        AppendInputField(output, input.Name);
        AppendCorners(output, result);
        output += ',';
        // Its commas are inside the quotes: the polygon is one field.
        if (!result.Failed()) {
            output += '"';
            AppendWktPolygon(output, result.Outline, m_numbers);
            output += '"';
        }
        output += ',';
        AppendField(output, result.Error);
        output += RowEnd;
    }

private:
    // The eight texts, then the eight numbers, written in place into room
    // made once for all sixteen.
    void AppendCorners(std::string& output, const TCornersResult& result) {
        std::size_t room = 2 * CornerFieldCount * (MaxShortestChars + 1);
        for (std::size_t i = 0; i < result.TextCount; ++i)
            room += FieldRoom(result.Texts[i]);
        const std::size_t start = output.size();
        output.resize(start + room);
        char* out = output.data() + start;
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
        output.resize(static_cast<std::size_t>(out - output.data()));
    }

    void AppendInputField(std::string& output, std::string_view field) {
        output += ',';
        // Numbers and most names are plain ASCII, taken as they are.
        unsigned char needs = 0;
        for (const char c : field)
            needs |= ByteNeeds[static_cast<unsigned char>(c)];
        if (needs == 0) {
            output += field;
            return;
        }
        m_field.clear();
        AppendValidUtf8(m_field, field);
        AppendField(output, m_field);
    }

    std::string m_field;
    TNumberTexts m_numbers;
};

} // namespace

std::unique_ptr<TCornersWriter> MakeCsvWriter() {
    return std::make_unique<TCsvWriter>();
}
