/*
 * Exercises the corner computation at each level, from center texts through written fields down to
 * the great-circle formula and the rounding to double. A recording sink keeps the writes in order,
 * so the tests can check the texts, their sequence and how far a run got before an exception.
 * Expected texts are spelled out once with a decimal point and adapted to each separator. The
 * value tests form a chain: the texts of WriteCorners and the numbers of ComputeCorner check
 * WriteCornerValues, whose numbers then check WriteCornerDegrees bit for bit. Random rectangles
 * come from a fixed seed, so runs are repeatable.
 */
#include "Corners.h"

#include "AngleText.h"
#include "DoubleCorners.h"
#include "Errors.h"
#include "SeparatorCases.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

using TCornerTexts = std::array<std::string, CornerFieldCount>;

// The tests index by this layout: an even index is a latitude, an odd one a longitude, and index /
// 2 is the corner. Index 5, for example, is the longitude of corner 2, RT. Reordering it breaks
// every loop that steps by two or divides by two.
constexpr std::array<TCornerField, CornerFieldCount> WriteOrder = {
    TCornerField::LTLat, TCornerField::LTLon, TCornerField::LDLat, TCornerField::LDLon,
    TCornerField::RTLat, TCornerField::RTLon, TCornerField::RDLat, TCornerField::RDLon};

struct TWrite {
    TCornerField field;
    std::string text;
};

// Records what the Calculate command writes, in order, as the window would.
class TRecordingSink {
public:
    // The returned function holds a pointer to this recorder, so the recorder must outlive it and
    // stay where it is. Calls append and nothing clears the list, which is why each run gets a
    // fresh recorder.
    TCornerSink Sink() {
        return [this](TCornerField field, const std::string& text) {
            writes.push_back({field, text});
        };
    }
    // Stays readable after the command throws, which lets the failure tests see the partial
    // output.
    std::vector<TWrite> writes;
};

// The extents are full widths in metres. With 200, each corner lies 100 m from the center along
// that axis, about 3.24 seconds of latitude.
struct TCalculateCase {
    std::string lat;
    std::string lon;
    double h;
    double v;
    TCornerTexts texts; // in write order
};

// Runs the command and checks that it wrote all eight fields in write order.
TCornerTexts Calculate(const std::string& lat, const std::string& lon, double h, double v,
                       char separator) {
    TRecordingSink recorder;
    CalculateCorners(lat, lon, h, v, separator, recorder.Sink());
    TCornerTexts texts;
    // Not an ASSERT, because those return without a value and this function returns the texts. The
    // loop is therefore bounded by both sizes: a missing write leaves an empty text and a surplus
    // one is not stored.
    EXPECT_EQ(recorder.writes.size(), texts.size());
    for (std::size_t i = 0; i < recorder.writes.size() && i < texts.size(); ++i) {
        EXPECT_EQ(recorder.writes[i].field, WriteOrder[i]) << "write #" << i;
        texts[i] = recorder.writes[i].text;
    }
    return texts;
}

// The inputs and the expected texts both go through UnderSeparator, so a single table serves all
// separators.
void ExpectCornerTexts(const std::vector<TCalculateCase>& cases) {
    for (const char separator : DecimalSeparators) {
        SCOPED_TRACE(SeparatorTrace(separator));
        for (const TCalculateCase& c : cases) {
            SCOPED_TRACE(testing::Message()
                         << c.lat << " " << c.lon << " H " << c.h << " V " << c.v);
            // A throwing case becomes one reported failure, named by the traces above, and the
            // remaining cases still run.
            try {
                const TCornerTexts texts =
                    Calculate(UnderSeparator(c.lat, separator), UnderSeparator(c.lon, separator),
                              c.h, c.v, separator);
                for (std::size_t i = 0; i < texts.size(); ++i)
                    EXPECT_EQ(texts[i], UnderSeparator(c.texts[i], separator))
                        << CornerFieldName(WriteOrder[i]);
            } catch (const EAppError& e) {
                ADD_FAILURE() << e.what();
            }
        }
    }
}

