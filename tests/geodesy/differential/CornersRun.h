#pragma once
// One run of a corner computation as the window sees it: the writes in
// order, and the failure that ended it, if any.

#include "Corners.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

struct TCornersFailure {
    std::string Class; // the exception's dynamic type
    std::string Message;
};

struct TCornersRun {
    std::vector<std::pair<TCornerField, std::string>> Writes;
    std::optional<TCornersFailure> Failure;
};

using TWriteCornersFunction = void (*)(TGeoPoint, double, double, char, const TCornerSink&);

TCornersRun RunCorners(TWriteCornersFunction write, TGeoPoint centerRadians, double h, double v,
                       char decimalSeparator);

// Empty when both runs wrote the same texts to the same fields in the same
// order and ended the same way; otherwise what differs first.
std::string CompareRuns(const TCornersRun& expected, const TCornersRun& actual);

// Runs the reference and the fast computation on one input, and with
// `alsoExtended` the extended one too, and compares them with the reference.
// Empty when they agree.
std::string CheckCornerPaths(TGeoPoint centerRadians, double h, double v, char decimalSeparator,
                             bool alsoExtended);
