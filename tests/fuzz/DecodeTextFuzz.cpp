// Any bytes through the encoding detection and DecodeText, with any of the
// shared encodings or none; and texts through EncodeText and back.
#include "Encodings.h"
#include "FuzzSupport.h"
#include "FuzzTargets.h"

#include <array>

namespace {

// Puts one byte string through three stages. Its first byte picks an encoding, or null to leave
// the choice to detection, and the rest is the text. CheckDetection holds the reported mark length
// and encoding against the marks themselves. DecodeText may then fail only with a known encoding
// message, which ends the run. Otherwise the same bytes, taken as 8-bit text, go through each UTF
// encoding and back.
TEncoding* Choose(std::uint8_t choice) {
    switch (choice % 5) {
    case 1:
        return TEncoding::SystemEncoding();
    case 2:
        return TEncoding::Utf8Encoding();
    case 3:
        return TEncoding::Utf16LeEncoding();
    case 4:
        return TEncoding::Utf16BeEncoding();
    default:
        return nullptr;
    }
}

// Fixed messages must match exactly. The patterns are matched by the text on either side of their
// number.
bool IsEncodingMessage(const std::string& message) {
    for (const std::string_view fixed :
         {EEncodingError::InvalidSourceArray, EEncodingError::InvalidDestinationArray,
          EEncodingError::InvalidCodePage}) {
        if (message == fixed)
            return true;
    }
    for (const std::string_view pattern :
         {EEncodingError::CharIndexOutOfBounds, EEncodingError::StartIndexOutOfBounds,
          EEncodingError::InvalidCount, EEncodingError::InvalidDestinationIndex}) {
        // Each pattern needs a "%d", as the tail is cut two characters after the place where it is
        // found.
        const auto hole = pattern.find("%d");
        const std::string_view head = pattern.substr(0, hole);
        const std::string_view tail = pattern.substr(hole + 2);
        // The strict comparison demands at least one character in place of the number and keeps
        // head and tail from overlapping. What stands there is not checked to be digits.
        if (message.size() > head.size() + tail.size() && message.starts_with(head) &&
            message.ends_with(tail))
            return true;
    }
    return false;
}

void CheckDetection(const TBytes& bytes, TEncoding* given) {
    TEncoding* encoding = given;
    // No mark has this length, so a call that leaves it unset fails the comparison below.
    int markLength = -1;
    if (const auto failure =
            Attempt([&] { markLength = TEncoding::DetectEncoding(bytes, encoding); }))
        FailProperty("DetectEncoding failed", failure->Message);
    // The encoding goes in and out of the call: null has to be filled, while a given one has to
    // stay.
    if (!encoding || (given && encoding != given))
        FailProperty("DetectEncoding chose no encoding, or replaced the given one", "");
    const TBytes mark = encoding->ByteOrderMark();
    // Only the mark of the resulting encoding counts. With UTF-8 given, a buffer that starts with
    // a UTF-16 mark must report 0.
    const int expected = StartsWithBytes(bytes, mark) ? static_cast<int>(mark.size()) : 0;
    if (markLength != expected)
        FailProperty("DetectEncoding gave another mark length", "");
    if (!given) {
        // The first candidate whose mark starts the buffer wins.
        for (TEncoding* candidate : {TEncoding::Utf16LeEncoding(), TEncoding::Utf16BeEncoding(),
                                     TEncoding::Utf8Encoding()}) {
            if (StartsWithBytes(bytes, candidate->ByteOrderMark())) {
                if (encoding != candidate)
                    FailProperty("DetectEncoding skipped a candidate whose mark starts the buffer",
                                 "");
                return;
            }
        }
        if (encoding != TEncoding::SystemEncoding())
            FailProperty("DetectEncoding did not fall back to the system encoding", "");
    }
}

} // namespace

int FuzzDecodeText(const std::uint8_t* data, std::size_t size) {
    TFuzzInput input(data, size);
    TEncoding* given = Choose(input.TakeByte());
    const std::string raw = input.TakeRest();

    CheckDetection(CopyStringToBytes(raw), given);

    std::string text;
    if (const auto failure = Attempt([&] { text = DecodeText(raw, given); })) {
        if (!IsEncodingMessage(failure->Message))
            FailProperty("DecodeText failed with a message of no encoding error", failure->Message);
        return 0;
    }
    // Detection runs again to learn which encoding applies when none was given, and how many mark
    // bytes to leave out of the comparison.
    TEncoding* detected = given;
    const int markLength = TEncoding::DetectEncoding(CopyStringToBytes(raw), detected);
    if (detected == TEncoding::SystemEncoding() &&
        text != raw.substr(static_cast<std::size_t>(markLength)))
        FailProperty("the system encoding changed bytes", raw);

    // Every 8-bit text survives a UTF encoding and detection on the way back.
    for (TEncoding* encoding :
         {TEncoding::Utf8Encoding(), TEncoding::Utf16LeEncoding(), TEncoding::Utf16BeEncoding()}) {
        std::string encoded;
        std::string decoded;
        // Decoding gets null, so the encoding must be found from the encoded bytes alone. Both
        // steps share one attempt, and a failure in either is reported.
        if (const auto failure = Attempt([&] {
                encoded = EncodeText(raw, encoding);
                decoded = DecodeText(encoded, nullptr);
            }))
            FailProperty("a text does not pass through a UTF encoding", failure->Message);
        if (decoded != raw)
            FailProperty("a text comes back otherwise from a UTF encoding", decoded);
    }
    return 0;
}
