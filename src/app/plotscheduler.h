#pragma once

#include "document/fitmodel.h"
#include "plot/viewstate.h"

#include <QObject>

#include <functional>

class EventDocument;

// When the plot window reduces the document and when it draws. A change of the event or the
// lines makes the reduction stale: while the window is shown it is reduced on the next turn of
// the event loop, however many changes came in this one; hidden, when it comes back to the
// front. A record's use in the fit changed (the fit asks) is reduced on the next turn too.
// Requests for a plot are compressed the same way and made at low priority, after the layout
// that a change sets off, so that the plot is made once, at its final size; a plot waits behind
// a reduction or a refit queued for the same turn (they change what is drawn and ask again), and
// none is made while a refit's estimate is on its way in the worker (it asks when it comes).
// No plot is made while the view state says the plot is suspended (until the first reduction)
// or drawn for the printer.
class PlotScheduler : public QObject {
    Q_OBJECT

public:
    /// Schedules the reductions of `document` and the plots of `view`, waiting for `fit`.
    PlotScheduler(EventDocument& document, const FitModel& fit, plot::ViewState& view,
                  QObject* parent = nullptr);

    /// The guard of the reductions and plots made from the event loop (an allocation failure
    /// is told, not thrown into the loop); by default they run unguarded.
    void setGuard(FitModel::Guard guard) { guard_ = std::move(guard); }
    /// Whether the window is shown; by default it is not, and changes wait for activate().
    void setShown(std::function<bool()> shown) { shown_ = std::move(shown); }

    /// The window came to the front: reduces now when the reduction is stale or the plot is
    /// still suspended.
    void activate();
    /// Queues reduceNow for the next turn of the event loop; the calls of one turn make one.
    void reduceSoon();
    /// Reduces the document now, then emits reductionMade, takes the plot out of suspension
    /// and asks for a plot.
    void reduceNow();
    /// Asks for a plot on the next turn of the event loop (nothing while the plot is suspended
    /// or printed); the requests of one turn make one.
    void requestPlot();
    /// Makes a plot asked for and not made yet now (plotDue), instead of on its turn.
    void flush();

    /// The event or the lines changed since the last reduction.
    bool stale() const { return stale_; }

signals:
    /// This scheduler reduced the document: the view takes up the new reduction before the
    /// plot leaves its suspension. A reduction made elsewhere only asks for a plot.
    void reductionMade();
    /// The screen plot is to be made now.
    void plotDue();

protected:
    void customEvent(QEvent* event) override;

private:
    void markStale();
    void documentReduced();
    void queuePlot();
    void plotIfDue();
    void plotNow();
    bool held() const { return view_.PlotSuspended || view_.ToPrinter; }
    void guarded(const std::function<void()>& command);

    EventDocument& document_;
    const FitModel& fit_;
    plot::ViewState& view_;
    FitModel::Guard guard_;
    std::function<bool()> shown_;
    bool stale_ = true;             ///< the event or the lines changed since the last reduction
    bool reducing_ = false;         ///< inside reduceNow
    bool reductionPending_ = false; ///< reduceNow is queued for the next turn of the loop
    bool plotAsked_ = false;        ///< a plot was asked for and not made yet
    bool plotQueued_ = false;       ///< plotIfDue is queued for the next turn of the loop
};
