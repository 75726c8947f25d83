#pragma once
// Outlines around a pole. In longitude and latitude such an outline is no
// closed ring: going round it, longitude gains or loses a whole turn. The
// polygon that holds the pole is the usual one: the outline cut at the
// antimeridian, closed along latitude 90 (or -90) from 180 back to -180.

#include "LonLatRing.h"

// The four corners (north-west, south-west, south-east, north-east, then the
// first again) of a rectangle centred on a pole, the limit of a center that
// approaches the pole along the meridian `lon`: H east-west and V
// north-south as seen from there. Degrees, metres.
TCornerRing PoleCenterCorners(double poleLat, double lon, double h, double v);

// `path` runs once round a pole, its longitudes continuous, and ends where it
// began but a turn further east (the north pole: it gains 360) or west (the
// south pole). Gives the closed counter-clockwise ring within -180..180 that
// holds that pole.
TRing RingAroundPole(const TRing& path);