// Shorthands for the expected texts: N / E, then degrees, minutes, seconds.
std::string N(const std::string& d, const std::string& m, const std::string& s) {
    // The degree sign is the single byte B0, not a UTF-8 sequence. The letter does not change with
    // the hemisphere: a southern latitude keeps the N and carries a minus sign on its nonzero
    // parts.
    return "N" + d + "\xB0" + m + "'" + s + "\"";
}
// Western longitudes likewise keep the E and show their sign in the numbers.
std::string E(const std::string& d, const std::string& m, const std::string& s) {
    return "E" + d + "\xB0" + m + "'" + s + "\"";
}

TEST(CalculateCorners, WritesTheEightTextsOfTheDocumentedCenters) {
    ExpectCornerTexts({
        {"00.000000",
         "00.000000",
         200,
         200,
         {N("0", "0", "3.24"), E("0", "0", "-3.24"), N("0", "0", "-3.24"), E("0", "0", "-3.24"),
          N("0", "0", "3.24"), E("0", "0", "3.24"), N("0", "0", "-3.24"), E("0", "0", "3.24")}},
        {"55.75",
         "37.62",
         200,
         200,
         {N("55", "45", "3.24"), E("37", "37", "6.25"), N("55", "44", "56.76"),
          E("37", "37", "6.25"), N("55", "45", "3.24"), E("37", "37", "17.75"),
          N("55", "44", "56.76"), E("37", "37", "17.75")}},
        {"-33.9",
         "-70.5",
         300,
         100,
         {N("-33", "-53", "-58.38"), E("-70", "-30", "-5.85"), N("-33", "-54", "-1.62"),
          E("-70", "-30", "-5.85"), N("-33", "-53", "-58.38"), E("-70", "-29", "-54.15"),
          N("-33", "-54", "-1.62"), E("-70", "-29", "-54.15")}},
    });
}

// Also pins the text of a zero angle: two decimals and no minus sign in any part.
TEST(CalculateCorners, ZeroExtentsPutEveryCornerOnTheCenter) {
    const std::string lat = N("0", "0", "0.00");
    const std::string lon = E("0", "0", "0.00");
    ExpectCornerTexts({{"0", "0", 0, 0, {lat, lon, lat, lon, lat, lon, lat, lon}}});
}

// With H zero, LT equals RT and LD equals RD; with V zero, LT equals LD and RT equals RD. At
// latitude 10 the 100 m to the side are 3.24 / cos 10°, or 3.29 seconds of longitude, while on the
// equator they stay 3.24.
TEST(CalculateCorners, OneZeroExtentMergesCornersPairwise) {
    const std::string north = N("10", "0", "3.24");
    const std::string south = N("9", "59", "56.76");
    const std::string meridian = E("20", "0", "0.00");
    // Due east or west the great circle bends toward the equator: seconds
    // 60.00 without a carry.
    const std::string bent = N("9", "59", "60.00");
    const std::string west = E("19", "59", "56.71");
    const std::string east = E("20", "0", "3.29");
    const std::string equator = N("0", "0", "0.00");
    ExpectCornerTexts({
        {"10", "20", 0, 200, {north, meridian, south, meridian, north, meridian, south, meridian}},
        {"10", "20", 200, 0, {bent, west, bent, west, bent, east, bent, east}},
        {"0",
         "0",
         200,
         0,
         {equator, E("0", "0", "-3.24"), equator, E("0", "0", "-3.24"), equator,
          E("0", "0", "3.24"), equator, E("0", "0", "3.24")}},
    });
}

// The center is 179°59'58.20". Adding 3.24 seconds gives 180°0'1.44", which is written as it is
// and not as a longitude near -180.
TEST(CalculateCorners, DoesNotWrapLongitudesAtTheAntimeridian) {
    const std::string west = E("179", "59", "54.96");
    const std::string east = E("180", "0", "1.44");
    const std::string north = N("0", "0", "3.24");
    const std::string south = N("0", "0", "-3.24");
    ExpectCornerTexts(
        {{"0", "179.9995", 200, 200, {north, west, south, west, north, east, south, east}}});
}

