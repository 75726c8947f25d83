// One WKT polygon per input line, for ST_GeomFromText and the like.

#include "CornersFormat.h"
#include "LonLatRing.h"

namespace {

class TWktWriter : public TCornersWriter {
public:
    bool NeedsDegrees() const override { return true; }

    // Output line N stays input line N: a blank or failed line gives an empty one.
    void Write(const TCornersInput& input, const TCornersResult& result, std::string& output,
               std::string& errors) override {
        if (result.Failed()) {
            AppendLineError(input, result, errors);
        } else if (!input.Blank()) {
            AppendWktPolygon(output, OutlineRing(result));
        }
        output += '\n';
    }
};

} // namespace

std::unique_ptr<TCornersWriter> MakeWktWriter() {
    return std::make_unique<TWktWriter>();
}
