#pragma once

#include "document/eventdata.h"
#include "fit/fit.h"
#include "fit/report.h"

#include <QObject>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

class EventDocument;

// The ellipse fit of the document's event, beside the document: the choices a fit is made with,
// the last result and what it was made of, and the refit policy. A fit runs in a worker on a
// copy of the observations (first the point estimate, then its Δχ² intervals) and puts its
// ellipse into the document's five ellipse texts as one undoable change. The fit panel, the plot
// and the exports are views of it. A fit is of the event it was made for: another event opened
// (or a new one) starts without it, and a fit of the old event still running is dropped.
class FitModel : public QObject {
    Q_OBJECT

public:
    /// What the fit menu chooses besides ellipse or circle.
    struct Choices {
        bool holdOrientation = false; ///< P held at minus the Orientation box
        bool holdRatio = false;       ///< the axis ratio held at the boxes' minor / major
        fit::ResidualMode residuals = fit::ResidualMode::Track;
    };

    /// Runs a command that may run out of memory; the windows show a message and carry on.
    using Guard = std::function<void(const QString& caption, const std::function<void()>& command)>;

    explicit FitModel(EventDocument& document, QObject* parent = nullptr);

    void setChoices(const Choices& choices) { choices_ = choices; }
    const Choices& choices() const { return choices_; }
    /// The guard of the commands this model starts itself (a refit, a result taken); by default
    /// they run unguarded.
    void setGuard(Guard guard) { guard_ = std::move(guard); }

    /// Refit when the observations or the limb allowance change, once a fit was made. Off until
    /// the first fit that succeeds turns it on.
    bool refitOnChange() const { return refitOnChange_; }
    void setRefitOnChange(bool on);

    /// Fits the document's last reduction with the choices (a circle when `circle`) and puts the
    /// result in the ellipse texts; a refused fit leaves them and says why in result().message.
    void fit(bool circle);
    /// A fit was made of this event.
    bool fitted() const { return fitted_; }
    const fit::Result& result() const { return result_; }
    /// The residuals of the ends of the records left out (fit=no), against the fit's ellipse.
    const std::vector<fit::Residual>& unusedResiduals() const { return unused_; }

    /// A refit is queued for the next turn of the event loop.
    bool refitPending() const { return pending_; }
    /// A refit is queued or running (its estimate or its intervals): the result is not yet all
    /// of the fit of the observations as they are.
    bool busy() const { return pending_ || running_; }
    /// A refit is queued, or its point estimate is being worked out.
    bool estimating() const { return pending_ || (running_ && !intervalsPending_); }
    /// The estimate is in result(), its intervals are being worked out.
    bool intervalsPending() const { return intervalsPending_; }

    /// The result stands for the document's ellipse: it succeeded and the ellipse texts are what
    /// it put in them.
    bool stands() const;
    /// The residual of a record's end (the ends left out too) while the fit stands; none
    /// otherwise or for an end it does not list.
    std::optional<fit::Residual> residualOf(int row, bool disappearance) const;
    /// The result as the exports and tessarc-reduce report it, over the document's reduction.
    fit::Report report() const;

    /// Adds each fitted clock correction to its record's offset= (rounded to 1 ms) and removes its
    /// clock=, as one undoable change. Nothing without a fit that solved a clock.
    void applyClockCorrections();
    /// What setUsedInFit did.
    enum class UseEdit { Done, AlreadySo, Refused };
    /// Gives record `row` fit=no (`used` false) or takes it away, as one undoable change, and a fit
    /// made of this event is made again. Refused, with the reason in *error, when the line cannot
    /// take it (other text after its fixed columns); AlreadySo for a line that says so already or
    /// a row that is not there.
    UseEdit setUsedInFit(int row, bool used, QString* error);

signals:
    /// A result came: the estimate, or with `intervals` its intervals.
    void resultChanged(bool intervals);
    /// The fit was forgotten: another event took the document's place.
    void cleared();
    /// The refit policy changed (the first fit turns it on).
    void refitOnChangeChanged(bool on);
    /// A record's use in the fit changed and a refit is queued: the document is to be reduced
    /// before it runs, on this turn of the event loop.
    void reductionWanted();

private:
    fit::Input input() const;
    void forget();
    void followChange();
    void scheduleRefit();
    void prepareRun();
    void startRun(bool intervals);
    void runDone(const fit::Staged& staged, bool intervals);
    void takeResult(const fit::Result& result);
    void putInBoxes();
    bool current() const;
    void guarded(const QString& caption, const std::function<void()>& command);

    EventDocument& document_;
    Choices choices_;
    Guard guard_;
    bool refitOnChange_ = false;
    fit::Result result_;
    std::vector<fit::Residual> unused_;
    QStringList fitLines_; ///< the observations the fit was made of
    QString fitHeader_;
    document::EllipseTexts fittedBoxes_; ///< what the last fit put in the ellipse texts
    bool fitted_ = false;
    bool circle_ = false;  ///< the last fit was of a circle
    bool pending_ = false; ///< a refit is queued for the next turn of the event loop
    /// What a fit in the worker is made of, read from the document when it started.
    struct Run {
        fit::Input input;
        std::vector<fit::End> unused; ///< the ends of the records left out
        reduce::Centre centre;
        QStringList lines;
        QString header;
        fit::Staged staged; ///< the estimate's search, for its intervals
    };
    Run run_;
    int generation_ = 0;            ///< counts the fits started; a result of an older one is stale
    bool running_ = false;          ///< the worker has the current fit
    bool intervalsPending_ = false; ///< the estimate is in, its intervals are being worked out
};
