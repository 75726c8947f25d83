// Timings of the angle texts and the corner computation, and of
// GeographicLib's spherical Direct on the same four corners for comparison.

#include "AngleText.h"
#include "Corners.h"
#include "DoubleMath.h"
#include "ExtendedMath.h"
#include "NumberText.h"

#include <GeographicLib/Geodesic.hpp>
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

// Times the corner computation, the angle texts and their elementary functions on fixed
// pseudo-random inputs, then prints how the corner paths compare with GeographicLib. The inputs
// form a chain of tables, centers to corner degrees to corner texts, each built on first use and
// then shared. Benchmarks fetch their table before the timed loop, so building it is not measured.
// A reporter records the time of each run by benchmark name, and main looks those names up after
// the run. A separate pass checks that both sides compute the same corners.
struct TBenchCenter {
    std::string LatText;
    std::string LonText;
    // Parsed back from the texts rather than taken from the generator, so GeographicLib starts
    // from the same six-decimal center as the conversion to Radians.
    double LatDegrees;
    double LonDegrees;
    TGeoPoint Radians;
    double H;
    double V;
};

// The order matters: LargestDifference pairs entry k with azimuth k of its own list.
constexpr std::array<TCorner, 4> Corners = {TCorner::LT, TCorner::LD, TCorner::RT, TCorner::RD};
// 180 divided by pi. Direct takes azimuths in degrees, while atan2 gives radians.
constexpr double DegreesPerRadian = 57.295779513082320877;

// A fixed spread of centers and extents, the same for every benchmark.
const std::vector<TBenchCenter>& Centers() {
    // Filled on the first call and kept until the program ends, so callers may hold the reference
    // for a whole benchmark.
    static const std::vector<TBenchCenter> centers = [] {
        std::vector<TBenchCenter> result;
        unsigned state = 12345;
        auto next = [&state] {
            // Unsigned arithmetic wraps, so the sequence is well defined and repeats exactly with
            // the same seed.
            state = state * 1103515245u + 12345u;
            // Sixteen bits from the middle of the state, scaled to 0 up to but not including 1.
            return static_cast<double>((state >> 8) & 0xFFFF) / 65536.0;
        };
        for (int i = 0; i < 256; ++i) {
            // Latitudes stay within 85 degrees of the equator, which keeps the centers themselves
            // off the poles.
            const double lat = next() * 170 - 85;
            const double lon = next() * 360 - 180;
            const std::string latText = FormatFixed(lat, 15, 6, '.');
            const std::string lonText = FormatFixed(lon, 15, 6, '.');
            // The braces evaluate their elements left to right, so H always draws from the
            // generator before V. Both come out as whole numbers from 1 to 50000: a draw of 0
            // gives 1, and the largest draw stays below 50000 before the floor. Neither extent is
            // ever zero.
            result.push_back({latText, lonText, static_cast<double>(ParseNumber(latText, '.')),
                              static_cast<double>(ParseNumber(lonText, '.')),
                              ConvertCenter(latText, lonText, '.'), 1 + std::floor(next() * 50000),
                              1 + std::floor(next() * 50000)});
        }
        return result;
    }();
    return centers;
}

// Corner degree values, and their DMS texts as the Save command reads them.
const std::vector<double>& CornerDegrees() {
    static const std::vector<double> degrees = [] {
        std::vector<double> result;
        for (const TBenchCenter& c : Centers())
            for (const TCorner corner : Corners) {
                // ComputeCorner takes the center in radians but returns the corner in degrees.
                const TGeoPoint p = ComputeCorner(c.Radians.Lat, c.Radians.Lon, c.H, c.V, corner);
                // Latitude then longitude for each corner, 256 * 4 * 2 = 2048 values in all.
                // CornerTexts relies on even positions being latitudes.
                result.push_back(p.Lat);
                result.push_back(p.Lon);
            }
        return result;
    }();
    return degrees;
}

const std::vector<std::string>& CornerTexts() {
    static const std::vector<std::string> texts = [] {
        std::vector<std::string> result;
        for (std::size_t i = 0; i < CornerDegrees().size(); ++i) {
            // The letter follows the axis alone, not the sign: a southern latitude also gets N,
            // and its sign is left to FormatDMS.
            std::string text(1, i % 2 == 0 ? 'N' : 'E');
            text += FormatDMS(CornerDegrees()[i], '.');
            result.push_back(text);
        }
        return result;
    }();
    return texts;
}

