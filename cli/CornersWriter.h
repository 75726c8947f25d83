#pragma once
// What every output format of the corner tool implements. A writer is given
// one line's worth at a time and keeps nothing from earlier lines, so output
// streams at flat memory.

#include "CornersLine.h"

#include <string>

class TCornersWriter {
public:
    virtual ~TCornersWriter() = default;

    // Whether Write needs the corner degrees and the center, not only the texts.
    virtual bool NeedsDegrees() const = 0;
    // Whether the output itself carries a failed line's error; the tool puts
    // the others on standard error.
    virtual bool CarriesErrors() const = 0;

    virtual void Begin(std::string& output) { (void)output; }
    // Appends the line's output: blank and failed lines come here too.
    virtual void Write(const TCornersInput& input, const TCornersResult& result,
                       std::string& output) = 0;
    virtual void End(std::string& output) { (void)output; }
};
