#pragma once

#include <QString>
#include <QStringView>

#include <vector>

// The two fixed-column line formats of an observation file: the 76-character event header
// line and the 57-character observation record with its 3-character record number in front
// (the 60-character list line). All functions are pure: text in, text out. Columns count
// characters (see common/columns.h).
namespace obsfile {

/// The 14 event fields as the user typed them (or as decoded: raw columns, blanks included).
struct EventHeader {
    QString Asteroid, Year, Month, Day, Star, RAH, RAM, RAS, DD, DM, DS, DRA, DDec, Parallax;
    bool operator==(const EventHeader&) const = default;
};

/// The 14 observer fields, likewise.
struct ObservationRecord {
    QString Name, LongD, LongM, LongS, LatD, LatM, LatS, Alt, TdH, TdM, TdS, TrH, TrM, TrS;
    bool operator==(const ObservationRecord&) const = default;
};

inline constexpr int HeaderLength = 76;
inline constexpr int RecordLength = 57;
/// The record number field in front of the record text of a list line (see RecordNumberText).
inline constexpr int RecordNumberWidth = 3;
inline constexpr int ListLineLength = RecordNumberWidth + RecordLength;

/// The 76-character header line: each field trimmed of spaces, then left-justified (asteroid,
/// year, star) or right-justified (all others) and cut to its width.
QString EncodeHeader(const EventHeader& header);

/// The raw columns of a header line; a short line gives short or empty fields.
EventHeader DecodeHeader(QStringView line);

/// The 57-character record text: the name left-justified in 16 columns, every other field
/// right-justified in its width.
QString EncodeObservation(const ObservationRecord& record);

/// The raw columns of a 57-character record text (record columns 1..57).
ObservationRecord DecodeRecord(QStringView recordText);

/// The raw columns of a list line: the record text is the line from its 4th character.
ObservationRecord DecodeObservation(QStringView listLine);

/// The record number field of n: its decimal digits with spaces in front, of which the last
/// three characters remain (7 -> "  7", 1000 -> "000").
QString RecordNumberText(int n);

/// An entry that does not fit its field and whose stored form would say something else than
/// what was typed: a text field that loses characters, or a numeric field whose stored form
/// reads as another number or loses or gains its minus sign. A numeric entry whose cut form
/// reads the same (".00123" for "0.00123") is not listed.
struct FieldCut {
    int field;      ///< its place in EventFields() or RecordFields() (obsfile/fields.h)
    QString label;  ///< the field's label, e.g. "RA seconds"
    QString typed;  ///< the entry, trimmed of spaces
    QString stored; ///< what the field will hold, trimmed of spaces
};
std::vector<FieldCut> HeaderCuts(const EventHeader& header);
std::vector<FieldCut> RecordCuts(const ObservationRecord& record);

} // namespace obsfile
