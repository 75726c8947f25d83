#pragma once
// A corner line that reads as numbers but does not say a rectangle the tool
// can draw, or a center text whose meaning is not plain. The message quotes
// the text or names the value that failed.

#include "Errors.h"

#include <string>
#include <string_view>

class ECornersInput : public EAppError {
public:
    using EAppError::EAppError;
};

// "'E33\xC2\xB0" "52'7.68\"': E is not a hemisphere of the latitude"
ECornersInput WrongHemisphere(std::string_view field, char letter, std::string_view axis);
// "'55\xC2\xB0" "45'20.5\"xyz': text after the last mark"
ECornersInput TextAfterLastMark(std::string_view field);
// "'S33\xC2\xB0" "52'7.68\"N': two hemisphere letters"
ECornersInput TwoHemispheres(std::string_view field);
// "'-33\xC2\xB0" "52'-7.68\"': the parts have different signs"
ECornersInput MixedSigns(std::string_view field);
// "'S-33\xC2\xB0" "52'7.68\"': both a minus and S"
ECornersInput SignAndHemisphere(std::string_view field, char letter);
// "'45'30\"': the marks must come in the order \xC2\xB0" " ' \"" for a text with
// fewer than three parts
ECornersInput MarksOutOfOrder(std::string_view field);
// "'55\xC2\xB0" "200'0\"': the minutes must be less than 60, not 200"
ECornersInput PartOutOfRange(std::string_view field, std::string_view part, std::string_view limit,
                             std::string_view partText);
// "H '1e400' is too large a number", for a field beyond the range of doubles
ECornersInput NumberTooLarge(std::string_view name, std::string_view field);
// "latitude 91 is outside -90..90"
ECornersInput LatitudeOutOfRange(double latitude);
// "longitude 400 is outside -180..180"
ECornersInput LongitudeOutOfRange(double longitude);
// "H 0 m: an extent must be more than 0 m and at most half a great circle,
// 20015086.79602057 m"
ECornersInput ExtentOutOfRange(std::string_view name, double metres, double maxMetres);
