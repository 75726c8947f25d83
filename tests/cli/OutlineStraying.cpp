/*
 * Takes points out of WKT text and measures how far a segment, straight in longitude and latitude,
 * leaves the great circle through its ends on a sphere. Points become unit vectors, and the
 * arcsine of a sample's dot product with the circle's unit normal is its angle off the circle.
 * Times the radius, that is metres.
 */
#include "OutlineStraying.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <sstream>

namespace {

constexpr double EarthRadius = 6371000;
constexpr double DegreeRadians = 3.14159265358979323846 / 180;
constexpr int SamplesPerSegment = 39;

using TVector = std::array<double, 3>;

TVector Unit(TLonLatPoint p) {
    const double lat = p.Lat * DegreeRadians, lon = p.Lon * DegreeRadians;
    return {std::cos(lat) * std::cos(lon), std::cos(lat) * std::sin(lon), std::sin(lat)};
}

} // namespace

std::vector<TLonLatPoint> WktRing(const std::string& wkt) {
    std::vector<TLonLatPoint> ring;
    std::string points = wkt.substr(wkt.find("((") + 2);
    std::replace(points.begin(), points.end(), ',', ' ');
    std::replace(points.begin(), points.end(), ')', ' ');
    std::istringstream in(points);
    for (TLonLatPoint p{}; in >> p.Lon >> p.Lat;)
        ring.push_back(p);
    return ring;
}

double Straying(TLonLatPoint a, TLonLatPoint b) {
    const TVector u = Unit(a), v = Unit(b);
    TVector n = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
    const double norm = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    // The norm is the sine of the angle between the ends; near 0 the division below would be
    // meaningless.
    if (norm < 1e-15)
        return 0; // one point: no arc to stray from
    double worst = 0;
    for (int i = 1; i <= SamplesPerSegment; ++i) {
        // t runs from 1/40 to 39/40; the ends lie on the circle.
        const double t = static_cast<double>(i) / (SamplesPerSegment + 1);
        const TVector p = Unit({a.Lon + (b.Lon - a.Lon) * t, a.Lat + (b.Lat - a.Lat) * t});
        const double sine = (p[0] * n[0] + p[1] * n[1] + p[2] * n[2]) / norm;
        // Rounding may push the sine past 1, where asin gives NaN.
        worst = std::max(worst, std::fabs(std::asin(std::clamp(sine, -1.0, 1.0))) * EarthRadius);
    }
    return worst;
}
