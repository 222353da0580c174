#include "obsfile/records.h"

#include "common/columns.h"
#include "common/number.h"

#include <array>
#include <cmath>

namespace obsfile {

namespace {

// How a field is filled and when cutting it changes what it says.
enum class Kind {
    Text,   // left-justified free text: any cut loses information
    Left,   // left-justified number (the year)
    Number, // right-justified number
};

template <typename Fields> struct Field {
    QString Fields::*member;
    int width;
    Kind kind;
    const char* box;
    const char* label;
};

using HeaderField = Field<EventHeader>;
using RecordField = Field<ObservationRecord>;

// The header line, in column order (1-20, 21-24, ..., 71-76).
const std::array<HeaderField, 14> headerFields{{
    {&EventHeader::Asteroid, 20, Kind::Text, "txtAsteroid", "Asteroid"},
    {&EventHeader::Year, 4, Kind::Left, "txtYear", "Year"},
    {&EventHeader::Month, 2, Kind::Number, "txtMonth", "Month"},
    {&EventHeader::Day, 2, Kind::Number, "txtDay", "Day"},
    {&EventHeader::Star, 10, Kind::Text, "txtStar", "Star"},
    {&EventHeader::RAH, 2, Kind::Number, "txtRAH", "RA hours"},
    {&EventHeader::RAM, 2, Kind::Number, "txtRAM", "RA minutes"},
    {&EventHeader::RAS, 6, Kind::Number, "txtRAS", "RA seconds"},
    {&EventHeader::DD, 3, Kind::Number, "txtDD", "Dec degrees"},
    {&EventHeader::DM, 2, Kind::Number, "txtDM", "Dec minutes"},
    {&EventHeader::DS, 5, Kind::Number, "txtDS", "Dec seconds"},
    {&EventHeader::DRA, 6, Kind::Number, "txtDRA", "Hourly motion in RA"},
    {&EventHeader::DDec, 6, Kind::Number, "txtDDec", "Hourly motion in Dec"},
    {&EventHeader::Parallax, 6, Kind::Number, "txtParallax", "Parallax"},
}};

// The record text, in column order (1-16, 17-20, ..., 53-57).
const std::array<RecordField, 14> recordFields{{
    {&ObservationRecord::Name, 16, Kind::Text, "txtName", "Observer name"},
    {&ObservationRecord::LongD, 4, Kind::Number, "txtLongD", "Longitude degrees"},
    {&ObservationRecord::LongM, 2, Kind::Number, "txtLongM", "Longitude minutes"},
    {&ObservationRecord::LongS, 4, Kind::Number, "txtLongS", "Longitude seconds"},
    {&ObservationRecord::LatD, 3, Kind::Number, "txtLatD", "Latitude degrees"},
    {&ObservationRecord::LatM, 2, Kind::Number, "txtLatM", "Latitude minutes"},
    {&ObservationRecord::LatS, 4, Kind::Number, "txtLatS", "Latitude seconds"},
    {&ObservationRecord::Alt, 4, Kind::Number, "txtAlt", "Altitude"},
    {&ObservationRecord::TdH, 2, Kind::Number, "txtTdH", "Disappearance hour"},
    {&ObservationRecord::TdM, 2, Kind::Number, "txtTdM", "Disappearance minute"},
    {&ObservationRecord::TdS, 5, Kind::Number, "txtTdS", "Disappearance second"},
    {&ObservationRecord::TrH, 2, Kind::Number, "txtTrH", "Reappearance hour"},
    {&ObservationRecord::TrM, 2, Kind::Number, "txtTrM", "Reappearance minute"},
    {&ObservationRecord::TrS, 5, Kind::Number, "txtTrS", "Reappearance second"},
}};

template <typename Fields> QString fieldText(const Field<Fields>& f, QStringView entry) {
    return f.kind == Kind::Number ? common::RightField(entry, f.width) : common::LeftField(entry, f.width);
}

template <typename Fields, size_t N>
QString encode(const std::array<Field<Fields>, N>& fields, const Fields& values) {
    QString line;
    for (const auto& f : fields)
        line += fieldText(f, values.*(f.member));
    return line;
}

template <typename Fields, size_t N>
Fields decode(const std::array<Field<Fields>, N>& fields, QStringView line) {
    Fields values;
    qsizetype first = 1;
    for (const auto& f : fields) {
        values.*(f.member) = common::Columns(line, first, f.width);
        first += f.width;
    }
    return values;
}

// Whether the stored form of a number says something else than the typed one. The degree
// fields take their sign from a minus sign anywhere in their columns, so a minus sign that
// comes or goes counts even where the leading number stays the same.
bool numberChanged(QStringView typed, QStringView stored) {
    const double a = common::LeadingNumber(typed);
    const double b = common::LeadingNumber(stored);
    return a != b || std::signbit(a) != std::signbit(b) || typed.contains(u'-') != stored.contains(u'-');
}

template <typename Fields, size_t N>
std::vector<FieldCut> cuts(const std::array<Field<Fields>, N>& fields, const Fields& values) {
    std::vector<FieldCut> result;
    for (const auto& f : fields) {
        const QStringView typed = common::TrimSpaces(values.*(f.member));
        if (common::CharCount(typed) <= f.width)
            continue;
        const QString stored = common::TrimSpaces(fieldText(f, typed)).toString();
        if (f.kind == Kind::Text || numberChanged(typed, stored))
            result.push_back(
                {QString::fromLatin1(f.box), QString::fromLatin1(f.label), typed.toString(), stored});
    }
    return result;
}

} // namespace

QString EncodeHeader(const EventHeader& header) {
    return encode(headerFields, header);
}

EventHeader DecodeHeader(QStringView line) {
    return decode(headerFields, line);
}

QString EncodeObservation(const ObservationRecord& record) {
    return encode(recordFields, record);
}

ObservationRecord DecodeRecord(QStringView recordText) {
    return decode(recordFields, recordText);
}

ObservationRecord DecodeObservation(QStringView listLine) {
    return DecodeRecord(common::FromColumn(listLine, 4));
}

QString RecordNumberText(int n) {
    // QString::number handles the whole int range (INT_MIN too); only the last three
    // characters of the right-justified digits remain.
    return common::RightField(QString::number(n), 3);
}

std::vector<FieldCut> HeaderCuts(const EventHeader& header) {
    return cuts(headerFields, header);
}

std::vector<FieldCut> RecordCuts(const ObservationRecord& record) {
    return cuts(recordFields, record);
}

} // namespace obsfile
