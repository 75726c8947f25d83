/*
 * Runs a corner computation with its writes recorded and checks that the other computations behave
 * exactly as the reference does. CheckCornerPaths turns each function into a TCornersRun through
 * RunCorners and hands it, with the reference's run, to CompareRuns. An empty string means
 * agreement at both levels; otherwise the first difference comes back with the function's name and
 * the input.
 */
#include "CornersRun.h"

#include "Errors.h"

#include <cstdio>
#include <typeinfo>

namespace {

std::string Describe(TGeoPoint center, double h, double v, char separator) {
    char text[200];
    // %a writes a double in hexadecimal without rounding, so the printed input can be fed back bit
    // for bit. Short decimal text could lose the few ulp that a case depends on.
    std::snprintf(text, sizeof text, "center %a %a rad, H %a V %a m, separator '%c'", center.Lat,
                  center.Lon, h, v, separator);
    return text;
}

std::string Printable(const std::string& text) {
    std::string out;
    for (const char c : text) {
        // A lone B0 byte is not valid UTF-8, so the degree mark is spelled out to stay readable in
        // a report.
        if (c == '\xB0')
            out += "\\xB0";
        else
            out += c;
    }
    return out;
}

} // namespace

TCornersRun RunCorners(TWriteCornersFunction write, TGeoPoint centerRadians, double h, double v,
                       char decimalSeparator) {
    TCornersRun run;
    try {
        write(centerRadians, h, v, decimalSeparator,
              [&run](TCornerField field, const std::string& text) {
                  run.Writes.emplace_back(field, text);
              });
    } catch (const EAppError& e) {
        // Writes made before the throw stay in the run, so how far a failing computation got is
        // compared too. Exceptions of other types pass through to the caller.
        run.Failure = TCornersFailure{typeid(e).name(), e.Message()};
    }
    return run;
}

std::string CompareRuns(const TCornersRun& expected, const TCornersRun& actual) {
    for (std::size_t i = 0; i < expected.Writes.size() || i < actual.Writes.size(); ++i) {
        if (i >= expected.Writes.size())
            return "an extra write to " + std::string(CornerFieldName(actual.Writes[i].first));
        if (i >= actual.Writes.size())
            return "no write to " + std::string(CornerFieldName(expected.Writes[i].first));
        if (expected.Writes[i] != actual.Writes[i])
            return std::string(CornerFieldName(expected.Writes[i].first)) + " \"" +
                   Printable(expected.Writes[i].second) + "\" but " +
                   CornerFieldName(actual.Writes[i].first) + " \"" +
                   Printable(actual.Writes[i].second) + "\"";
    }
    if (expected.Failure.has_value() != actual.Failure.has_value())
        return expected.Failure ? "no failure instead of " + expected.Failure->Message
                                : "failure " + actual.Failure->Message;
    if (expected.Failure && (expected.Failure->Class != actual.Failure->Class ||
                             expected.Failure->Message != actual.Failure->Message))
        return expected.Failure->Class + " " + expected.Failure->Message + " but " +
               actual.Failure->Class + " " + actual.Failure->Message;
    return {};
}

std::string CheckCornerPaths(TGeoPoint centerRadians, double h, double v, char decimalSeparator,
                             bool alsoExtended) {
    const TCornersRun reference =
        RunCorners(WriteCornersReference, centerRadians, h, v, decimalSeparator);
    for (const auto& [name, write] :
         {std::pair<const char*, TWriteCornersFunction>{"fast", WriteCorners},
          std::pair<const char*, TWriteCornersFunction>{"extended", WriteCornersExtended}}) {
        // The extended entry is the last of the list, so leaving the loop here skips nothing else.
        if (write == WriteCornersExtended && !alsoExtended)
            break;
        const std::string difference =
            CompareRuns(reference, RunCorners(write, centerRadians, h, v, decimalSeparator));
        if (!difference.empty())
            return std::string(name) + ": " + difference + " at " +
                   Describe(centerRadians, h, v, decimalSeparator);
    }
    return {};
}