void BM_ComputeCorner(benchmark::State& state) {
    const auto& centers = Centers();
    std::size_t i = 0;
    for (auto _ : state) {
        // The index runs on and wraps by the remainder, so the timing averages over varied centers
        // instead of repeating one.
        const TBenchCenter& c = centers[i++ % centers.size()];
        // Without this the compiler could drop a call whose result nobody reads.
        benchmark::DoNotOptimize(
            ComputeCorner(c.Radians.Lat, c.Radians.Lon, c.H, c.V, TCorner::RT));
    }
}
BENCHMARK(BM_ComputeCorner);

void BM_ComputeFourCorners(benchmark::State& state) {
    const auto& centers = Centers();
    std::size_t i = 0;
    for (auto _ : state) {
        const TBenchCenter& c = centers[i++ % centers.size()];
        // One iteration covers all four corners, so its time can be set directly against the four
        // Direct calls below.
        for (const TCorner corner : Corners)
            benchmark::DoNotOptimize(ComputeCorner(c.Radians.Lat, c.Radians.Lon, c.H, c.V, corner));
    }
}
BENCHMARK(BM_ComputeFourCorners);

// The same four corners: half diagonal and bearings from H and V, then
// Direct on a sphere of the same radius.
void BM_GeographicLibDirectFourCorners(benchmark::State& state) {
    // Flattening 0 makes the ellipsoid a sphere. It is built once outside the loop, so its set-up
    // is not charged to the library.
    const GeographicLib::Geodesic sphere(EarthRadius, 0);
    const auto& centers = Centers();
    std::size_t i = 0;
    for (auto _ : state) {
        const TBenchCenter& c = centers[i++ % centers.size()];
        // Computed inside the timed loop because ComputeCorner also starts from H and V. For H = 6
        // and V = 8 the halves are 3 and 4, so d is 5 and alpha about 36.87 degrees; the azimuths
        // are then -36.87, 216.87, 36.87 and 143.13.
        const double d = std::hypot(c.H / 2, c.V / 2);
        const double alpha = std::atan2(c.H / 2, c.V / 2) * DegreesPerRadian;
        for (const double azimuth : {-alpha, 180 + alpha, alpha, 180 - alpha}) {
            double lat = 0;
            double lon = 0;
            sphere.Direct(c.LatDegrees, c.LonDegrees, azimuth, d, lat, lon);
            benchmark::DoNotOptimize(lat);
            benchmark::DoNotOptimize(lon);
        }
    }
}
// The registered name is the function's name, and main searches for exactly this text; renaming
// the function silently drops the closing comparison.
BENCHMARK(BM_GeographicLibDirectFourCorners);

void BM_FormatDMS(benchmark::State& state) {
    const auto& degrees = CornerDegrees();
    std::size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(FormatDMS(degrees[i++ % degrees.size()], '.'));
}
BENCHMARK(BM_FormatDMS);

// Runs over the same degree values as BM_FormatDMS, so the two times compare directly.
void BM_FormatDMSReference(benchmark::State& state) {
    const auto& degrees = CornerDegrees();
    std::size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(FormatDMSReference(degrees[i++ % degrees.size()], '.'));
}
BENCHMARK(BM_FormatDMSReference);

void BM_ParseDMSText(benchmark::State& state) {
    const auto& texts = CornerTexts();
    std::size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(ParseDMSText(texts[i++ % texts.size()], '.'));
}
BENCHMARK(BM_ParseDMSText);

// The elementary functions of the corner computation against the C
// library's on the same arguments: angles up to 4 radians, arcsine
// arguments in -1..1, arctangent pairs of every quadrant.
const std::vector<double>& MathArguments() {
    static const std::vector<double> arguments = [] {
        std::vector<double> result;
        unsigned state = 54321;
        for (int i = 0; i < 256; ++i) {
            state = state * 1103515245u + 12345u;
            // Dividing by 32768 spreads the sixteen bits over -1 up to but not including 1, which
            // is within the domain of arcsine.
            result.push_back(static_cast<double>((state >> 8) & 0xFFFF) / 32768.0 - 1);
        }
        return result;
    }();
    return arguments;
}

// The function is a template parameter, so the compiler can inline the lambda and add little of
// its own to these very short timings.
template <typename F> void RunOnMathArguments(benchmark::State& state, F function) {
    const std::vector<double>& a = MathArguments();
    std::size_t i = 0;
    for (auto _ : state) {
        // The second argument is the next table entry, wrapping from the last to the first.
        // Functions of one argument ignore it.
        benchmark::DoNotOptimize(function(a[i], a[(i + 1) % a.size()]));
        i = (i + 1) % a.size();
    }
}

