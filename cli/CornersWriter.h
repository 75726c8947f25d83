#pragma once
// What every output format of the corner tool implements. A writer is given
// one line's worth at a time and keeps nothing from earlier lines, so output
// streams at flat memory.

#include "CornersLine.h"

#include <cstddef>
#include <string>

// Room for the digits of a line number, which a writer may show.
constexpr std::size_t LineNumberRoom = 24;

class TCornersWriter {
public:
    virtual ~TCornersWriter() = default;

    // Whether the format draws each rectangle's outline: Write then gets the
    // corner degrees and the center, and lines no outline can be drawn for
    // come to it failed. Every failed line is also reported on standard error
    // by the tool, whatever the format does with it.
    virtual bool DrawsOutlines() const = 0;
    // Whether Write shows the corner texts; a writer of numbers alone is
    // spared forming them.
    virtual bool WritesTexts() const { return true; }

    virtual void Begin(std::string& output) { (void)output; }
    // Appends the line's output: blank and failed lines come here too.
    virtual void Write(const TCornersInput& input, const TCornersResult& result,
                       std::string& output) = 0;
    // Appends the end of the output a part at a time, so that the tool can
    // pass each on: true while more is to come.
    virtual bool End(std::string& output) {
        (void)output;
        return false;
    }
    // What went wrong in the writer's own keeping, for standard error after
    // End; empty when nothing did.
    virtual std::string Problem() const { return {}; }
};
