#include "app/plotscheduler.h"

#include "document/eventdocument.h"

#include <QCoreApplication>
#include <QEvent>
#include <QScopedValueRollback>

namespace {

// The queued screen plot.
const QEvent::Type PlotEvent = QEvent::Type(QEvent::registerEventType());

} // namespace

PlotScheduler::PlotScheduler(EventDocument& document, const FitModel& fit, plot::ViewState& view,
                             QObject* parent)
    : QObject(parent), document_(document), fit_(fit), view_(view) {
    connect(&document_, &EventDocument::eventTextsChanged, this, &PlotScheduler::markStale);
    connect(&document_, &EventDocument::linesChanged, this, &PlotScheduler::markStale);
    connect(&document_, &EventDocument::reduced, this, &PlotScheduler::documentReduced);
    connect(&fit_, &FitModel::reductionWanted, this, &PlotScheduler::reduceSoon);
}

void PlotScheduler::guarded(const std::function<void()>& command) {
    if (guard_)
        guard_(tr("Plot"), command);
    else
        command();
}

void PlotScheduler::markStale() {
    stale_ = true;
    if (shown_ && shown_())
        reduceSoon();
}

void PlotScheduler::activate() {
    if (stale_ || view_.PlotSuspended)
        reduceNow();
}

void PlotScheduler::reduceSoon() {
    if (reductionPending_)
        return;
    reductionPending_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (reductionPending_)
                reduceNow();
        },
        Qt::QueuedConnection);
}

// Also run from the event loop (activation, a change of the document), so it is a command of its
// own as to an allocation failure.
void PlotScheduler::reduceNow() {
    reductionPending_ = false; // a queued reduction would only repeat this one
    guarded([this] {
        {
            const QScopedValueRollback<bool> reducing(reducing_, true);
            document_.reduce();
        }
        view_.ToPrinter = false;
        emit reductionMade();
        view_.PlotSuspended = false;
        requestPlot();
    });
}

// Whoever reduced the document (this scheduler, or the distance sort), the reduction is new;
// this scheduler's own asks for its plot when the view has taken it up.
void PlotScheduler::documentReduced() {
    stale_ = false;
    if (!reducing_)
        requestPlot();
}

void PlotScheduler::requestPlot() {
    if (held())
        return;
    plotAsked_ = true;
    if (plotQueued_)
        return;
    plotQueued_ = true;
    queuePlot();
}

void PlotScheduler::flush() {
    if (plotAsked_)
        plotNow();
}

// At low priority: the layout that a change sets off (a fit's text widening its panel, and so
// narrowing the plot) is done first, and the plot is made once, at its final size.
void PlotScheduler::queuePlot() {
    QCoreApplication::postEvent(this, new QEvent(PlotEvent), Qt::LowEventPriority);
}

void PlotScheduler::customEvent(QEvent* event) {
    if (event->type() == PlotEvent)
        plotIfDue();
}

// A reduction or a refit queued for this turn changes what is drawn and asks again: the plot
// waits behind it, so that a change is drawn once.
void PlotScheduler::plotIfDue() {
    plotQueued_ = false;
    if (!plotAsked_)
        return;
    if (reductionPending_ || fit_.refitPending()) {
        plotQueued_ = true;
        queuePlot();
        return;
    }
    // A refit's estimate on its way moves the ellipse: it asks for the plot when it comes.
    if (fit_.estimating())
        return;
    guarded([this] { plotNow(); });
}

void PlotScheduler::plotNow() {
    plotAsked_ = false;
    if (held())
        return;
    emit plotDue();
}
