#pragma once

#include "obsfile/records.h"

#include <QString>

#include <array>

// The one table of the fields of the two line formats. Each field is declared here once, in
// column order, and every user iterates the table: the encoders and decoders, the reduction's
// column reads, the recording window's boxes, the cut warning, the tests and the fuzzers.
namespace obsfile {

enum class Justification { Left, Right };

/// How a field's text is judged when it is cut: any cut of a text loses information; a
/// number's cut matters only when the stored form reads as another number (see FieldCut).
enum class FieldKind { Text, Number };

template <typename Fields> struct FieldLayout {
    QString Fields::*member;
    const char* name; ///< the member's name, "RAS"
    int firstColumn;  ///< 1-based, in the header line or in the 57-character record text
    int width;        ///< characters
    Justification justification;
    FieldKind kind;
    const char* label; ///< what the user reads for the field, "RA seconds" (translated in context "obsfile")
    const char* toolTip; ///< the box's tool tip, empty when it has none (translated in context "obsfile")

    int lastColumn() const { return firstColumn + width - 1; }
};

using EventFieldLayout = FieldLayout<EventHeader>;
using RecordFieldLayout = FieldLayout<ObservationRecord>;

inline constexpr int EventFieldCount = 14;
inline constexpr int RecordFieldCount = 14;

/// The event fields by their place in EventFields().
enum class EventField { Asteroid, Year, Month, Day, Star, RAH, RAM, RAS, DD, DM, DS, DRA, DDec, Parallax };
/// The record fields by their place in RecordFields().
enum class RecordField { Name, LongD, LongM, LongS, LatD, LatM, LatS, Alt, TdH, TdM, TdS, TrH, TrM, TrS };

/// The 14 fields of the event header line, in column order (Asteroid 1-20 ... Parallax 71-76).
const std::array<EventFieldLayout, EventFieldCount>& EventFields();

/// The 14 fields of the record text, in column order (Name 1-16 ... TrS 53-57). In a list line
/// every column lies three further on, behind the record number field.
const std::array<RecordFieldLayout, RecordFieldCount>& RecordFields();

inline const EventFieldLayout& LayoutOf(EventField field) {
    return EventFields()[size_t(field)];
}
inline const RecordFieldLayout& LayoutOf(RecordField field) {
    return RecordFields()[size_t(field)];
}

/// Column of a record field in a list line (the record number field comes first).
inline int ListLineColumn(const RecordFieldLayout& field) {
    return field.firstColumn + RecordNumberWidth;
}

/// The record number field of a list line as it stands (its first RecordNumberWidth characters,
/// blanks included; less when the line is shorter). A view into `listLine`.
QStringView RecordNumberField(QStringView listLine);

/// The record text of a list line: everything after the record number field. A view into
/// `listLine`.
QStringView RecordTextOf(QStringView listLine);

/// The observer's name field of a list line as it stands (blanks included). A view into
/// `listLine`.
QStringView NameField(QStringView listLine);

} // namespace obsfile