void BM_SinCosExtended(benchmark::State& state) {
    RunOnMathArguments(state, [](double x, double) { return SinCosExtended(4 * x); });
}
BENCHMARK(BM_SinCosExtended);
void BM_LibrarySinCosExtended(benchmark::State& state) {
    RunOnMathArguments(state, [](double x, double) {
        // Multiplying by 4 is exact in binary floating point, so widening first or afterwards
        // gives the same angle as in BM_SinCosExtended.
        const Extended a = 4 * static_cast<Extended>(x);
        // Both values are returned together, so neither the sine nor the cosine can be optimized
        // away.
        return TSinCos{std::sin(a), std::cos(a)};
    });
}
BENCHMARK(BM_LibrarySinCosExtended);
void BM_Atan2Extended(benchmark::State& state) {
    RunOnMathArguments(state, [](double y, double x) { return Atan2Extended(y, x); });
}
BENCHMARK(BM_Atan2Extended);
void BM_LibraryAtan2Extended(benchmark::State& state) {
    RunOnMathArguments(state, [](double y, double x) {
        return std::atan2(static_cast<Extended>(y), static_cast<Extended>(x));
    });
}
BENCHMARK(BM_LibraryAtan2Extended);
void BM_SinCosDouble(benchmark::State& state) {
    RunOnMathArguments(state, [](double x, double) { return SinCosDouble(4 * x); });
}
BENCHMARK(BM_SinCosDouble);
void BM_LibrarySinCosDouble(benchmark::State& state) {
    RunOnMathArguments(state, [](double x, double) {
        return TSinCosDouble{std::sin(4 * x), std::cos(4 * x)};
    });
}
BENCHMARK(BM_LibrarySinCosDouble);
void BM_ArcSinDouble(benchmark::State& state) {
    RunOnMathArguments(state, [](double s, double) { return ArcSinDouble(s); });
}
BENCHMARK(BM_ArcSinDouble);
void BM_LibraryArcSinDouble(benchmark::State& state) {
    RunOnMathArguments(state, [](double s, double) { return std::asin(s); });
}
BENCHMARK(BM_LibraryArcSinDouble);
void BM_Atan2Double(benchmark::State& state) {
    RunOnMathArguments(state, [](double y, double x) { return Atan2Double(y, x); });
}
BENCHMARK(BM_Atan2Double);
void BM_LibraryAtan2Double(benchmark::State& state) {
    RunOnMathArguments(state, [](double y, double x) { return std::atan2(y, x); });
}
BENCHMARK(BM_LibraryAtan2Double);

// Runs `calculate(center, sink)` on the benchmark centers in turn.
template <class TCalculate> void RunOnCenters(benchmark::State& state, TCalculate calculate) {
    const auto& centers = Centers();
    // Declared outside the loop, so the strings keep their capacity and later iterations mostly
    // copy without allocating. Copying the texts is part of the measured time.
    std::array<std::string, CornerFieldCount> fields;
    const TCornerSink sink = [&fields](TCornerField field, const std::string& text) {
        fields[static_cast<std::size_t>(field)] = text;
    };
    std::size_t i = 0;
    for (auto _ : state) {
        calculate(centers[i++ % centers.size()], sink);
        benchmark::DoNotOptimize(fields);
    }
}

// The whole Calculate command: two center texts to eight corner texts.
void BM_CalculateCorners(benchmark::State& state) {
    RunOnCenters(state, [](const TBenchCenter& c, const TCornerSink& sink) {
        CalculateCorners(c.LatText, c.LonText, c.H, c.V, '.', sink);
    });
}
BENCHMARK(BM_CalculateCorners);

// The same through the extended computation alone, shared work done once,
// and through the reference, each corner on its own.
template <auto WriteCornersFunction> void BM_CalculateCornersBy(benchmark::State& state) {
    RunOnCenters(state, [](const TBenchCenter& c, const TCornerSink& sink) {
        // The center texts are converted inside the loop, so these timings include parsing just as
        // BM_CalculateCorners does.
        WriteCornersFunction(ConvertCenter(c.LatText, c.LonText, '.'), c.H, c.V, '.', sink);
    });
}
// The explicit name replaces the one with template brackets and must match the text main looks up.
BENCHMARK(BM_CalculateCornersBy<WriteCornersExtended>)->Name("BM_CalculateCornersExtended");
BENCHMARK(BM_CalculateCornersBy<WriteCornersReference>)->Name("BM_CalculateCornersReference");

