// The header and record line formats. Decoding any text and encoding the fields again gives a
// line of exactly 76 (57) characters, and gives the original line back exactly when it has 76
// (57) characters and every field survives the trimming of spaces that encoding does: a field
// of spaces only, or a left-justified field that does not begin with a space, or a
// right-justified one that does not end with one. Typed entries (the input cut at '|') are
// stored in their columns: an entry that fits reads back as typed, trimmed of spaces.
#include "obsfile/records.h"

#include "common/columns.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>

using namespace obsfile;

namespace {

void check(bool ok) {
    if (!ok)
        std::abort();
}

// Column widths in column order, and which fields are left-justified (the asteroid, the year
// and the star; the observer's name); all others are right-justified.
struct Layout {
    std::array<int, 14> width;
    std::array<bool, 14> left;
};
constexpr Layout headerLayout{{20, 4, 2, 2, 10, 2, 2, 6, 3, 2, 5, 6, 6, 6}, {true, true, false, false, true}};
constexpr Layout recordLayout{{16, 4, 2, 4, 3, 2, 4, 4, 2, 2, 5, 2, 2, 5}, {true}};

template <typename Fields> std::array<QString*, 14> fieldsOf(Fields& f);
template <> std::array<QString*, 14> fieldsOf(EventHeader& h) {
    return {&h.Asteroid, &h.Year, &h.Month, &h.Day, &h.Star, &h.RAH,  &h.RAM,
            &h.RAS,      &h.DD,   &h.DM,    &h.DS,  &h.DRA,  &h.DDec, &h.Parallax};
}
template <> std::array<QString*, 14> fieldsOf(ObservationRecord& r) {
    return {&r.Name, &r.LongD, &r.LongM, &r.LongS, &r.LatD, &r.LatM, &r.LatS,
            &r.Alt,  &r.TdH,   &r.TdM,   &r.TdS,   &r.TrH,  &r.TrM,  &r.TrS};
}

bool survivesTrimming(QStringView field, bool left) {
    return common::TrimSpaces(field).isEmpty() || (left ? field.front() != u' ' : field.back() != u' ');
}

template <typename Fields, typename Decode, typename Encode>
void decodeThenEncode(const QString& line, const Layout& layout, int length, Decode decode, Encode encode) {
    Fields fields = decode(line);
    const std::array<QString*, 14> f = fieldsOf(fields);
    bool same = common::CharCount(line) == length;
    for (size_t i = 0; i < f.size(); ++i) {
        check(common::CharCount(*f[i]) <= layout.width[i]);
        same = same && survivesTrimming(*f[i], layout.left[i]);
    }
    const QString encoded = encode(fields);
    check(common::CharCount(encoded) == length);
    check((encoded == line) == same);
}

template <typename Fields, typename Decode, typename Encode>
void typedEntries(const QString& text, const Layout& layout, int length, Decode decode, Encode encode) {
    const QStringList entries = text.split(u'|');
    Fields typed;
    const std::array<QString*, 14> f = fieldsOf(typed);
    for (size_t i = 0; i < f.size() && i < size_t(entries.size()); ++i)
        *f[i] = entries[qsizetype(i)];
    const QString encoded = encode(typed);
    check(common::CharCount(encoded) == length);
    Fields stored = decode(encoded);
    const std::array<QString*, 14> s = fieldsOf(stored);
    for (size_t i = 0; i < f.size(); ++i) {
        check(common::CharCount(*s[i]) == layout.width[i]);
        const QStringView entry = common::TrimSpaces(*f[i]);
        if (common::CharCount(entry) <= layout.width[i])
            check(common::TrimSpaces(*s[i]) == entry);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));

    decodeThenEncode<EventHeader>(text, headerLayout, HeaderLength, DecodeHeader, EncodeHeader);
    decodeThenEncode<ObservationRecord>(text, recordLayout, RecordLength, DecodeRecord, EncodeObservation);
    // A list line: the record text starts at its 4th character.
    check(DecodeObservation(text) == DecodeRecord(common::FromColumn(text, 4)));
    // Decoded fields always fit, so nothing is reported as cut.
    check(HeaderCuts(DecodeHeader(text)).empty());
    check(RecordCuts(DecodeRecord(text)).empty());

    typedEntries<EventHeader>(text, headerLayout, HeaderLength, DecodeHeader, EncodeHeader);
    typedEntries<ObservationRecord>(text, recordLayout, RecordLength, DecodeRecord, EncodeObservation);

    if (size >= 4) {
        int32_t n;
        std::memcpy(&n, data, sizeof n);
        check(RecordNumberText(n).size() == 3);
    }
    return 0;
}