// From the pole every direction leads south, so all four corners share one latitude. Each lies at
// the diagonal of 100 m by 100 m, about 141.4 m or 4.58 seconds away, and 90° less 4.58" is
// 89°59'55.42".
TEST(CalculateCorners, KeepsLatitudesBelowTheNorthPole) {
    for (const char separator : DecimalSeparators) {
        SCOPED_TRACE(SeparatorTrace(separator));
        const TCornerTexts texts = Calculate("90", "0", 200, 200, separator);
        // Steps over the latitudes only; the longitudes are not compared here.
        for (std::size_t i = 0; i < texts.size(); i += 2)
            EXPECT_EQ(texts[i], UnderSeparator(N("89", "59", "55.42"), separator));
    }
}

// Negative extents keep the four points and exchange the names.
TEST(CalculateCorners, NegativeExtentsMirrorTheCornerNames) {
    // Positions of each corner's latitude in the text array; its longitude is one further.
    enum { LT = 0, LD = 2, RT = 4, RD = 6 };
    struct TMirror {
        double hSign;
        double vSign;
        std::array<int, 4> from; // for LT, LD, RT, RD: the corner of the positive run
    };
    // The first row reads: with H negated, LT must show what RT showed in the positive run, LD
    // what RD showed, and so on.
    const std::vector<TMirror> mirrors = {
        {-1, 1, {RT, RD, LT, LD}},
        {1, -1, {LD, LT, RD, RT}},
        {-1, -1, {RD, RT, LD, LT}},
    };
    const std::vector<std::array<std::string, 2>> centers = {
        {"10", "20"}, {"55.75", "37.62"}, {"-33.9", "-70.5"}, {"0", "0"}};
    for (const auto& [lat, lon] : centers) {
        const TCornerTexts positive = Calculate(lat, lon, 300, 100, '.');
        for (const TMirror& m : mirrors) {
            SCOPED_TRACE(testing::Message()
                         << lat << " " << lon << " H sign " << m.hSign << " V sign " << m.vSign);
            const TCornerTexts mirrored = Calculate(lat, lon, 300 * m.hSign, 100 * m.vSign, '.');
            for (int corner = 0; corner < 4; ++corner) {
                EXPECT_EQ(mirrored[2 * corner], positive[m.from[corner]]);
                EXPECT_EQ(mirrored[2 * corner + 1], positive[m.from[corner] + 1]);
            }
        }
    }
    // The comparisons above only relate runs to each other, and two runs wrong in the same way
    // would agree. These fixed texts tie the mirroring to a real position: with H negative, LT
    // lies east of the center.
    const TCornerTexts flipped = Calculate("10", "20", -200, 200, '.');
    EXPECT_EQ(flipped[0], N("10", "0", "3.24"));
    EXPECT_EQ(flipped[1], E("20", "0", "3.29"));
}

struct TFailureCase {
    std::string lat;
    std::string lon;
    std::string message;
};

// No field is written unless both center texts convert.
TEST(CalculateCorners, FailsBeforeAnyWriteOnABadCenter) {
    // Where both texts are bad, the latitude is the one reported. The overflow happens in radians:
    // 1.1e310 degrees is about 1.92e308 radians, past the double maximum of about 1.80e308. 1e5000
    // is beyond even an 80-bit extended number and is reported as invalid text instead.
    const std::vector<TFailureCase> cases = {
        {"abc", "0", "'abc' is not a valid floating point value"},
        {"abc", "xyz", "'abc' is not a valid floating point value"},
        {"0", "xyz", "'xyz' is not a valid floating point value"},
        {"", "0", "'' is not a valid floating point value"},
        {"0", " 1,5 ", "' 1,5 ' is not a valid floating point value"},
        {"1.1e310", "0", "Floating point overflow"},
        {"0", "-1.1e310", "Floating point overflow"},
        {"1e5000", "1e400", "'1e5000' is not a valid floating point value"},
    };
    for (const char separator : DecimalSeparators) {
        SCOPED_TRACE(SeparatorTrace(separator));
        for (const TFailureCase& c : cases) {
            SCOPED_TRACE(c.lat + " " + c.lon);
            TRecordingSink recorder;
            try {
                CalculateCorners(UnderSeparator(c.lat, separator), UnderSeparator(c.lon, separator),
                                 200, 200, separator, recorder.Sink());
                // Without this line a call that does not throw would skip the catch block and its
                // message check unnoticed.
                ADD_FAILURE() << "no failure";
            } catch (const EAppError& e) {
                EXPECT_EQ(e.what(), UnderSeparator(c.message, separator));
            }
            EXPECT_TRUE(recorder.writes.empty());
        }
    }
}

