/*
 * Checks how ParseSystemName sorts typed text into a Gauss-Krueger family, UTM or a definition for
 * PROJ, and how it refuses the rest with an ECrsError that quotes the text. The kind decides which
 * member of the result is looked at: Family for GaussKruger, Definition for Definition, and
 * neither for Utm.
 */
#include "CrsError.h"
#include "SystemName.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct TNameCase {
    const char* Typed;
    TSystemKind Kind;
    const char* Expected; // family key, or the definition PROJ gets
};

// Case and surrounding white space do not matter for the short names, and an epsg prefix comes out
// in capitals. A PROJ string gains +type=crs only if it lacks it, while bracketed text passes
// unchanged.
const TNameCase NameCases[] = {
    {"sk42", TSystemKind::GaussKruger, "sk42"},
    {"SK95", TSystemKind::GaussKruger, "sk95"},
    {" gsk2011\n", TSystemKind::GaussKruger, "gsk2011"},
    {"UTM", TSystemKind::Utm, ""},
    {"epsg:28407", TSystemKind::Definition, "EPSG:28407"},
    {"+proj=tmerc +lon_0=38 +ellps=krass", TSystemKind::Definition,
     "+proj=tmerc +lon_0=38 +ellps=krass +type=crs"},
    {"+proj=utm +zone=37 +type=crs", TSystemKind::Definition, "+proj=utm +zone=37 +type=crs"},
    {"GEOGCRS[\"x\"]", TSystemKind::Definition, "GEOGCRS[\"x\"]"},
    {"projcs [\"x\"]", TSystemKind::Definition, "projcs [\"x\"]"},
};

} // namespace

TEST(ParseSystemName, ReadsEveryFormUsersType) {
    for (const TNameCase& c : NameCases) {
        SCOPED_TRACE(c.Typed);
        const TSystemName name = ParseSystemName(c.Typed);
        EXPECT_EQ(name.Kind, c.Kind);
        if (c.Kind == TSystemKind::GaussKruger) {
            EXPECT_EQ(name.Family->Key, c.Expected);
        } else if (c.Kind == TSystemKind::Definition) {
            EXPECT_EQ(name.Definition, c.Expected);
        }
    }
}

TEST(ParseSystemName, RefusesWhatNamesNoSystemQuotingIt) {
    for (const char* typed :
         {"", "   ", "sk43", "EPSG:", "EPSG:12a", "WGS84", "proj=tmerc", "[x]"}) {
        SCOPED_TRACE(typed);
        try {
            ParseSystemName(typed);
            ADD_FAILURE() << "accepted";
        } catch (const ECrsError& error) {
            EXPECT_EQ(error.Message().rfind("unknown coordinate system '", 0), 0u)
                << error.Message();
        }
    }
}

TEST(ParseSystemName, FamiliesCarryTheirZonesAndRussianNames) {
    // Base plus zone gives the EPSG code: 28400 + 7 is EPSG:28407.
    EXPECT_EQ(ParseSystemName("sk42").Family->EpsgBase, 28400);
    EXPECT_EQ(ParseSystemName("sk95").Family->EpsgBase, 20000);
    EXPECT_EQ(ParseSystemName("gsk2011").Family->EpsgBase, 20900);
    EXPECT_EQ(ParseSystemName("gsk2011").Family->Name, "ГСК-2011");
}
