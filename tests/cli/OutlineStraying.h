#pragma once
// How far the straight segments of a written outline, in longitude and
// latitude, stray from the great circles through their ends.

#include <string>
#include <vector>

struct TLonLatPoint {
    double Lon, Lat;
};

// The points of a WKT polygon's rings, one after another.
std::vector<TLonLatPoint> WktRing(const std::string& wkt);

// The largest distance, in metres, of the straight segment from a to b in
// longitude and latitude from the great circle through a and b, sampled
// along it; 0 for a segment too short to have a circle.
double Straying(TLonLatPoint a, TLonLatPoint b);