// The texts are passed without UnderSeparator on purpose: the same center that converts under the
// point must be refused under the comma, not read as some other number.
TEST(CalculateCorners, RejectsThePointUnderTheCommaSeparator) {
    TRecordingSink recorder;
    try {
        CalculateCorners("00.000000", "00.000000", 200, 200, ',', recorder.Sink());
        ADD_FAILURE() << "no failure";
    } catch (const EConvertError& e) {
        EXPECT_STREQ(e.what(), "'00.000000' is not a valid floating point value");
    }
    EXPECT_TRUE(recorder.writes.empty());
}

// A longitude too large to format fails after LTLat has its new text.
TEST(CalculateCorners, StopsAtTheFirstLongitudeThatCannotBeFormatted) {
    struct TPartialCase {
        std::string lon;
        std::string message;
    };
    // 1e19 converts to radians but is too large to format, while 1e18 still formats, as a later
    // test shows. 1e309 degrees is about 1.75e307 radians, so the center converts too, and the
    // overflow comes only when the corner is turned back into degrees.
    const std::vector<TPartialCase> cases = {
        {"1e19", "Invalid floating point operation"},
        {"-1e19", "Invalid floating point operation"},
        {"1e309", "Floating point overflow"},
    };
    for (const TPartialCase& c : cases) {
        SCOPED_TRACE(c.lon);
        TRecordingSink recorder;
        try {
            CalculateCorners("0", c.lon, 200, 200, '.', recorder.Sink());
            ADD_FAILURE() << "no failure";
        } catch (const EAppError& e) {
            EXPECT_EQ(e.what(), c.message);
        }
        // Fatal on a wrong count, since the next lines read element 0.
        ASSERT_EQ(recorder.writes.size(), 1u);
        EXPECT_EQ(recorder.writes[0].field, TCornerField::LTLat);
        EXPECT_EQ(recorder.writes[0].text, N("0", "0", "3.24"));
    }
}

// Here the arcsine's argument of the corner on the pole rounds just past +-1
// (found by search); with V negative that corner is LD, the second one.
TEST(CalculateCorners, StopsAtACornerWhoseArcsineArgumentRoundsPastOne) {
    // Half of V is 3780627.506 m, the 34 degrees between latitude 56 and the pole. A negative V
    // sends LD north, a positive one sends it south, so the two cases reach the argument from +1
    // and from -1.
    for (const auto& [lat, v] : {std::pair<std::string, double>{"56", -7561255.012},
                                 std::pair<std::string, double>{"-56", 7561255.012}}) {
        SCOPED_TRACE(lat);
        TRecordingSink recorder;
        try {
            CalculateCorners(lat, "0", 0, v, '.', recorder.Sink());
            ADD_FAILURE() << "no failure";
        } catch (const EInvalidOp& e) {
            EXPECT_STREQ(e.what(), "Invalid floating point operation");
        }
        // LT is complete and LD has written nothing: this failure comes from computing the point,
        // before its latitude goes out. A longitude that cannot be formatted, by contrast, leaves
        // its own corner's latitude written.
        ASSERT_EQ(recorder.writes.size(), 2u);
        EXPECT_EQ(recorder.writes[0].field, TCornerField::LTLat);
        EXPECT_EQ(recorder.writes[1].field, TCornerField::LTLon);
    }
}

// Compares only the start of each longitude, the letter E followed by the degrees in exponent
// form, so the minutes and seconds at this magnitude are left open.
TEST(CalculateCorners, FormatsHugeButTruncatableLongitudes) {
    const TCornerTexts texts = Calculate("0", "1e18", 0, 0, '.');
    for (std::size_t i = 1; i < texts.size(); i += 2)
        EXPECT_EQ(texts[i].substr(0, 5), "E1E18");
}

