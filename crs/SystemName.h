#pragma once
// The names by which a user picks a coordinate system for the corners:
//   sk42, sk95, gsk2011  Gauss-Krueger 6-degree zones on Pulkovo 1942,
//                        Pulkovo 1995 and GSK-2011, the zone of the centre;
//   utm                  WGS 84 / UTM, the centre's zone and hemisphere;
//   EPSG:NNNN            any system of PROJ's database by its code;
//   +proj=...            a PROJ string (a regional system is published so);
//   PROJCRS[...], ...    WKT.
// Legal: "sk42", "SK95", " utm ", "epsg:28407", "+proj=tmerc +lon_0=38 ...".
// Illegal (ECrsError naming the text): "", "sk43", "EPSG:", "EPSG:12a".

#include <string>
#include <string_view>

// A family of Gauss-Krueger zones: zone N is EPSG code EpsgBase + N and is
// centred on longitude 6N - 3.
struct TZoneFamily {
    std::string_view Key;  // as typed: "sk42"
    std::string_view Name; // as users write it, UTF-8: "СК-42"
    int EpsgBase;          // 28400
    int FirstZone;         // 4
    int LastZone;          // 32
};

enum class TSystemKind { GaussKruger, Utm, Definition };

struct TSystemName {
    TSystemKind Kind = TSystemKind::Definition;
    const TZoneFamily* Family = nullptr; // GaussKruger only
    std::string Definition;              // Definition only, as PROJ takes it
};

TSystemName ParseSystemName(std::string_view text);

// The text the user gave, as messages quote it: the family's key, "utm", or
// the definition.
std::string SystemLabel(const TSystemName& system);
