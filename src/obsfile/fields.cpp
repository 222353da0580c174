#include "obsfile/fields.h"

#include "common/columns.h"

namespace obsfile {

namespace {

constexpr auto L = Justification::Left;
constexpr auto R = Justification::Right;
constexpr auto Text = FieldKind::Text;
constexpr auto Number = FieldKind::Number;

constexpr const char* DateTip = "Date of the Event. Important for analysis of observations.";
constexpr const char* PersonalEquationTip = "Specify the time corrected for Personal Equation";

// The year is a number, yet left-justified like the texts.
const std::array<EventFieldLayout, EventFieldCount> eventFields{{
    {&EventHeader::Asteroid, "Asteroid", 1, 20, L, Text, "Asteroid",
     "Asteroid identifier. Used only for information"},
    {&EventHeader::Year, "Year", 21, 4, L, Number, "Year", DateTip},
    {&EventHeader::Month, "Month", 25, 2, R, Number, "Month", DateTip},
    {&EventHeader::Day, "Day", 27, 2, R, Number, "Day", DateTip},
    {&EventHeader::Star, "Star", 29, 10, L, Text, "Star", "Star identifier. Used only for information"},
    {&EventHeader::RAH, "RAH", 39, 2, R, Number, "RA hours", ""},
    {&EventHeader::RAM, "RAM", 41, 2, R, Number, "RA minutes", ""},
    {&EventHeader::RAS, "RAS", 43, 6, R, Number, "RA seconds", ""},
    {&EventHeader::DD, "DD", 49, 3, R, Number, "Dec degrees", ""},
    {&EventHeader::DM, "DM", 52, 2, R, Number, "Dec minutes", ""},
    {&EventHeader::DS, "DS", 54, 5, R, Number, "Dec seconds", ""},
    {&EventHeader::DRA, "DRA", 59, 6, R, Number, "Hourly motion in RA",
     "Hourly motion in RA, units - secs of time.  Value is critical for the analysis of the observations"},
    {&EventHeader::DDec, "DDec", 65, 6, R, Number, "Hourly motion in Dec",
     "Hourly motion in Dec, units - arcsecs. Value is critical for the analysis of the observations"},
    {&EventHeader::Parallax, "Parallax", 71, 6, R, Number, "Parallax",
     "Parallax of the asteroid, in arcsecs. Value is critical for the analysis of the observations."},
}};

const std::array<RecordFieldLayout, RecordFieldCount> recordFields{{
    {&ObservationRecord::Name, "Name", 1, 16, L, Text, "Observer name", ""},
    {&ObservationRecord::LongD, "LongD", 17, 4, R, Number, "Longitude degrees", ""},
    {&ObservationRecord::LongM, "LongM", 21, 2, R, Number, "Longitude minutes", ""},
    {&ObservationRecord::LongS, "LongS", 23, 4, R, Number, "Longitude seconds", ""},
    {&ObservationRecord::LatD, "LatD", 27, 3, R, Number, "Latitude degrees", ""},
    {&ObservationRecord::LatM, "LatM", 30, 2, R, Number, "Latitude minutes", ""},
    {&ObservationRecord::LatS, "LatS", 32, 4, R, Number, "Latitude seconds", ""},
    {&ObservationRecord::Alt, "Alt", 36, 4, R, Number, "Altitude", ""},
    {&ObservationRecord::TdH, "TdH", 40, 2, R, Number, "Disappearance hour", ""},
    {&ObservationRecord::TdM, "TdM", 42, 2, R, Number, "Disappearance minute", ""},
    {&ObservationRecord::TdS, "TdS", 44, 5, R, Number, "Disappearance second", PersonalEquationTip},
    {&ObservationRecord::TrH, "TrH", 49, 2, R, Number, "Reappearance hour", ""},
    {&ObservationRecord::TrM, "TrM", 51, 2, R, Number, "Reappearance minute", ""},
    {&ObservationRecord::TrS, "TrS", 53, 5, R, Number, "Reappearance second", PersonalEquationTip},
}};

} // namespace

const std::array<EventFieldLayout, EventFieldCount>& EventFields() {
    return eventFields;
}

const std::array<RecordFieldLayout, RecordFieldCount>& RecordFields() {
    return recordFields;
}

QStringView RecordNumberField(QStringView listLine) {
    return common::ColumnsView(listLine, 1, RecordNumberWidth);
}

QStringView RecordTextOf(QStringView listLine) {
    return common::FromColumnView(listLine, RecordNumberWidth + 1);
}

QStringView NameField(QStringView listLine) {
    const RecordFieldLayout& name = LayoutOf(RecordField::Name);
    return common::ColumnsView(listLine, ListLineColumn(name), name.width);
}

} // namespace obsfile
