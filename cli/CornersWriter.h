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

    // Whether the format can show plane coordinates (--crs); the others are
    // longitude and latitude on WGS 84 by their standards.
    virtual bool TakesPlane() const { return false; }
    // Whether it shows the outline in the plane system too.
    virtual bool DrawsPlaneOutline() const { return false; }
    // From now on each line's plane coordinates (TCornersResult::Plane) are
    // shown, numbers with the line's decimal separator where the format
    // follows it.
    void ShowPlane(char decimalSeparator) {
        m_plane = true;
        m_planeDecimal = decimalSeparator;
    }

protected:
    bool m_plane = false;
    char m_planeDecimal = '.';
};
