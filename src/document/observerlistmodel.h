#pragma once

#include <QPersistentModelIndex>
#include <QSortFilterProxyModel>

#include <vector>

class EventDocument;

// The plot window's observer list: the document's lines (its LineListModel) as its last reduction
// tells them, one row per line that was reduced, sorted as text (the list sort's comparison, ties
// in line order). The display text is the reduction's observer line (number, blank, name), the
// check state and UsedInFitRole whether the record is used in the fit (no fit=no). Its rows
// follow their lines through every edit and sort (mapToSource gives the line): a line removed
// leaves the list at once, one added joins it when the document is reduced again, and the texts
// and ticks are those of the reduction. A tick is not an edit of this model: it asks for one
// (useInFitRequested), and shows once the edited line is reduced.
class ObserverListModel : public QSortFilterProxyModel {
    Q_OBJECT

public:
    /// Whether the record is used in the fit: a bool.
    static constexpr int UsedInFitRole = Qt::UserRole + 1;

    explicit ObserverListModel(EventDocument& document, QObject* parent = nullptr);

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    /// The document's line that `index` shows; -1 for none.
    int lineRow(const QModelIndex& index) const;
    /// The index that shows the document's line `row`; invalid when the list has none.
    QModelIndex indexOfLine(int row) const;

signals:
    /// The user ticked line `row` on (`used`) or off.
    void useInFitRequested(int row, bool used);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    void takeReduction();
    /// The reduction's row of the document's line `row`; -1 for a line added since.
    int reducedRow(int row) const;

    EventDocument& document_;
    std::vector<QPersistentModelIndex> reduced_; ///< per row of the reduction, its line
    mutable std::vector<int> reducedRowOf_;      ///< per line, its row in the reduction or -1
    mutable bool stale_ = true;                  ///< the lines moved since reducedRowOf_ was made
};
