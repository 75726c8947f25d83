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
// "latitude 91 is outside -90..90"
ECornersInput LatitudeOutOfRange(double latitude);
// "H 0 m: an extent must be more than 0 m and at most half a great circle,
// 20015086.79602057 m"
ECornersInput ExtentOutOfRange(std::string_view name, double metres, double maxMetres);
