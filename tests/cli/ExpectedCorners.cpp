#include "ExpectedCorners.h"

#include "Corners.h"

#include <vector>

std::array<TPoint, 4> ExpectedCorners(const std::string& lat, const std::string& lon, double h,
                                      double v) {
    // The values the window's texts are formatted from, in write order: LT,
    // LD, RT, RD, each latitude then longitude.
    std::vector<double> degrees;
    WriteCornerValues(
        ConvertCenter(lat, lon, '.'), h, v, '.',
        [&degrees](TCornerField, const std::string&, double value) { degrees.push_back(value); });
    std::array<TPoint, 4> corners{};
    const std::size_t order[] = {0, 1, 3, 2};
    for (std::size_t i = 0; i < corners.size(); ++i)
        corners[i] = {degrees.at(2 * order[i] + 1), degrees.at(2 * order[i])};
    return corners;
}
