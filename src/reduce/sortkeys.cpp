/*
 * Orders list lines by record number, name or a distance held beside them. Each sort hands
 * OrderList a count, an "i belongs after j" test and a swap, so the lines are rearranged in place.
 */
#include "reduce/sortkeys.h"

#include "common/columns.h"
#include "common/number.h"
#include "reduce/listsort.h"

namespace reduce {

double NumberKey(const QString& line) { return common::LeadingNumber(common::Columns(line, 1, 3)); }

// The key runs from column 4 on, so the record number takes no part.
QString NameKey(const QString& line) { return common::FromColumn(line, 4); }

// Keys are read afresh from the lines at every comparison, as the list holds them.
void SortByNumber(QStringList& lines) {
    OrderList(
        int(lines.size()), [&](int i, int j) { return NumberKey(lines[i]) > NumberKey(lines[j]); },
        [&](int i, int j) { lines.swapItemsAt(i, j); });
}

void SortByName(QStringList& lines) {
    OrderList(
        int(lines.size()),
        [&](int i, int j) { return common::CompareByCode(NameKey(lines[i]), NameKey(lines[j])) > 0; },
        [&](int i, int j) { lines.swapItemsAt(i, j); });
}

// Each swap moves a line and its distance together, because entry k must keep belonging to line k.
// Differing sizes leave both untouched.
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

} // namespace reduce
