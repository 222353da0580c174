#pragma once

#include <QAbstractListModel>
#include <QStringList>

#include <vector>

class EventDocument;

// The list lines of an EventDocument as a model for a list view: one row per line. The display
// text is the line cut to DisplayLength characters and an ellipsis (a line of megabytes would
// stall every paint); LineRole and EditRole give the whole line, as do the document's lines(). Only the
// document changes the lines; it tells the model first, so that views and persistent indexes (a view's
// current line) follow each inserted, removed or moved row.
class LineListModel : public QAbstractListModel {
    Q_OBJECT

public:
    /// The role whose data is the whole line, however long.
    static constexpr int LineRole = Qt::UserRole;
    /// The most characters of a line that the display text shows before its ellipsis.
    static constexpr qsizetype DisplayLength = 300;

    /// `line` as the list shows it: whole up to DisplayLength characters, else its first
    /// DisplayLength characters (one fewer where that would split a surrogate pair) and "…".
    static QString DisplayText(const QString& line);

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