TEST(WriteCorners, WritesEachCornerBeforeComputingTheNext) {
    // A sink that fails on LDLat, as a failing change handler would.
    std::vector<TCornerField> seen;
    // The field is recorded before the throw, so the list includes the failing one. Ending there
    // shows that no further write follows and that the sink's exception reaches the caller.
    const TCornerSink sink = [&seen](TCornerField field, const std::string&) {
        seen.push_back(field);
        if (field == TCornerField::LDLat)
            throw EZeroDivide();
    };
    EXPECT_THROW(WriteCorners(ConvertCenter("10", "20", '.'), 200, 200, '.', sink), EZeroDivide);
    EXPECT_EQ(seen, (std::vector<TCornerField>{TCornerField::LTLat, TCornerField::LTLon,
                                               TCornerField::LDLat}));
}

struct TValueWrite {
    TCornerField field;
    std::string text;
    double degrees;
};

// Swallows the failure and returns what was written up to it. Callers recognise a failed run by a
// list shorter than eight entries.
std::vector<TValueWrite> WriteValues(TGeoPoint center, double h, double v) {
    std::vector<TValueWrite> writes;
    try {
        WriteCornerValues(center, h, v, '.',
                          [&writes](TCornerField field, const std::string& text, double degrees) {
                              writes.push_back({field, text, degrees});
                          });
    } catch (const EAppError&) {
    }
    return writes;
}

struct TValueCase {
    double Lat, Lon, H, V; // degrees, metres
};

// Poles, the antimeridian, failing and huge longitudes, zero and negative
// extents, and thousands of random rectangles.
std::vector<TValueCase> ValueCases() {
    // The longitude 1e19 is here to stop part of the way, so that partial output is compared as
    // well.
    std::vector<TValueCase> cases = {
        {55.75, 37.62, 200, 200},  {-33.8679, 151.2086, 500, 1000},
        {0, 179.9995, 200, 200},   {89.9999, 0, 50000, 50000},
        {-89.99999, 45, 300, 10},  {0, 0, 0, 0},
        {10, 20, -300, 20},        {1, 1e8, 1000, 1000},
        {0, 1e18, 10, 10},         {45, -120.5, 2e7, 1},
        {-60, 10, 500000, 100000}, {89.99, 0, 100, 1e5},
        {0, 1e19, 200, 200},       {-39.7042, 283.2383, 0.04, 1.6492},
    };
    // The extents are drawn as powers of ten, from 0.1 m to about 2e7 m, so small and huge
    // rectangles are equally represented. Longitudes run one and a half turns either way. The
    // braces evaluate their elements left to right, which fixes the order of the draws and with it
    // the sequence of cases.
    std::mt19937_64 random(20261217);
    std::uniform_real_distribution<double> lat(-90, 90), lon(-540, 540), extent(-1, 7.3);
    for (int i = 0; i < 3000; ++i)
        cases.push_back(
            {lat(random), lon(random), std::pow(10, extent(random)), std::pow(10, extent(random))});
    return cases;
}

// The factor is pi / 180 as a double. Going straight to radians leaves the text conversion out of
// the value tests.
TGeoPoint CenterRadians(const TValueCase& c) {
    return {c.Lat * 0.017453292519943295, c.Lon * 0.017453292519943295};
}

// The outline formats take their numbers from here: each must be a value
// its text is formatted from, the window's text must not change, and the
// number may leave the reference only by what the double computation vouches for.
TEST(WriteCornerValues, HandsOnTheWindowsTextsWithValuesThatFormatToThem) {
    for (const TValueCase& c : ValueCases()) {
        SCOPED_TRACE(testing::Message() << c.Lat << " " << c.Lon << " " << c.H << " " << c.V);
        const TGeoPoint center = CenterRadians(c);
        TRecordingSink texts;
        // A failure is expected for some cases. The sink keeps the writes made before it, and the
        // size check below then requires both functions to stop at the same field.
        try {
            WriteCorners(center, c.H, c.V, '.', texts.Sink());
        } catch (const EAppError&) {
        }
        const std::vector<TValueWrite> values = WriteValues(center, c.H, c.V);
        ASSERT_EQ(values.size(), texts.writes.size());
        const TDoubleCorners fast(center.Lat, center.Lon, c.H, c.V);
        for (std::size_t i = 0; i < values.size(); ++i) {
            const TValueWrite& write = values[i];
            EXPECT_EQ(write.field, texts.writes[i].field);
            EXPECT_EQ(write.text, texts.writes[i].text);
            // FormatDMS gives the angle without its letter, so the letter is chosen here from the
            // parity of the index.
            const char letter = i % 2 == 0 ? 'N' : 'E';
            EXPECT_EQ(write.text, letter + FormatDMS(write.degrees, '.'));
            // Write order is the order of TCorner.
            const auto corner = static_cast<TCorner>(i / 2);
            const TGeoPoint reference = ComputeCorner(center.Lat, center.Lon, c.H, c.V, corner);
            const double expected = i % 2 == 0 ? reference.Lat : reference.Lon;
            // A value is accepted in two ways: it equals the reference, or it is exactly the
            // double computation's value and lies within that computation's own bound of the
            // reference. Anything else fails, even if its text happens to match.
            if (write.degrees == expected)
                continue;
            TBoundedCorner bounded{};
            ASSERT_TRUE(fast.Corner(corner, bounded)) << CornerFieldName(write.field);
            const TBoundedDegrees& own = i % 2 == 0 ? bounded.Lat : bounded.Lon;
            EXPECT_EQ(write.degrees, own.Value);
            EXPECT_LE(std::fabs(write.degrees - expected), own.Bound);
        }
    }
}

