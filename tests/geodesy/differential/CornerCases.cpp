/*
 * Draws random rectangles for testing corner computations: a center in radians, two extents in
 * metres and a decimal separator. Next picks the generator for a kind of case; Around turns a
 * center in degrees into a full case, and the other generators choose that center or alter the
 * result. All randomness comes from the shared m_random, so adding or removing a draw changes
 * every case after it. OnRounding also runs ComputeCorner, to steer a corner onto a point where
 * its text changes.
 */
#include "CornerCases.h"

#include <array>
#include <cmath>
#include <limits>

namespace {

constexpr double DegreesToRadians = 0.017453292519943295;
constexpr double SecondsPerDegree = 3600;
constexpr double HundredthsPerSecond = 100;

constexpr std::array<TCorner, 4> Corners = {TCorner::LT, TCorner::LD, TCorner::RT, TCorner::RD};

// Walks one representable double at a time, down for a negative count, so a step has the right
// size at any magnitude and across zero.
double NudgeUlps(double x, int ulps) {
    const double toward = ulps < 0 ? -std::numeric_limits<double>::infinity()
                                   : std::numeric_limits<double>::infinity();
    for (int i = 0; i < std::abs(ulps); ++i)
        x = std::nextafter(x, toward);
    return x;
}

} // namespace

double TCornerCaseSource::Uniform(double low, double high) {
    return std::uniform_real_distribution<double>(low, high)(m_random);
}

// Logarithmically spread from 1 cm to 40,000 km, one in eight negative, one
// in sixteen zero.
double TCornerCaseSource::Extent() {
    const auto pick = m_random() % 16;
    if (pick == 0)
        return 0;
    const double magnitude = std::pow(10.0, Uniform(-2, 7.6));
    // Of the 16 picks, 1 and 2 are the negative eighth; 0 has already returned.
    return pick <= 2 ? -magnitude : magnitude;
}

// Rounding is done in degrees, before the conversion, because that is the unit a typed value is
// round in. Two draws in eight are rounded; the rest keep all their digits.
TCornerCase TCornerCaseSource::Around(double latDegrees, double lonDegrees) {
    // Some centers as typed: whole degrees or six decimals.
    switch (m_random() % 8) {
    case 0:
        latDegrees = std::round(latDegrees);
        lonDegrees = std::round(lonDegrees);
        break;
    case 1:
        latDegrees = std::round(latDegrees * 1e6) / 1e6;
        lonDegrees = std::round(lonDegrees * 1e6) / 1e6;
        break;
    default:
        break;
    }
    const char separator = m_random() % 2 == 0 ? '.' : ',';
    // Items in braces are evaluated left to right, so the two extents are drawn in a fixed order.
    return {{latDegrees * DegreesToRadians, lonDegrees * DegreesToRadians},
            Extent(),
            Extent(),
            separator};
}

TCornerCase TCornerCaseSource::Anywhere() {
    return Around(Uniform(-90, 90), Uniform(-180, 180));
}

TCornerCase TCornerCaseSource::NearPole() {
    const double sign = m_random() % 2 == 0 ? 1 : -1;
    // One in eight lies on the pole itself, the others from 1e-9 to about 3.2 degrees away. Around
    // may still round the latitude to whole degrees and so put it back on the pole.
    const double fromPole = m_random() % 8 == 0 ? 0 : std::pow(10.0, Uniform(-9, 0.5));
    TCornerCase c = Around(sign * (90 - fromPole), Uniform(-180, 180));
    // Half the cases get positive extents of 1 cm to 10 km instead, so that small rectangles near
    // the pole are common.
    if (m_random() % 2 == 0) {
        c.H = std::pow(10.0, Uniform(-2, 4));
        c.V = std::pow(10.0, Uniform(-2, 4));
    }
    return c;
}

TCornerCase TCornerCaseSource::NearAntimeridian() {
    const double sign = m_random() % 2 == 0 ? 1 : -1;
    // Longitudes fall on either side of the meridian, up to 10 degrees off, and are not wrapped:
    // 185 stays 185.
    return Around(Uniform(-89, 89),
                  sign * (180 + std::pow(10.0, Uniform(-9, 1)) * (m_random() % 2 == 0 ? 1 : -1)));
}

