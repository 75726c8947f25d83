#include "ExpectedCorners.h"

#include "Corners.h"

std::array<TPoint, 4> ExpectedCorners(const std::string& lat, const std::string& lon, double h,
                                      double v) {
    const TGeoPoint center = ConvertCenter(lat, lon, '.');
    std::array<TPoint, 4> corners{};
    const TCorner order[] = {TCorner::LT, TCorner::LD, TCorner::RD, TCorner::RT};
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const TGeoPoint corner = ComputeCorner(center.Lat, center.Lon, h, v, order[i]);
        corners[i] = {corner.Lon, corner.Lat};
    }
    return corners;
}