// Keeps each benchmark's time per iteration for the closing comparison.
class TComparingReporter : public benchmark::ConsoleReporter {
public:
    // Failed runs and aggregates such as means are left out. With repetitions the last one
    // overwrites the earlier ones. The time arrives in the run's own unit and is converted by way
    // of seconds: 2 microseconds become 2 * 1e9 / 1e6 = 2000 nanoseconds.
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && run.error_occurred == false)
                m_nanoseconds[run.benchmark_name()] =
                    run.GetAdjustedRealTime() *
                    benchmark::GetTimeUnitMultiplier(benchmark::kNanosecond) /
                    benchmark::GetTimeUnitMultiplier(run.time_unit);
        // The base class still prints the usual table; without this call the console would show no
        // results.
        ConsoleReporter::ReportRuns(runs);
    }
    const std::map<std::string, double>& Nanoseconds() const { return m_nanoseconds; }

private:
    std::map<std::string, double> m_nanoseconds;
};

// Largest difference between our corners and GeographicLib's, in degrees:
// both work on the same sphere, so this shows the comparison is fair.
double LargestDifference() {
    const GeographicLib::Geodesic sphere(EarthRadius, 0);
    double largest = 0;
    for (const TBenchCenter& c : Centers()) {
        const double d = std::hypot(c.H / 2, c.V / 2);
        const double alpha = std::atan2(c.H / 2, c.V / 2) * DegreesPerRadian;
        // Must stay in the order of Corners and use the same formulas as the timed benchmark, or
        // the check would not vouch for it.
        const std::array<double, 4> azimuths = {-alpha, 180 + alpha, alpha, 180 - alpha};
        for (std::size_t k = 0; k < Corners.size(); ++k) {
            double lat = 0;
            double lon = 0;
            sphere.Direct(c.LatDegrees, c.LonDegrees, azimuths[k], d, lat, lon);
            const TGeoPoint ours =
                ComputeCorner(c.Radians.Lat, c.Radians.Lon, c.H, c.V, Corners[k]);
            // The remainder brings longitude differences across the 180 degree meridian back to
            // their short way round: 179.9999 against -179.9999 differs by 359.9998, which becomes
            // 0.0002.
            largest = std::max({largest, std::fabs(ours.Lat - lat),
                                std::fabs(std::remainder(ours.Lon - lon, 360.0))});
        }
    }
    return largest;
}

void PrintLine(const std::string& line) {
    std::fputs((line + "\n").c_str(), stdout);
}

} // namespace

int main(int argc, char** argv) {
    // Takes the library's own flags out of the arguments, so whatever remains is unrecognized and
    // ends the program with 1.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    TComparingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    const auto& times = reporter.Nanoseconds();
    const auto theirs = times.find("BM_GeographicLibDirectFourCorners");
    // A filter on the command line may have left the library's benchmark out; then there is
    // nothing to divide by and the whole closing part is skipped.
    if (theirs != times.end() && theirs->second > 0) {
        PrintLine("");
        // A ratio at most 1 means the whole command, texts included, takes no
        // longer than the library's four Direct calls in the same run.
        for (const auto& [name, label] :
             {std::pair<const char*, const char*>{"BM_CalculateCorners",
                                                  "CalculateCorners (8 texts)"},
              {"BM_CalculateCornersExtended", "extended path alone"},
              {"BM_CalculateCornersReference", "reference path"},
              {"BM_ComputeFourCorners", "four ComputeCorner (reference)"}}) {
            // Benchmarks that were filtered out or failed have no entry and simply get no line.
            const auto ours = times.find(name);
            if (ours == times.end())
                continue;
            // Ours over theirs: 1500 ns against 2000 ns gives a ratio of 0.75.
            PrintLine(std::string(label) + " / GeographicLib four Direct: " +
                      FormatFixed(ours->second / theirs->second, 10, 2, '.') + " (" +
                      FormatFixed(ours->second, 10, 1, '.') + " ns / " +
                      FormatFixed(theirs->second, 10, 1, '.') + " ns)");
        }
        PrintLine("largest corner difference to GeographicLib: " +
                  FormatGeneral(LargestDifference(), 3, '.') + " degrees");
    }
    benchmark::Shutdown();
    return 0;
}
