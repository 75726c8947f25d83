/*
 * Turns a rejected corner line or center text into an ECornersInput whose message shows what
 * failed. Each function returns the exception rather than throwing it, so the throw is left to the
 * caller. Messages about text quote the field as given, while range messages print the parsed
 * number through Shortest. The fixed wording sits in the constants, and each function joins it
 * around its arguments without checking them.
 */
#include "InputError.h"

#include <charconv>

namespace {

// Starts without the closing quote, unlike the tails that follow the field directly, because the
// letter comes between them.
constexpr std::string_view HemisphereTail = " is not a hemisphere of the ";
constexpr std::string_view AfterLastMarkTail = "': text after the last mark";
constexpr std::string_view TwoHemispheresTail = "': two hemisphere letters";
constexpr std::string_view MixedSignsTail = "': the parts have different signs";
constexpr std::string_view SignAndHemisphereMiddle = "': both a minus and ";
// The two escaped bytes are the degree sign in UTF-8.
constexpr std::string_view MarksOutOfOrderTail = "': the marks must come in the order \xC2\xB0"
                                                 " ' \"";
constexpr std::string_view TooLargeTail = "' is too large a number";
constexpr std::string_view LongitudeHead = "longitude ";
constexpr std::string_view LongitudeTail = " is outside -180..180";
constexpr std::string_view LatitudeHead = "latitude ";
constexpr std::string_view LatitudeTail = " is outside -90..90";
constexpr std::string_view ExtentMiddle =
    " m: an extent must be more than 0 m and at most half a great circle, ";

std::string Shortest(double value) {
    // The longest shortest-form double, such as -1.7976931348623157e+308, takes 24 characters, so
    // the call cannot run out of room and the error is left unread. No terminating zero is
    // written, hence the string is built up to `end`.
    char text[32];
    const auto [end, error] = std::to_chars(text, text + sizeof text, value);
    return std::string(text, end);
}

// Opens the quote but does not close it: the text the caller appends must begin with the closing
// one, or the message is left unbalanced.
std::string Quoted(std::string_view field) {
    return "'" + std::string(field);
}

} // namespace

ECornersInput WrongHemisphere(std::string_view field, char letter, std::string_view axis) {
    return ECornersInput(Quoted(field) + "': " + std::string(1, letter) +
                         std::string(HemisphereTail) + std::string(axis));
}

ECornersInput TextAfterLastMark(std::string_view field) {
    return ECornersInput(Quoted(field) + std::string(AfterLastMarkTail));
}

ECornersInput TwoHemispheres(std::string_view field) {
    return ECornersInput(Quoted(field) + std::string(TwoHemispheresTail));
}

ECornersInput MixedSigns(std::string_view field) {
    return ECornersInput(Quoted(field) + std::string(MixedSignsTail));
}

ECornersInput SignAndHemisphere(std::string_view field, char letter) {
    return ECornersInput(Quoted(field) + std::string(SignAndHemisphereMiddle) +
                         std::string(1, letter));
}

ECornersInput MarksOutOfOrder(std::string_view field) {
    return ECornersInput(Quoted(field) + std::string(MarksOutOfOrderTail));
}

ECornersInput PartOutOfRange(std::string_view field, std::string_view part, std::string_view limit,
                             std::string_view partText) {
    // `limit` must read on after "must be": "less than 60" with part "minutes" and partText "200"
    // gives "the minutes must be less than 60, not 200".
    return ECornersInput(Quoted(field) + "': the " + std::string(part) + " must be " +
                         std::string(limit) + ", not " + std::string(partText));
}

// Quotes the text instead of a value, since no finite double could show what was typed.
ECornersInput NumberTooLarge(std::string_view name, std::string_view field) {
    return ECornersInput(std::string(name) + " " + Quoted(field) + std::string(TooLargeTail));
}

ECornersInput LongitudeOutOfRange(double longitude) {
    return ECornersInput(std::string(LongitudeHead) + Shortest(longitude) +
                         std::string(LongitudeTail));
}

ECornersInput LatitudeOutOfRange(double latitude) {
    return ECornersInput(std::string(LatitudeHead) + Shortest(latitude) +
                         std::string(LatitudeTail));
}

ECornersInput ExtentOutOfRange(std::string_view name, double metres, double maxMetres) {
    return ECornersInput(std::string(name) + " " + Shortest(metres) + std::string(ExtentMiddle) +
                         Shortest(maxMetres) + " m");
}