// Writers of numbers alone skip the texts: their outline must still be the
// one the csv columns hold, and a line must fail after the same corners.
TEST(WriteCornerDegrees, GivesWriteCornerValuesValuesAndFailures) {
    for (const TValueCase& c : ValueCases()) {
        SCOPED_TRACE(testing::Message() << c.Lat << " " << c.Lon << " " << c.H << " " << c.V);
        const TGeoPoint center = CenterRadians(c);
        const std::vector<TValueWrite> values = WriteValues(center, c.H, c.V);
        std::vector<std::pair<TCornerField, double>> degrees;
        bool failed = false;
        try {
            WriteCornerDegrees(center, c.H, c.V, '.', [&degrees](TCornerField field, double value) {
                degrees.emplace_back(field, value);
            });
        } catch (const EAppError&) {
            failed = true;
        }
        // Failing must go together with an incomplete list, and the next check requires the same
        // number of fields before the stop.
        EXPECT_EQ(failed, values.size() < CornerFieldCount);
        ASSERT_EQ(degrees.size(), values.size());
        for (std::size_t i = 0; i < values.size(); ++i) {
            EXPECT_EQ(degrees[i].first, values[i].field);
            // Compares bits rather than values, because == would accept 0.0 for -0.0.
            EXPECT_EQ(std::bit_cast<std::uint64_t>(degrees[i].second),
                      std::bit_cast<std::uint64_t>(values[i].degrees));
        }
    }
}

// The radians must match to the last bit. A latitude of 180 is converted like any other number,
// without a range check, and blanks around the text are accepted.
TEST(ConvertCenter, ConvertsLatitudeThenLongitudeToRadians) {
    const TGeoPoint center = ConvertCenter("180", "-90", '.');
    EXPECT_EQ(center.Lat, 3.141592653589793);
    EXPECT_EQ(center.Lon, -1.5707963267948966);
    const TGeoPoint comma = ConvertCenter(" 55,75", "37,62 ", ',');
    EXPECT_EQ(comma.Lat, ConvertCenter("55.75", "37.62", '.').Lat);
    EXPECT_EQ(comma.Lon, ConvertCenter("55.75", "37.62", '.').Lon);
}

TEST(ComputeCorner, GivesTheCornerInDegrees) {
    const TGeoPoint center = ConvertCenter("55.75", "37.62", '.');
    const TGeoPoint rt = ComputeCorner(center.Lat, center.Lon, 200, 200, TCorner::RT);
    // The literal is split because a hex escape takes every hex digit that follows: "\xB045" would
    // be read as one escape.
    EXPECT_EQ(FormatDMS(rt.Lat, '.'), "55\xB0"
                                      "45'3.24\"");
    EXPECT_EQ(FormatDMS(rt.Lon, '.'), "37\xB0"
                                      "37'17.75\"");
    const TGeoPoint ld = ComputeCorner(center.Lat, center.Lon, 200, 200, TCorner::LD);
    EXPECT_EQ(FormatDMS(ld.Lat, '.'), "55\xB0"
                                      "44'56.76\"");
    EXPECT_EQ(FormatDMS(ld.Lon, '.'), "37\xB0"
                                      "37'6.25\"");
}

