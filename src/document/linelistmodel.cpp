/*
 * Feeds Qt views from the line list it refers to, so there is no second copy to keep in step.
 */
#include "document/linelistmodel.h"

int LineListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(lines_.size());
}

QVariant LineListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= lines_.size())
        return {};
    if (role == Qt::DisplayRole)
        return DisplayText(lines_[index.row()]);
    if (role == Qt::EditRole || role == LineRole)
        return lines_[index.row()];
    return {};
}

QString LineListModel::DisplayText(const QString& line) {
    if (line.size() <= DisplayLength)
        return line;
    qsizetype keep = DisplayLength;
    // Cutting after a high surrogate would leave half a character, so such a line shows 299 code
    // units before the ellipsis.
    if (line[keep - 1].isHighSurrogate())
        --keep;
    return line.left(keep) + QChar(0x2026);
}

// Inverts `order`, which must be a permutation of all rows: {2, 0, 1} gives newRowOf {1, 2, 0}, so
// an index on old row 2 moves to row 0.
void LineListModel::movePersistentRows(const std::vector<int>& order) {
    std::vector<int> newRowOf(order.size());
    for (size_t i = 0; i < order.size(); ++i)
        newRowOf[size_t(order[i])] = int(i);
    const QModelIndexList from = persistentIndexList();
    QModelIndexList to;
    to.reserve(from.size());
    for (const QModelIndex& index : from)
        to.append(this->index(newRowOf[size_t(index.row())], index.column()));
    changePersistentIndexList(from, to);
}
