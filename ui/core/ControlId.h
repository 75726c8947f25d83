/*
 * Identifies the window's controls by number and sorts them into groups. The values count up from
 * 0 and serve as indexes into the name table and as the bound of the center fields, so the
 * enumeration, the count and the table have to change together and keep one order.
 */
#pragma once
// The window's focusable controls, in tab order.

#include <array>
#include <cstddef>
#include <string_view>

// A control inserted before RzEdit_DecLon would count as a center field, because IsCenterField
// compares values.
enum class TControlId {
    RzNumericEdit_LatGrad,
    RzNumericEdit_LatMin,
    RzNumericEdit_LatSec,
    RzNumericEdit_LongGrad,
    RzNumericEdit_LongMin,
    RzNumericEdit_LongSec,
    RzEdit_CPLat_,
    RzEdit_CPLon_,
    RzEdit_DecLat,
    RzEdit_DecLon,
    RzNumericEdit_Vert,
    RzNumericEdit_Horiz,
    Button2,
    LTLat,
    LTLon,
    LDLat,
    LDLon,
    RTLat,
    RTLon,
    RDLat,
    RDLon,
    RzBitBtn_SaveKML,
    RzBitBtn_OtherCRS,
};

// One more than the last value, 22. A count above the number of names would leave empty names at
// the end of the table; one below it does not compile.
constexpr std::size_t ControlCount = 23;

constexpr std::array<std::string_view, ControlCount> ControlNames = {
    "RzNumericEdit_LatGrad",
    "RzNumericEdit_LatMin",
    "RzNumericEdit_LatSec",
    "RzNumericEdit_LongGrad",
    "RzNumericEdit_LongMin",
    "RzNumericEdit_LongSec",
    "RzEdit_CPLat_",
    "RzEdit_CPLon_",
    "RzEdit_DecLat",
    "RzEdit_DecLon",
    "RzNumericEdit_Vert",
    "RzNumericEdit_Horiz",
    "Button2",
    "LTLat",
    "LTLon",
    "LDLat",
    "LDLon",
    "RTLat",
    "RTLon",
    "RDLat",
    "RDLon",
    "RzBitBtn_SaveKML",
    "RzBitBtn_OtherCRS",
};

// `id` must be one of the enumerators, as its value is the index: LDLat is 15 and gives "LDLat".
constexpr std::string_view ControlName(TControlId id) {
    return ControlNames[static_cast<std::size_t>(id)];
}

// Numeric edits: the degree and minute fields and the two extent fields.
constexpr bool IsNumericEdit(TControlId id) {
    // The two seconds fields are left out, although their names begin like the others.
    return id == TControlId::RzNumericEdit_LatGrad || id == TControlId::RzNumericEdit_LatMin ||
           id == TControlId::RzNumericEdit_LongGrad || id == TControlId::RzNumericEdit_LongMin ||
           id == TControlId::RzNumericEdit_Vert || id == TControlId::RzNumericEdit_Horiz;
}

// The ten center-point fields, which come first in tab order.
constexpr bool IsCenterField(TControlId id) {
    // RzEdit_DecLon is 9, so the values 0 to 9 pass.
    return static_cast<int>(id) <= static_cast<int>(TControlId::RzEdit_DecLon);
}

constexpr bool IsButton(TControlId id) {
    return id == TControlId::Button2 || id == TControlId::RzBitBtn_SaveKML ||
           id == TControlId::RzBitBtn_OtherCRS;
}
