/*
 * Narrows the document's lines to those the last reduction read, and takes texts, ticks and sort
 * order from that reduction rather than from the lines. Each reduction pins its rows to lines with
 * persistent indexes; a reverse table from line to reduction row is rebuilt from these on the
 * first question after a change. Filter, comparison and data all ask that table, so it has to be
 * marked stale before the proxy reacts to moved lines. Ticking changes nothing here and only sends
 * a request out.
 */
#include "document/observerlistmodel.h"

#include "common/columns.h"
#include "document/eventdocument.h"

ObserverListModel::ObserverListModel(EventDocument& document, QObject* parent)
    : QSortFilterProxyModel(parent), document_(document) {
    // Before the proxy's own handlers, which filter the rows a change brings: the lines' rows in
    // the reduction are looked up anew once the change is made.
    QAbstractItemModel* lines = document_.linesModel();
    // Only raises the flag: the lines have not changed yet when these signals come, so a table
    // rebuilt here would hold the old rows.
    const auto moved = [this] { stale_ = true; };
    connect(lines, &QAbstractItemModel::rowsAboutToBeInserted, this, moved);
    connect(lines, &QAbstractItemModel::rowsAboutToBeRemoved, this, moved);
    connect(lines, &QAbstractItemModel::layoutAboutToBeChanged, this, moved);
    connect(lines, &QAbstractItemModel::modelAboutToBeReset, this, moved);
    setSourceModel(lines);
    setDynamicSortFilter(false); // the texts are the reduction's: sorted again when it is made
    connect(&document_, &EventDocument::reduced, this, &ObserverListModel::takeReduction);
    takeReduction();
}

void ObserverListModel::takeReduction() {
    const qsizetype rows =
        std::min<qsizetype>(document_.reduction().Observers.size(), sourceModel()->rowCount());
    // Rows are paired by position, so this relies on the lines still standing in the order they
    // were reduced in. The smaller count keeps the indexes within both lists.
    reduced_.clear();
    for (int k = 0; k < rows; ++k)
        reduced_.emplace_back(sourceModel()->index(k, 0));
    // Comes before the filter and sort below, which ask reducedRow and would otherwise be answered
    // from the previous reduction's table.
    stale_ = true;
    invalidate();
    sort(0);
}

int ObserverListModel::reducedRow(int row) const {
    if (stale_) {
        reducedRowOf_.assign(size_t(sourceModel()->rowCount()), -1);
        for (size_t k = 0; k < reduced_.size(); ++k)
            if (reduced_[k].isValid())
                reducedRowOf_[size_t(reduced_[k].row())] = int(k);
        stale_ = false;
    }
    return row >= 0 && size_t(row) < reducedRowOf_.size() ? reducedRowOf_[size_t(row)] : -1;
}

bool ObserverListModel::filterAcceptsRow(int sourceRow, const QModelIndex&) const {
    return reducedRow(sourceRow) >= 0;
}

bool ObserverListModel::lessThan(const QModelIndex& left, const QModelIndex& right) const {
    const QStringList& observers = document_.reduction().Observers;
    // value() gives an empty text for row -1, so a line without a reduced row can be compared
    // without reading out of range.
    return common::CompareByCode(observers.value(reducedRow(left.row())),
                                 observers.value(reducedRow(right.row()))) < 0;
}

QVariant ObserverListModel::data(const QModelIndex& index, int role) const {
    const int row = reducedRow(lineRow(index));
    const reduce::Reduction& reduction = document_.reduction();
    if (row < 0 || row >= reduction.Observers.size())
        return {};
    // The reduction has read the details already; a line of megabytes is not read again.
    const auto used = [&] { return reduce::DetailsOf(reduction, row).useInFit; };
    switch (role) {
    case Qt::DisplayRole:
        return reduction.Observers[row];
    case Qt::CheckStateRole:
        return used() ? Qt::Checked : Qt::Unchecked;
    case UsedInFitRole:
        return used();
    default:
        return QSortFilterProxyModel::data(index, role);
    }
}

bool ObserverListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    const int row = lineRow(index);
    if (role != Qt::CheckStateRole || row < 0)
        return false;
    emit useInFitRequested(row, value.value<Qt::CheckState>() == Qt::Checked);
    // False even when the request went out, since no data of this model has changed yet.
    return false;
}

Qt::ItemFlags ObserverListModel::flags(const QModelIndex& index) const {
    return QSortFilterProxyModel::flags(index) | Qt::ItemIsUserCheckable;
}

int ObserverListModel::lineRow(const QModelIndex& index) const {
    return index.isValid() ? mapToSource(index).row() : -1;
}

QModelIndex ObserverListModel::indexOfLine(int row) const {
    return mapFromSource(sourceModel()->index(row, 0));
}