// Spoils one input of an ordinary case, or both extents, and leaves the others ordinary.
TCornerCase TCornerCaseSource::OddInputs() {
    TCornerCase c = Anywhere();
    constexpr std::array<double, 12> extents = {
        0,   -0.0, 1e-300, -1e-300, 5e-324, 1e-3,
        2e7, 4e7,  1e12,   1e300,   -1e300, std::numeric_limits<double>::max()};
    switch (m_random() % 6) {
    case 0:
        c.H = extents[m_random() % extents.size()];
        break;
    case 1:
        c.V = extents[m_random() % extents.size()];
        break;
    case 2:
        c.H = extents[m_random() % extents.size()];
        c.V = extents[m_random() % extents.size()];
        break;
    case 3: // latitudes beyond the poles, as a typed text allows
        // In radians, so anything beyond about 1.57 is past a pole.
        c.Center.Lat = Uniform(-4, 4) * (m_random() % 4 == 0 ? 1e6 : 1);
        break;
    case 4: // longitudes up to and beyond what a text can be written for
        c.Center.Lon = std::pow(10.0, Uniform(0, 20)) * (m_random() % 2 == 0 ? 1 : -1);
        break;
    default:
        // Adding 1 keeps the divisor between 1 and 100, never zero.
        c.Center.Lon = std::numeric_limits<double>::max() / (m_random() % 100 + 1);
        break;
    }
    return c;
}

// Moves the center so that one corner value of an ordinary case lands on a
// point where its text changes (the middle of a hundredth of a second, the
// start of a minute, zero), then a few ulp to either side.
TCornerCase TCornerCaseSource::OnRounding() {
    TCornerCase c = m_random() % 2 == 0 ? Anywhere() : NearPole();
    const TCorner corner = Corners[m_random() % Corners.size()];
    const bool latitude = m_random() % 2 == 0;
    // A reference into the case, so each correction below moves the center that the next
    // ComputeCorner call starts from.
    double& moved = latitude ? c.Center.Lat : c.Center.Lon;
    double target = 0;
    // A corner does not move by exactly as much as its center, so the correction is repeated; the
    // target is chosen once, in the first step, and then kept.
    for (int step = 0; step < 3; ++step) {
        TGeoPoint p{};
        try {
            p = ComputeCorner(c.Center.Lat, c.Center.Lon, c.H, c.V, corner);
        } catch (...) {
            // The case is still usable as it stands, with any corrections already made.
            return c;
        }
        const double value = latitude ? p.Lat : p.Lon;
        if (step == 0) {
            const double seconds = value * SecondsPerDegree;
            switch (m_random() % 4) {
            case 0:
                target = std::round(seconds / 60) * 60;
                break;
            case 1:
                target = 0;
                break;
            default:
                // The middle of the hundredth that holds the value: 12.344 seconds gives
                // floor(1234.4) + 0.5 = 1234.5, so 12.345.
                target = (std::floor(seconds * HundredthsPerSecond) + 0.5) / HundredthsPerSecond;
                break;
            }
            target /= SecondsPerDegree;
        }
        // Checked before the correction, which would otherwise make the center itself non-finite.
        if (!std::isfinite(value))
            return c;
        moved += (target - value) * DegreesToRadians;
    }
    // Gives -4 to 4 steps. The cast comes before the subtraction because the draw is unsigned and
    // would wrap below zero.
    moved = NudgeUlps(moved, static_cast<int>(m_random() % 9) - 4);
    return c;
}

TCornerCase TCornerCaseSource::Next(TCaseKind kind) {
    switch (kind) {
    case TCaseKind::Anywhere:
        return Anywhere();
    case TCaseKind::NearPole:
        return NearPole();
    case TCaseKind::NearAntimeridian:
        return NearAntimeridian();
    case TCaseKind::OddInputs:
        return OddInputs();
    case TCaseKind::OnRounding:
        return OnRounding();
    }
    // Reached only by a value that matches no case above.
    return Anywhere();
}
