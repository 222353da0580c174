// The details after the fixed columns of a record line and of the header line: any text reads
// without harm, and writing the items back with every key set to the text it holds (what Replace
// does when no control changed) gives a line that reads as the same details, and is written the
// same way again; a text value (a light curve's path) encoded as a detail reads back as it was.
#include "obsfile/details.h"

#include <QString>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

using namespace obsfile;

namespace {

void check(bool ok) {
    if (!ok)
        std::abort();
}

std::vector<DetailEdit> unchangedEdits(const QString& line) {
    const std::array<QString, RecordKeyCount> shown = LastRecordValues(line);
    std::vector<DetailEdit> edits;
    for (int k = 0; k < RecordKeyCount; ++k) {
        const QString& value = shown[size_t(k)];
        edits.push_back(
            {KeyName(RecordKey(k)), value.isEmpty() ? std::nullopt : std::optional<QString>(value)});
    }
    return edits;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const RecordDetails d = ParseRecordDetails(text);
    const std::vector<DetailItem> items = ReadTail(text, RecordDetailColumn).items;
    ParseHeaderDetails(text);
    // A path or a column name written as a detail reads back as it was.
    check(DetailText(DetailValueOf(text)) == text && !DetailValueOf(text).contains(u' '));
    for (const DetailItem& item : items) {
        check(!item.text.isEmpty() && !item.text.contains(u' '));
        if (const std::optional<double> v = StrictNumber(item.value)) {
            const std::optional<double> back = StrictNumber(PlainNumber(*v));
            check(back && std::memcmp(&*back, &*v, sizeof(double)) == 0);
        }
    }
    QString error;
    const std::optional<QString> edited = EditRecordDetails(text, unchangedEdits(text), &error);
    // A value read from a line never holds a blank, and a line with other text after the fixed
    // columns has no items, so nothing is refused.
    check(edited.has_value());
    // An empty value ("sigmaD=") shows as an empty control, which is the default: it goes.
    const bool emptyKnownValue = std::any_of(items.begin(), items.end(), [](const DetailItem& i) {
        return !i.key.isEmpty() && i.value.isEmpty() && !DetailValueReads(i.key, i.value);
    });
    if (items.empty() || emptyKnownValue)
        return 0;
    check(ParseRecordDetails(*edited) == d && ReadTail(*edited, RecordDetailColumn).items == items);
    check(EditRecordDetails(*edited, unchangedEdits(*edited), nullptr) == edited);
    return 0;
}
