#pragma once

#include "app/lightcurvetimes.h"

#include <QPersistentModelIndex>
#include <QWidget>

#include <optional>

class EventDocument;
class LightCurveView;
class QLabel;
class QPushButton;

// The light-curve window (object name frmLightCurve) of one record: its frames, the fitted
// square wave, D and R with their 1σ, the signal-to-noise ratio, the false-positive probability
// and the result, beside the record's typed times. The curve is read and fitted in a worker on a
// copy of where it lies and how it is read; a newer fit (another record, the record's light-curve
// details changed) makes an older one's result stale, and it is dropped when it comes. "Use these
// times" puts the fit's times into the record as one document command. The window follows its
// record through sorts and edits; it is hidden, not destroyed, when closed.
class LightCurveWindow : public QWidget {
    Q_OBJECT

public:
    explicit LightCurveWindow(EventDocument& document, QWidget* parent = nullptr);
    ~LightCurveWindow() override;

    /// Shows the light curve of the record in `row` and fits it (again only when its file or its
    /// reading changed). False, with the sentence in *why, when the line names no light curve.
    bool showRecord(int row, QString* why);

    /// The record shown; -1 when it has left the list.
    int row() const;
    /// A fit is under way.
    bool fitting() const { return fitting_; }
    /// The last fit that came, of the curve shown.
    const std::optional<lightcurvetimes::Outcome>& outcome() const { return outcome_; }
    LightCurveView* view() const { return view_; }

    /// Writes the fit's times into the record (lightcurvetimes::LineWithFit) as one step of Undo,
    /// "Use light-curve times for record N". Nothing without a fit; nothing changes when the
    /// record holds them already.
    void useTheseTimes();

signals:
    /// A fit came and is shown.
    void fitted();
    /// "Use these times" changed the record in `row`.
    void timesUsed(int row);

private:
    void createControls();
    void startFit();
    void fitDone(const lightcurvetimes::Outcome& outcome);
    void showFigures();
    void showRecordLine();
    void recordChanged();

    EventDocument& document_;
    QPersistentModelIndex record_;
    std::optional<lightcurvetimes::Source> source_;
    std::optional<lightcurvetimes::Outcome> outcome_;
    int generation_ = 0; ///< counts the fits started; the result of an older one is stale
    bool fitting_ = false;

    LightCurveView* view_ = nullptr;
    QLabel *fileLabel_ = nullptr, *dLabel_ = nullptr, *rLabel_ = nullptr, *snrLabel_ = nullptr;
    QLabel *falsePositiveLabel_ = nullptr, *resultLabel_ = nullptr, *writesLabel_ = nullptr,
           *recordLabel_ = nullptr;
    QLabel* statusLabel_ = nullptr;
    QPushButton* useTimesButton_ = nullptr;
};
