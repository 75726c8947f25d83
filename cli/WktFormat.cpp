// One WKT polygon per input line, for ST_GeomFromText and the like.

#include "CornersFormats.h"
#include "LonLatRing.h"

namespace {

class TWktWriter : public TCornersWriter {
public:
    bool DrawsOutlines() const override { return true; }
    bool WritesTexts() const override { return false; }
    bool TakesPlane() const override { return true; }
    bool DrawsPlaneOutline() const override { return true; }

    // Output line N stays input line N: a blank or failed line gives an empty
    // one. With --crs the polygon is in the plane system, easting before
    // northing as GIS programs read WKT.
    void Write(const TCornersInput& input, const TCornersResult& result,
               std::string& output) override {
        if (!result.Failed() && !input.Blank())
            AppendWktPolygon(output, m_plane ? result.PlaneOutline : result.Outline, m_numbers);
        output += '\n';
    }

private:
    TNumberTexts m_numbers;
};

} // namespace

std::unique_ptr<TCornersWriter> MakeWktWriter() {
    return std::make_unique<TWktWriter>();
}
