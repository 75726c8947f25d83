// The window's corner texts, one output line per input line: what a script
// reads when it wants exactly what the window shows.

#include "CornersFormats.h"

namespace {

constexpr char FieldSeparator = '\t';

class TTsvWriter : public TCornersWriter {
public:
    bool DrawsOutlines() const override { return false; }

    // The eight texts and the error, tab-separated; a blank line stays blank.
    void Write(const TCornersInput& input, const TCornersResult& result,
               std::string& output) override {
        if (input.Blank()) {
            output += '\n';
            return;
        }
        for (std::size_t i = 0; i < CornerFieldCount; ++i) {
            if (i < result.TextCount)
                output += result.Texts[i];
            output += FieldSeparator;
        }
        output += result.Error;
        output += '\n';
    }
};

} // namespace

std::unique_ptr<TCornersWriter> MakeTsvWriter() {
    return std::make_unique<TTsvWriter>();
}
