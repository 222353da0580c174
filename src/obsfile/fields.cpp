/*
 * Describes both line formats as constant tables that the encoders, decoders and cut check walk
 * row by row. encode joins fields in table order without looking at firstColumn, while decode cuts
 * by firstColumn and width, so each row must begin where the previous one ends, or a written line
 * reads back shifted. LayoutOf and FieldCut identify a field by its row number, so the order must
 * also match the enums EventField and RecordField.
 */
#include "obsfile/fields.h"

namespace obsfile {

namespace {

constexpr auto L = Justification::Left;
// Besides the padding, this decides which end a too long entry loses: RightField keeps the last
// characters, so "12.3456" in the six columns of RAS becomes "2.3456".
constexpr auto R = Justification::Right;
constexpr auto Text = FieldKind::Text;
constexpr auto Number = FieldKind::Number;

constexpr const char* DateTip = "Date of the Event. Important for analysis of observations.";
constexpr const char* PersonalEquationTip = "Specify the time corrected for Personal Equation";

// The year is a number, yet left-justified like the texts.
const std::array<EventFieldLayout, EventFieldCount> eventFields{{
    {&EventHeader::Asteroid, "Asteroid", 1, 20, L, Text, "Asteroid",
     "Asteroid identifier. Used only for information", "txtAsteroid"},
    {&EventHeader::Year, "Year", 21, 4, L, Number, "Year", DateTip, "txtYear"},
    {&EventHeader::Month, "Month", 25, 2, R, Number, "Month", DateTip, "txtMonth"},
    {&EventHeader::Day, "Day", 27, 2, R, Number, "Day", DateTip, "txtDay"},
    {&EventHeader::Star, "Star", 29, 10, L, Text, "Star", "Star identifier. Used only for information",
     "txtStar"},
    {&EventHeader::RAH, "RAH", 39, 2, R, Number, "RA hours", "", "txtRAH"},
    {&EventHeader::RAM, "RAM", 41, 2, R, Number, "RA minutes", "", "txtRAM"},
    {&EventHeader::RAS, "RAS", 43, 6, R, Number, "RA seconds", "", "txtRAS"},
    {&EventHeader::DD, "DD", 49, 3, R, Number, "Dec degrees", "", "txtDD"},
    {&EventHeader::DM, "DM", 52, 2, R, Number, "Dec minutes", "", "txtDM"},
    {&EventHeader::DS, "DS", 54, 5, R, Number, "Dec seconds", "", "txtDS"},
    {&EventHeader::DRA, "DRA", 59, 6, R, Number, "Hourly motion in RA",
     "Hourly motion in RA, units - secs of time.  Value is critical for the analysis of the observations",
     "txtDRA"},
    {&EventHeader::DDec, "DDec", 65, 6, R, Number, "Hourly motion in Dec",
     "Hourly motion in Dec, units - arcsecs. Value is critical for the analysis of the observations",
     "txtDDec"},
    {&EventHeader::Parallax, "Parallax", 71, 6, R, Number, "Parallax",
     "Parallax of the asteroid, in arcsecs. Value is critical for the analysis of the observations.",
     "txtParallax"},
}};

// Columns count from the start of the record text: TdS begins at 44 here but at 47 in a list line.
// The widths must add up to RecordLength, the length by which ParseObservationFile recognises a
// record without a number.
const std::array<RecordFieldLayout, RecordFieldCount> recordFields{{
    {&ObservationRecord::Name, "Name", 1, 16, L, Text, "Observer name", "", "txtName"},
    {&ObservationRecord::LongD, "LongD", 17, 4, R, Number, "Longitude degrees", "", "txtLongD"},
    {&ObservationRecord::LongM, "LongM", 21, 2, R, Number, "Longitude minutes", "", "txtLongM"},
    {&ObservationRecord::LongS, "LongS", 23, 4, R, Number, "Longitude seconds", "", "txtLongS"},
    {&ObservationRecord::LatD, "LatD", 27, 3, R, Number, "Latitude degrees", "", "txtLatD"},
    {&ObservationRecord::LatM, "LatM", 30, 2, R, Number, "Latitude minutes", "", "txtLatM"},
    {&ObservationRecord::LatS, "LatS", 32, 4, R, Number, "Latitude seconds", "", "txtLatS"},
    {&ObservationRecord::Alt, "Alt", 36, 4, R, Number, "Altitude", "", "txtAlt"},
    {&ObservationRecord::TdH, "TdH", 40, 2, R, Number, "Disappearance hour", "", "txtTdH"},
    {&ObservationRecord::TdM, "TdM", 42, 2, R, Number, "Disappearance minute", "", "txtTdM"},
    {&ObservationRecord::TdS, "TdS", 44, 5, R, Number, "Disappearance second", PersonalEquationTip, "txtTdS"},
    {&ObservationRecord::TrH, "TrH", 49, 2, R, Number, "Reappearance hour", "", "txtTrH"},
    {&ObservationRecord::TrM, "TrM", 51, 2, R, Number, "Reappearance minute", "", "txtTrM"},
    {&ObservationRecord::TrS, "TrS", 53, 5, R, Number, "Reappearance second", PersonalEquationTip, "txtTrS"},
}};

} // namespace

// The table is built from constant expressions, so it is ready even for static initialisers
// elsewhere, and the reference stays valid for the whole run.
const std::array<EventFieldLayout, EventFieldCount>& EventFields() {
    return eventFields;
}

// The array size is fixed: a surplus row does not compile, but a missing one does and leaves a
// null member pointer for encode to dereference.
const std::array<RecordFieldLayout, RecordFieldCount>& RecordFields() {
    return recordFields;
}

} // namespace obsfile
