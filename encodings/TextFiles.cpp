/*
 * Converts between text and encoded file contents, including the byte order mark. Loading reads
 * the whole file, lets detection settle the encoding and mark length, and decodes what follows the
 * mark. Saving puts mark and encoded body into one buffer and hands it to WriteStringToFile, even
 * when appending.
 */
#include "Encodings.h"

#include <algorithm>
#include <climits>

namespace {

constexpr std::string_view LineBreak = "\r\n";

// Throws on sizes above INT_MAX, which would not fit the int lengths used for decoding.
int Length32(std::size_t size) {
    if (size > static_cast<std::size_t>(INT_MAX))
        throw EEncodingError(EEncodingError::InvalidSourceArray);
    return static_cast<int>(size);
}

} // namespace

TBytes CopyStringToBytes(std::string_view text) {
    return TBytes(text.begin(), text.end());
}

std::string CopyBytesToString(const TBytes& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// The size test keeps the comparison inside the buffer; an empty mark matches everything.
bool StartsWithBytes(const TBytes& buffer, const TBytes& mark) {
    return buffer.size() >= mark.size() && std::equal(mark.begin(), mark.end(), buffer.begin());
}

TEncoding* DetectFileEncoding(const std::string& fileName) {
    const TBytes head = CopyStringToBytes(ReadFileStart(fileName, DetectionLimit));
    TEncoding* encoding = nullptr;
    TEncoding::DetectEncoding(head, encoding);
    return encoding;
}

std::string EncodeText(std::string_view text, TEncoding* encoding) {
    if (encoding == nullptr)
        encoding = TEncoding::SystemEncoding();
    const TBytes mark = encoding->ByteOrderMark();
    const TBytes body = encoding->EncodeString(text);
    std::string raw;
    raw.reserve(mark.size() + body.size());
    raw.append(mark.begin(), mark.end());
    raw.append(body.begin(), body.end());
    return raw;
}

std::string DecodeText(std::string_view raw, TEncoding* encoding) {
    TBytes bytes = CopyStringToBytes(raw);
    // Must precede the use of encoding, which may arrive null and be chosen here. A 3-byte mark in
    // 10 bytes leaves 7 to decode.
    const int markLength = TEncoding::DetectEncoding(bytes, encoding);
    return encoding->DecodeString(bytes, markLength, Length32(bytes.size()) - markLength);
}

std::string LoadTextFile(const std::string& fileName, TEncoding* encoding) {
    return DecodeText(ReadFileToString(fileName), encoding);
}

void SaveTextFile(const std::string& fileName, std::string_view text, TEncoding* encoding,
                  bool append) {
    std::string whole;
    // The old text is decoded, joined with the new and encoded again in the encoding detected from
    // the file, overriding the caller's.
    if (append && FileIsPresent(fileName)) {
        whole = LoadTextFile(fileName, nullptr);
        whole.append(text);
        // The view now points into whole, which must stay unchanged until the text is encoded.
        text = whole;
        encoding = DetectFileEncoding(fileName);
    }
    WriteStringToFile(fileName, EncodeText(text, encoding), false);
}

void SaveStringsToFile(const std::vector<std::string>& lines, const std::string& fileName,
                       TEncoding* encoding) {
    // With no file to copy from, null passes on and EncodeText picks the system encoding.
    if (encoding == nullptr && FileIsPresent(fileName))
        encoding = DetectFileEncoding(fileName);
    std::string text;
    // The last line gets a break too: "a", "b" becomes "a\r\nb\r\n".
    for (const std::string& line : lines) {
        text.append(line);
        text.append(LineBreak);
    }
    SaveTextFile(fileName, text, encoding, false);
}