// Compared without a tolerance: the way through sines and arcsines must leave no residue at the
// origin. Since -0 equals 0, the sign of zero is not checked.
TEST(ComputeCorner, ZeroExtentsGiveTheCenterExactlyOnTheOrigin) {
    for (const TCorner corner : {TCorner::LT, TCorner::LD, TCorner::RT, TCorner::RD}) {
        const TGeoPoint p = ComputeCorner(0, 0, 0, 0, corner);
        EXPECT_EQ(p.Lat, 0);
        EXPECT_EQ(p.Lon, 0);
    }
}

TEST(ComputeCorner, FailsWhereTheDegreesExceedTheDoubleRange) {
    const double lambda1 = 1e307; // radians: about 5.7e308 degrees
    EXPECT_THROW(ComputeCorner(0, lambda1, 200, 200, TCorner::LT), EOverflow);
}

// The arguments are latitude, longitude, bearing and angular distance, all in radians, and so is
// the result, unlike the degrees from ComputeCorner. Bearing 0 is north and pi / 2 is east.
TEST(DestinationPoint, MovesAlongTheGreatCircle) {
    const Extended delta = 0.01L;
    const TGeoPoint north = DestinationPoint(0, 0, 0, delta);
    EXPECT_NEAR(north.Lat, 0.01, 1e-15);
    EXPECT_EQ(north.Lon, 0);
    const TGeoPoint east = DestinationPoint(0, 0, 1.5707963267948966, delta);
    EXPECT_NEAR(east.Lat, 0, 1e-15);
    EXPECT_NEAR(east.Lon, 0.01, 1e-15);
    // A quarter circle from the equator due north reaches the pole.
    const TGeoPoint pole = DestinationPoint(0, 1, 0, 1.5707963267948966L);
    // Only the latitude is checked, since longitude has no meaning on the pole.
    EXPECT_NEAR(pole.Lat, 1.5707963267948966, 1e-15);
}

// With both functions 0, the sine of the new latitude is 0 * cos(0.25) + 0 * sin(0.25) * cos(0.5)
// = 0. The longitude step is the arctangent of 0 over cos(0.25), also 0, so the start longitude 2
// comes back unchanged.
TEST(DestinationPoint, TreatsHugeAnglesAsHavingSineAndCosineZero) {
    // sin and cos of the start latitude are both 0: the destination is on
    // the equator, and the longitude does not move.
    const TGeoPoint p = DestinationPoint(1e300, 2, 0.5, 0.25L);
    EXPECT_EQ(p.Lat, 0);
    EXPECT_EQ(p.Lon, 2);
}

// Underflow is silent, 1e-4000 becoming 0, and infinity and NaN pass through. Only a finite value
// that a double cannot hold raises, on the negative side as well.
TEST(RoundToDouble, RaisesOverflowOnlyForFiniteValuesBeyondTheDoubleRange) {
    EXPECT_EQ(RoundToDouble(0.1L), 0.1);
    EXPECT_EQ(RoundToDouble(1e-4000L), 0);
    EXPECT_EQ(RoundToDouble(std::numeric_limits<double>::max()),
              std::numeric_limits<double>::max());
    EXPECT_TRUE(std::isinf(RoundToDouble(std::numeric_limits<Extended>::infinity())));
    EXPECT_TRUE(std::isnan(RoundToDouble(std::numeric_limits<Extended>::quiet_NaN())));
    for (const Extended x : {1e309L, -1e309L, 1e4000L}) {
        try {
            RoundToDouble(x);
            ADD_FAILURE() << "no failure";
        } catch (const EOverflow& e) {
            EXPECT_STREQ(e.what(), "Floating point overflow");
        }
    }
}

// The names are listed independently of WriteOrder, so a field moved there or misnamed in the
// function shows up here. Failure messages of other tests rely on these names.
TEST(CornerFieldName, NamesTheFieldsInWriteOrder) {
    const std::vector<std::string> names = {"LTLat", "LTLon", "LDLat", "LDLon",
                                            "RTLat", "RTLon", "RDLat", "RDLon"};
    for (std::size_t i = 0; i < WriteOrder.size(); ++i)
        EXPECT_EQ(CornerFieldName(WriteOrder[i]), names[i]);
}

} // namespace
