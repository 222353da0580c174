// The header and record line formats. Decoding any text and encoding the fields again gives a
// line of exactly 76 (57) characters, and gives the original line back exactly when it has 76
// (57) characters and every field survives the trimming of spaces that encoding does: a field
// of spaces only, or a left-justified field that does not begin with a space, or a
// right-justified one that does not end with one. Typed entries (the input cut at '|') are
// stored in their columns: an entry that fits reads back as typed, trimmed of spaces.
#include "obsfile/fields.h"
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

bool survivesTrimming(QStringView field, bool left) {
    return common::TrimSpaces(field).isEmpty() || (left ? field.front() != u' ' : field.back() != u' ');
}

// The fields come from the one field table; the lengths checked below are the formats' own.
template <typename Fields, size_t N, typename Decode, typename Encode>
void decodeThenEncode(const QString& line, const std::array<FieldLayout<Fields>, N>& table, int length,
                      Decode decode, Encode encode) {
    Fields fields = decode(line);
    bool same = common::CharCount(line) == length;
    for (const FieldLayout<Fields>& layout : table) {
        const QString& f = fields.*(layout.member);
        check(common::CharCount(f) <= layout.width);
        same = same && survivesTrimming(f, layout.justification == Justification::Left);
    }
    const QString encoded = encode(fields);
    check(common::CharCount(encoded) == length);
    check((encoded == line) == same);
}

template <typename Fields, size_t N, typename Decode, typename Encode>
void typedEntries(const QString& text, const std::array<FieldLayout<Fields>, N>& table, int length,
                  Decode decode, Encode encode) {
    const QStringList entries = text.split(u'|');
    Fields typed;
    for (size_t i = 0; i < N && i < size_t(entries.size()); ++i)
        typed.*(table[i].member) = entries[qsizetype(i)];
    const QString encoded = encode(typed);
    check(common::CharCount(encoded) == length);
    const Fields stored = decode(encoded);
    for (const FieldLayout<Fields>& layout : table) {
        const QString& s = stored.*(layout.member);
        check(common::CharCount(s) == layout.width);
        // Each field stands in its own columns of the line.
        check(common::Columns(encoded, layout.firstColumn, layout.width) == s);
        const QStringView entry = common::TrimSpaces(typed.*(layout.member));
        if (common::CharCount(entry) <= layout.width)
            check(common::TrimSpaces(s) == entry);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));

    decodeThenEncode(text, EventFields(), HeaderLength, DecodeHeader, EncodeHeader);
    decodeThenEncode(text, RecordFields(), RecordLength, DecodeRecord, EncodeObservation);
    // A list line: the record text starts at its 4th character.
    check(DecodeObservation(text) == DecodeRecord(common::FromColumn(text, 4)));
    // Decoded fields always fit, so nothing is reported as cut.
    check(HeaderCuts(DecodeHeader(text)).empty());
    check(RecordCuts(DecodeRecord(text)).empty());

    typedEntries(text, EventFields(), HeaderLength, DecodeHeader, EncodeHeader);
    typedEntries(text, RecordFields(), RecordLength, DecodeRecord, EncodeObservation);

    if (size >= 4) {
        int32_t n;
        std::memcpy(&n, data, sizeof n);
        check(RecordNumberText(n).size() == 3);
    }
    return 0;
}
