#include "listsort/sortkeys.h"

#include "common/columns.h"
#include "common/number.h"
#include "listsort/listsort.h"
#include "obsfile/fields.h"

#include <algorithm>

namespace listsort {

namespace {

constexpr int NumberWidth = obsfile::RecordNumberWidth;

// Keys are read at every comparison, so they are read in place: when the UTF-16 units of the
// record number field are no surrogates, they are its characters.
bool PlainStart(QStringView line) {
    const QStringView start = line.left(NumberWidth);
    return std::none_of(start.begin(), start.end(), [](QChar c) { return c.isSurrogate(); });
}

double NumberOf(QStringView line) {
    return PlainStart(line) ? common::LeadingNumber(line.left(NumberWidth))
                            : common::LeadingNumber(obsfile::RecordNumberField(line));
}

int CompareNames(QStringView a, QStringView b) {
    if (PlainStart(a) && PlainStart(b))
        return common::CompareByCode(a.mid(NumberWidth), b.mid(NumberWidth));
    return common::CompareByCode(obsfile::RecordTextOf(a), obsfile::RecordTextOf(b));
}

} // namespace

double NumberKey(const QString& line) {
    return NumberOf(line);
}

QString NameKey(const QString& line) {
    return obsfile::RecordTextOf(line).toString();
}

// Keys are read afresh from the lines at every comparison, as the list holds them.
void SortByNumber(QStringList& lines) {
    OrderList(
        int(lines.size()), [&](int i, int j) { return NumberOf(lines[i]) > NumberOf(lines[j]); },
        [&](int i, int j) { lines.swapItemsAt(i, j); });
}

void SortByName(QStringList& lines) {
    OrderList(
        int(lines.size()), [&](int i, int j) { return CompareNames(lines[i], lines[j]) > 0; },
        [&](int i, int j) { lines.swapItemsAt(i, j); });
}

void SortByDistance(QStringList& lines, std::vector<float>& distances) {
    if (size_t(lines.size()) != distances.size())
        return;
    OrderList(
        int(lines.size()), [&](int i, int j) { return distances[i] > distances[j]; },
        [&](int i, int j) {
            lines.swapItemsAt(i, j);
            SwapValues(distances[i], distances[j]);
        });
}

} // namespace listsort
