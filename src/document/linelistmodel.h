#pragma once

#include <QAbstractListModel>
#include <QStringList>

#include <vector>

class EventDocument;

// The list lines of an EventDocument as a model for a list view: one row per line, the line's
// text as it stands as its display text. Only the document changes the lines; it tells the
// model first, so that views and persistent indexes (a view's current line) follow each
// inserted, removed or moved row.
class LineListModel : public QAbstractListModel {
    Q_OBJECT

public:
    explicit LineListModel(const QStringList& lines, QObject* parent = nullptr)
        : QAbstractListModel(parent), lines_(lines) {}

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    friend class EventDocument;
    /// After the lines were permuted (new row i holds what stood at order[i]): persistent
    /// indexes move with their rows.
    void movePersistentRows(const std::vector<int>& order);

    const QStringList& lines_;
};
