#include "obsfile/records.h"

#include "obsfile/fields.h"

#include "common/columns.h"
#include "common/number.h"

#include <cmath>

namespace obsfile {

namespace {

template <typename Fields> QString fieldText(const FieldLayout<Fields>& f, QStringView entry) {
    return f.justification == Justification::Right ? common::RightField(entry, f.width)
                                                   : common::LeftField(entry, f.width);
}

template <typename Fields, size_t N>
QString encode(const std::array<FieldLayout<Fields>, N>& fields, const Fields& values) {
    QString line;
    for (const auto& f : fields)
        line += fieldText(f, values.*(f.member));
    return line;
}

template <typename Fields, size_t N>
Fields decode(const std::array<FieldLayout<Fields>, N>& fields, QStringView line) {
    Fields values;
    for (const auto& f : fields)
        values.*(f.member) = common::Columns(line, f.firstColumn, f.width);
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
std::vector<FieldCut> cuts(const std::array<FieldLayout<Fields>, N>& fields, const Fields& values) {
    std::vector<FieldCut> result;
    for (size_t i = 0; i < N; ++i) {
        const FieldLayout<Fields>& f = fields[i];
        const QStringView typed = common::TrimSpaces(values.*(f.member));
        if (common::CharCount(typed) <= f.width)
            continue;
        const QString stored = common::TrimSpaces(fieldText(f, typed)).toString();
        if (f.kind == FieldKind::Text || numberChanged(typed, stored))
            result.push_back({int(i), QString::fromLatin1(f.label), typed.toString(), stored});
    }
    return result;
}

} // namespace

QString EncodeHeader(const EventHeader& header) {
    return encode(EventFields(), header);
}

EventHeader DecodeHeader(QStringView line) {
    return decode(EventFields(), line);
}

QString EncodeObservation(const ObservationRecord& record) {
    return encode(RecordFields(), record);
}

ObservationRecord DecodeRecord(QStringView recordText) {
    return decode(RecordFields(), recordText);
}

ObservationRecord DecodeObservation(QStringView listLine) {
    return DecodeRecord(RecordTextOf(listLine));
}

QString RecordNumberText(int n) {
    // QString::number handles the whole int range (INT_MIN too); only the last three
    // characters of the right-justified digits remain.
    return common::RightField(QString::number(n), RecordNumberWidth);
}

std::vector<FieldCut> HeaderCuts(const EventHeader& header) {
    return cuts(EventFields(), header);
}

std::vector<FieldCut> RecordCuts(const ObservationRecord& record) {
    return cuts(RecordFields(), record);
}

} // namespace obsfile
