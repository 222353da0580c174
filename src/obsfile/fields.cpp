/*
 * Holds the column tables of the event header line and the record text, and cuts a list line into
 * its record number, record text and name. Encoding, decoding and the cut check all loop over
 * these tables, so a column or width changed here changes what is written and what is read alike.
 * The tables are constant and handed out by reference; the cutting functions return views and copy
 * nothing.
 */
#include "obsfile/fields.h"

#include "common/columns.h"

#include <QtGlobal>

namespace obsfile {

namespace {

// Short names that keep each row of the tables below to a line or two.
constexpr auto L = Justification::Left;
constexpr auto R = Justification::Right;
constexpr auto Text = FieldKind::Text;
constexpr auto Number = FieldKind::Number;

// QT_TRANSLATE_NOOP only marks the text for the translation tools; the pointer still leads to the
// English source text, so whoever shows it has to translate it in context "obsfile".
constexpr const char* DateTip =
    QT_TRANSLATE_NOOP("obsfile", "Date of the Event. Important for analysis of observations.");
constexpr const char* PersonalEquationTip =
    QT_TRANSLATE_NOOP("obsfile", "Specify the time corrected for Personal Equation");

// The year is a number, yet left-justified like the texts.
const std::array<EventFieldLayout, EventFieldCount> eventFields{{
    {&EventHeader::Asteroid, "Asteroid", 1, 20, L, Text, QT_TRANSLATE_NOOP("obsfile", "Asteroid"),
     QT_TRANSLATE_NOOP("obsfile", "Asteroid identifier. Used only for information")},
    {&EventHeader::Year, "Year", 21, 4, L, Number, QT_TRANSLATE_NOOP("obsfile", "Year"), DateTip},
    {&EventHeader::Month, "Month", 25, 2, R, Number, QT_TRANSLATE_NOOP("obsfile", "Month"), DateTip},
    {&EventHeader::Day, "Day", 27, 2, R, Number, QT_TRANSLATE_NOOP("obsfile", "Day"), DateTip},
    {&EventHeader::Star, "Star", 29, 10, L, Text, QT_TRANSLATE_NOOP("obsfile", "Star"),
     QT_TRANSLATE_NOOP("obsfile", "Star identifier. Used only for information")},
    {&EventHeader::RAH, "RAH", 39, 2, R, Number, QT_TRANSLATE_NOOP("obsfile", "RA hours"), ""},
    {&EventHeader::RAM, "RAM", 41, 2, R, Number, QT_TRANSLATE_NOOP("obsfile", "RA minutes"), ""},
    {&EventHeader::RAS, "RAS", 43, 6, R, Number, QT_TRANSLATE_NOOP("obsfile", "RA seconds"), ""},
    {&EventHeader::DD, "DD", 49, 3, R, Number, QT_TRANSLATE_NOOP("obsfile", "Dec degrees"), ""},
    {&EventHeader::DM, "DM", 52, 2, R, Number, QT_TRANSLATE_NOOP("obsfile", "Dec minutes"), ""},
    {&EventHeader::DS, "DS", 54, 5, R, Number, QT_TRANSLATE_NOOP("obsfile", "Dec seconds"), ""},
    {&EventHeader::DRA, "DRA", 59, 6, R, Number, QT_TRANSLATE_NOOP("obsfile", "Hourly motion in RA"),
     QT_TRANSLATE_NOOP("obsfile", "Hourly motion in RA, units - secs of time.  Value is critical for the "
                                  "analysis of the observations")},
    {&EventHeader::DDec, "DDec", 65, 6, R, Number, QT_TRANSLATE_NOOP("obsfile", "Hourly motion in Dec"),
     QT_TRANSLATE_NOOP(
         "obsfile",
         "Hourly motion in Dec, units - arcsecs. Value is critical for the analysis of the observations")},
    {&EventHeader::Parallax, "Parallax", 71, 6, R, Number, QT_TRANSLATE_NOOP("obsfile", "Parallax"),
     QT_TRANSLATE_NOOP(
         "obsfile",
         "Parallax of the asteroid, in arcsecs. Value is critical for the analysis of the observations.")},
}};

// The rows must stand in the order of RecordField, because LayoutOf uses the enum value as the
// index. They must also leave no gap: encoding just appends the fields one after another, while
// decoding reads at firstColumn. So each firstColumn is the previous one plus its width, as in 17
// + 4 = 21 for LongM, and the last field ends at 53 + 5 - 1 = 57. A row too few would still
// compile and leave an entry with a null member pointer at the end.
const std::array<RecordFieldLayout, RecordFieldCount> recordFields{{
    {&ObservationRecord::Name, "Name", 1, 16, L, Text, QT_TRANSLATE_NOOP("obsfile", "Observer name"), ""},
    {&ObservationRecord::LongD, "LongD", 17, 4, R, Number, QT_TRANSLATE_NOOP("obsfile", "Longitude degrees"),
     ""},
    {&ObservationRecord::LongM, "LongM", 21, 2, R, Number, QT_TRANSLATE_NOOP("obsfile", "Longitude minutes"),
     ""},
    {&ObservationRecord::LongS, "LongS", 23, 4, R, Number, QT_TRANSLATE_NOOP("obsfile", "Longitude seconds"),
     ""},
    {&ObservationRecord::LatD, "LatD", 27, 3, R, Number, QT_TRANSLATE_NOOP("obsfile", "Latitude degrees"),
     ""},
    {&ObservationRecord::LatM, "LatM", 30, 2, R, Number, QT_TRANSLATE_NOOP("obsfile", "Latitude minutes"),
     ""},
    {&ObservationRecord::LatS, "LatS", 32, 4, R, Number, QT_TRANSLATE_NOOP("obsfile", "Latitude seconds"),
     ""},
    {&ObservationRecord::Alt, "Alt", 36, 4, R, Number, QT_TRANSLATE_NOOP("obsfile", "Altitude"), ""},
    {&ObservationRecord::TdH, "TdH", 40, 2, R, Number, QT_TRANSLATE_NOOP("obsfile", "Disappearance hour"),
     ""},
    {&ObservationRecord::TdM, "TdM", 42, 2, R, Number, QT_TRANSLATE_NOOP("obsfile", "Disappearance minute"),
     ""},
    {&ObservationRecord::TdS, "TdS", 44, 5, R, Number, QT_TRANSLATE_NOOP("obsfile", "Disappearance second"),
     PersonalEquationTip},
    {&ObservationRecord::TrH, "TrH", 49, 2, R, Number, QT_TRANSLATE_NOOP("obsfile", "Reappearance hour"), ""},
    {&ObservationRecord::TrM, "TrM", 51, 2, R, Number, QT_TRANSLATE_NOOP("obsfile", "Reappearance minute"),
     ""},
    {&ObservationRecord::TrS, "TrS", 53, 5, R, Number, QT_TRANSLATE_NOOP("obsfile", "Reappearance second"),
     PersonalEquationTip},
}};

} // namespace

// The table lives as long as the program, so callers may keep the reference or pointers to its
// rows.
const std::array<EventFieldLayout, EventFieldCount>& EventFields() {
    return eventFields;
}

const std::array<RecordFieldLayout, RecordFieldCount>& RecordFields() {
    return recordFields;
}

// The view points into the caller's text, here and in the two functions below: the string behind
// listLine must outlive it, so a temporary QString must not be passed if the result is kept.
QStringView RecordNumberField(QStringView listLine) {
    return common::ColumnsView(listLine, 1, RecordNumberWidth);
}

// With a number field of three characters the text starts in column 4. Whatever follows the 57
// record characters is still part of the view; DecodeRecord passes over it because it reads by
// column.
QStringView RecordTextOf(QStringView listLine) {
    return common::FromColumnView(listLine, RecordNumberWidth + 1);
}

// Takes its place from the table, so it follows a change of the Name row: first column 1 + 3 = 4
// and width 16 give columns 4 to 19 of the list line.
QStringView NameField(QStringView listLine) {
    const RecordFieldLayout& name = LayoutOf(RecordField::Name);
    return common::ColumnsView(listLine, ListLineColumn(name), name.width);
}

} // namespace obsfile
