#pragma once

#include "app/lightcurvetimes.h"
#include "app/recordlistdelegate.h"

#include <QHash>
#include <QObject>
#include <QStyledItemDelegate>

#include <optional>

class EventDocument;

// The records' typed times against their light curves, for the recording window's list and the
// plot's tool tip. Every light curve a line names is fitted once in a worker, after the lines
// change (a file without light curves costs a look for "lightcurve=" in each line, nothing more);
// a fit is kept by the file, how it is read, and the file's size and time of change, so an edit of
// the times compares again without a new fit and a curve rewritten on disk is fitted again.
class LightCurveChecks : public QObject {
    Q_OBJECT

public:
    explicit LightCurveChecks(EventDocument& document, QObject* parent = nullptr);
    ~LightCurveChecks() override;

    /// The comparison of the line in `row` with its light curve's fit; nothing while the line
    /// names no curve, its fit has not come yet, or the curve does not read.
    std::optional<lightcurvetimes::Comparison> comparisonOf(int row) const;
    /// One line for a tool tip about the record's light curve: the comparison, "Light curve:
    /// fitting…" or why it cannot be fitted; empty for a line without a light curve.
    QString toolTipOf(int row) const;
    /// No fit is under way.
    bool idle() const { return running_ == 0; }

signals:
    /// A fit came: comparisons may have changed.
    void updated();

private:
    struct Fitted {
        bool done = false;
        std::optional<lightcurve::EventFit> fit;
        QString problem; ///< why the curve does not read
    };
    QString keyOf(const lightcurvetimes::Source& source) const;
    const Fitted* fittedOf(int row) const;
    void scanSoon();
    void scan();

    EventDocument& document_;
    QHash<QString, Fitted> fits_;
    bool scanQueued_ = false;
    int running_ = 0;
    int generation_ = 0; ///< another file opened: the fits under way are of the old one
};

// Marks in the recording window's list the records whose typed times differ from their light
// curve's (a tinted line) and gives each record with a light curve its tool tip.
// The list's columns come from RecordListDelegate; this adds the tint and the tool tip.
class LightCurveMarks : public RecordListDelegate {
    Q_OBJECT

public:
    LightCurveMarks(const LightCurveChecks& checks, QObject* parent = nullptr);

    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    const LightCurveChecks& checks_;
};
