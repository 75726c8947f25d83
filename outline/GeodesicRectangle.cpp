/*
 * Each corner is a direct geodesic solution from the centre: all four share one distance and
 * differ only in azimuth, and the centre itself goes in last.
 */
#include "GeodesicRectangle.h"

#include "AngleUnits.h"

#include <GeographicLib/Geodesic.hpp>

#include <cmath>

using GeographicLib::Geodesic;

std::array<TGeoPoint, 5> GeodesicRectangle(TGeoPoint centre, double h, double v) {
    const Geodesic& earth = Geodesic::WGS84();
    const double distance = std::hypot(h, v) / 2;
    const double a = std::atan2(h, v) * DegreesPerRadian;
    // In the order LT, LD, RT, RD: with h equal to v, a is 45 and these are 315, 225, 45 and 135.
    const double azimuths[] = {FullTurn - a, HalfTurn + a, a, HalfTurn - a};
    std::array<TGeoPoint, 5> points{};
    constexpr unsigned mask = Geodesic::LATITUDE | Geodesic::LONGITUDE | Geodesic::LONG_UNROLL;
    double unused = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        earth.GenDirect(centre.Lat, centre.Lon, azimuths[i], false, distance, mask, points[i].Lat,
                        points[i].Lon, unused, unused, unused, unused, unused, unused);
    }
    points[4] = centre;
    return points;
}
