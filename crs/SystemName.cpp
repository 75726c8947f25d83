/*
 * Sorts the typed text into one of three kinds of system by trying the accepted forms in a fixed
 * order, where the first match wins. Blanks are trimmed once at the start, and text that fits no
 * form ends in ThrowUnknown, so ParseSystemName returns only recognised names. Only the form is
 * checked here: an EPSG code or a definition is passed on without asking PROJ whether it exists.
 * SystemLabel goes the other way, from the parsed result to text for messages.
 */
#include "SystemName.h"

#include "CrsError.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace {

// The EPSG ranges hold zones 4 to 32: from 18 degrees east across the
// antimeridian to 168 degrees west, the whole of Russia.
constexpr std::array<TZoneFamily, 3> Families{{
    {"sk42", "СК-42", 28400, 4, 32},
    {"sk95", "СК-95", 20000, 4, 32},
    {"gsk2011", "ГСК-2011", 20900, 4, 32},
}};

constexpr std::string_view Blanks = " \t\r\n";

// Opening keywords of the WKT forms PROJ reads (WKT1 and WKT2).
constexpr std::array<std::string_view, 10> WktKeywords{
    "PROJCS",  "GEOGCS",  "GEOCCS",   "COMPD_CS",    "PROJCRS",
    "GEOGCRS", "GEODCRS", "BOUNDCRS", "COMPOUNDCRS", "PROJECTEDCRS"};

std::string_view Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(Blanks);
    // Text of blanks alone becomes an empty view, which matches no form and is refused as unknown.
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(Blanks);
    return text.substr(first, last - first + 1);
}

bool SameLetters(std::string_view a, std::string_view b) {
    // The sizes are compared first because std::equal reads as many characters of b as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // The cast matters for Cyrillic bytes: where char is signed they are negative, and
               // std::tolower is undefined for such values.
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Only the word before the first bracket decides, in either case and with blanks allowed: "projcrs
// [" passes. The rest of the text is not parsed.
bool IsWkt(std::string_view text) {
    const auto bracket = text.find('[');
    if (bracket == std::string_view::npos) {
        return false;
    }
    const std::string_view keyword = Trimmed(text.substr(0, bracket));
    return std::any_of(WktKeywords.begin(), WktKeywords.end(),
                       [keyword](std::string_view k) { return SameLetters(k, keyword); });
}

[[noreturn]] void ThrowUnknown(std::string_view text) {
    throw ECrsError("unknown coordinate system '" + std::string(text) +
                    "': use sk42, sk95, gsk2011, utm, EPSG:code, a PROJ string (+proj=...) or WKT");
}

} // namespace

TSystemName ParseSystemName(std::string_view typed) {
    const std::string_view text = Trimmed(typed);
    for (const TZoneFamily& family : Families) {
        if (SameLetters(text, family.Key)) {
            // The pointer stays valid for the whole run, since Families has static storage.
            return {TSystemKind::GaussKruger, &family, {}};
        }
    }
    if (SameLetters(text, "utm")) {
        return {TSystemKind::Utm, nullptr, {}};
    }
    constexpr std::string_view EpsgPrefix = "EPSG:";
    // Requiring more than the prefix lets a bare "EPSG:" fall through to the final refusal.
    if (text.size() > EpsgPrefix.size() &&
        SameLetters(text.substr(0, EpsgPrefix.size()), EpsgPrefix)) {
        const std::string_view digits = text.substr(EpsgPrefix.size());
        if (!std::all_of(digits.begin(), digits.end(),
                         [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; })) {
            ThrowUnknown(text);
        }
        // The prefix is rebuilt in capitals, so "epsg:28407" is stored and later labelled as
        // "EPSG:28407".
        return {TSystemKind::Definition, nullptr, "EPSG:" + std::string(digits)};
    }
    if (text.starts_with('+')) {
        std::string definition(text);
        // Without it PROJ reads the string as an operation, not as a system.
        if (definition.find("+type=") == std::string::npos) {
            definition += " +type=crs";
        }
        return {TSystemKind::Definition, nullptr, definition};
    }
    if (IsWkt(text)) {
        return {TSystemKind::Definition, nullptr, std::string(text)};
    }
    ThrowUnknown(text);
}

std::string SystemLabel(const TSystemName& system) {
    switch (system.Kind) {
    case TSystemKind::GaussKruger:
        return std::string(system.Family->Key);
    case TSystemKind::Utm:
        return "utm";
    case TSystemKind::Definition:
        break;
    }
    return system.Definition;
}
