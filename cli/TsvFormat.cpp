// The window's corner texts, one output line per input line: what a script
// reads when it wants exactly what the window shows.

#include "CornersFormats.h"
#include "PlaneLine.h"

namespace {

constexpr char FieldSeparator = '\t';

class TTsvWriter : public TCornersWriter {
public:
    bool DrawsOutlines() const override { return false; }
    bool TakesPlane() const override { return true; }

    // The eight texts and the error, tab-separated; a blank line stays blank.
    // With --crs the zone and the corners' northings and eastings come
    // between them, empty where the line failed.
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
        if (m_plane)
            AppendPlane(result, output);
        output += result.Error;
        output += '\n';
    }

private:
    // Nine fields, each followed by a tab.
    void AppendPlane(const TCornersResult& result, std::string& output) const {
        constexpr std::size_t PlaneFields = 1 + 2 * (RectanglePoints - 1);
        if (!result.Projected) {
            output.append(PlaneFields, FieldSeparator);
            return;
        }
        if (result.Plane.System.Zone != 0)
            output += std::to_string(result.Plane.System.Zone);
        AppendPlaneCorners(output, result.Plane, FieldSeparator, m_planeDecimal, false);
        output += FieldSeparator;
    }
};

} // namespace

std::unique_ptr<TCornersWriter> MakeTsvWriter() {
    return std::make_unique<TTsvWriter>();
}
