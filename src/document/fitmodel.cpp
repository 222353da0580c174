#include "document/fitmodel.h"

#include "common/number.h"
#include "document/documentcommands.h"
#include "document/eventdocument.h"
#include "fit/chords.h"
#include "obsfile/details.h"

#include <QFutureWatcher>
#include <QTimer>
#include <QUndoStack>
#include <QtConcurrent/QtConcurrentRun>

#include <cmath>

FitModel::FitModel(EventDocument& document, QObject* parent) : QObject(parent), document_(document) {
    // A refit follows every reduction of changed observations, at most once per turn of the loop.
    connect(&document_, &EventDocument::replaced, this, &FitModel::forget);
    connect(&document_, &EventDocument::reduced, this, &FitModel::followChange);
    connect(&document_, &EventDocument::headerDetailsChanged, this, &FitModel::followChange);
}

void FitModel::setRefitOnChange(bool on) {
    if (on == refitOnChange_)
        return;
    refitOnChange_ = on;
    emit refitOnChangeChanged(on);
}

void FitModel::forget() {
    result_ = {};
    unused_.clear();
    fitLines_.clear();
    fitHeader_.clear();
    fitted_ = false;
    pending_ = false;
    // A fit of the old event still running is dropped when it comes.
    ++generation_;
    running_ = false;
    intervalsPending_ = false;
    fittedBoxes_ = {};
    emit cleared();
}

// A change of the observations or of the limb allowance refits a fit made of this event while
// the policy is on.
void FitModel::followChange() {
    if (fitted_ && refitOnChange_)
        scheduleRefit();
}

fit::Input FitModel::input() const {
    fit::Options options;
    options.circle = circle_;
    options.residuals = choices_.residuals;
    // A held value is the boxes' current one: P is congruent to minus the orientation.
    const document::EllipseTexts& boxes = document_.ellipseTexts();
    auto box = [&](document::EllipseBox b) { return common::LeadingNumber(boxes[b]); };
    if (choices_.holdOrientation && !circle_)
        options.hold[fit::PositionAngle] = fit::HalfTurn(-box(document::EllipseBox::PA));
    const double major = box(document::EllipseBox::Major), minor = box(document::EllipseBox::Minor);
    if (choices_.holdRatio && !circle_ && major > 0 && minor > 0)
        options.ratio = std::min(minor, major) / std::max(minor, major);
    fit::Selection selection;
    selection.sigmaLimb = obsfile::ParseHeaderDetails(document_.data().headerLine()).limb.value_or(0.0);
    return fit::InputFrom(document_.reduction(), selection, options);
}

// The observations are read here, on the GUI thread; the fit of that copy runs in a worker:
// first the point estimate with its covariance, then again with the Δχ² intervals. A newer fit
// makes the results of this one stale, and they are dropped when they come.
void FitModel::fit(bool circle) {
    pending_ = false; // a queued refit would only repeat this one
    circle_ = circle;
    ++generation_;
    prepareRun();
    startRun(false);
}

void FitModel::prepareRun() {
    run_.input = input();
    fit::Selection unused;
    unused.unused = true;
    run_.unused = fit::InputFrom(document_.reduction(), unused, run_.input.options).ends;
    run_.centre = document_.centre();
    run_.lines = document_.lines();
    run_.header = document_.data().headerLine();
}

void FitModel::startRun(bool intervals) {
    const fit::Input in = run_.input;
    const fit::Staged staged = run_.staged;
    running_ = true;
    const int generation = generation_;
    auto* watcher = new QFutureWatcher<fit::Staged>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, generation, intervals] {
        watcher->deleteLater();
        // A newer fit started, or one is queued for observations changed since: this is stale.
        if (generation != generation_ || pending_)
            return;
        guarded(tr("Fit"), [this, watcher, intervals] { runDone(watcher->result(), intervals); });
    });
    // The worker sees only its copy of the input: fit::Fit is a function of values. The intervals
    // take up the estimate's search where there is one.
    watcher->setFuture(QtConcurrent::run([in, staged, intervals] {
        if (!intervals)
            return fit::Estimate(in);
        return fit::Staged{staged.search ? fit::Intervals(staged) : fit::Fit(in), nullptr};
    }));
}

void FitModel::runDone(const fit::Staged& staged, bool intervals) {
    const fit::Result& result = staged.estimate;
    const bool more = !intervals && result.ok && run_.input.options.profiles;
    run_.staged = intervals ? fit::Staged{} : staged;
    intervalsPending_ = more;
    running_ = more;
    takeResult(result);
    emit resultChanged(intervals);
    if (more)
        startRun(true);
}

// `result` becomes the model's, and the ellipse texts get its ellipse.
void FitModel::takeResult(const fit::Result& result) {
    result_ = result;
    fitLines_ = run_.lines;
    fitHeader_ = run_.header;
    unused_.clear();
    if (!result_.ok)
        return;
    for (fit::End e : run_.unused) {
        // Weighed as the fit weighs an end like it.
        if (!e.sigmaT && result_.medianSigmaT > 0.0)
            e.sigmaT = result_.medianSigmaT;
        fit::Residual r = fit::ResidualOf(result_.ellipse, e, result_.mode, run_.input.sigmaLimb);
        if (result_.unitSigmas)
            r.sigma = 1.0;
        unused_.push_back(r);
    }
    if (!fitted_)
        setRefitOnChange(true); // on by default once a fit was made
    fitted_ = true;
    putInBoxes();
}

void FitModel::scheduleRefit() {
    if (pending_)
        return;
    pending_ = true;
    QTimer::singleShot(0, this, [this] {
        if (pending_)
            guarded(tr("Refit"), [this] { fit(circle_); });
    });
}

void FitModel::putInBoxes() {
    const reduce::Centre& c = run_.centre;
    const document::EllipseTexts texts = document::EllipseTexts::FromList(
        fit::BoxTexts(fit::BoxValues(result_.ellipse, c.CentreX, c.CentreY)));
    // A refit that moves nothing would leave an empty step on the undo stack, and the next Undo
    // would seem to do nothing.
    if (texts == document_.ellipseTexts())
        return;
    document_.setEllipseTexts(texts, circle_ ? tr("Fit a circle") : tr("Fit ellipse"));
    fittedBoxes_ = document_.ellipseTexts();
}

bool FitModel::stands() const {
    return result_.ok && document_.ellipseTexts() == fittedBoxes_;
}

std::optional<fit::Residual> FitModel::residualOf(int row, bool disappearance) const {
    if (!stands())
        return std::nullopt;
    for (const std::vector<fit::Residual>* list : {&result_.residuals, &unused_})
        for (const fit::Residual& e : *list)
            if (e.row == row && e.disappearance == disappearance)
                return e;
    return std::nullopt;
}

fit::Report FitModel::report() const {
    return fit::ReportOf(result_, document_.reduction(), document_.centre(), document_.lines());
}

// Whether the fit was made of the observations and the header as they are now.
bool FitModel::current() const {
    return fitted_ && fitLines_ == document_.lines() && fitHeader_ == document_.data().headerLine();
}

void FitModel::applyClockCorrections() {
    // A fit of observations changed since (a correction applied already among them) is made
    // again first, so that no correction is added twice.
    if (fitted_ && (!current() || busy())) {
        document_.reduce();
        pending_ = false;
        ++generation_;
        prepareRun();
        fit::Input in = run_.input;
        in.options.profiles = false; // the clocks need no intervals
        runDone(fit::Staged{fit::Fit(in), nullptr}, false);
    }
    if (!result_.ok || result_.clocks.empty())
        return;
    const std::vector<fit::ClockResult> clocks = result_.clocks; // a refit may follow each edit
    result_.clocks.clear();
    document_.undoStack()->beginMacro(tr("Apply clock corrections"));
    for (const fit::ClockResult& c : clocks) {
        if (c.row < 0 || c.row >= document_.lineCount())
            continue;
        const QString line = document_.lines()[c.row];
        const double offset = obsfile::ParseRecordDetails(line).offset.value_or(0.0) + c.offset;
        QString error;
        const auto edited = obsfile::EditRecordDetails(
            line,
            {{QStringLiteral("offset"), obsfile::PlainNumber(std::round(offset * 1000.0) / 1000.0)},
             {QStringLiteral("clock"), std::nullopt}},
            &error);
        if (edited)
            document_.replaceLine(c.row, *edited);
    }
    document_.undoStack()->endMacro();
}

// One reduction, then one refit, on the next turn of the loop.
FitModel::UseEdit FitModel::setUsedInFit(int row, bool used, QString* error) {
    if (row < 0 || row >= document_.lineCount())
        return UseEdit::AlreadySo;
    const QString line = document_.lines()[row];
    if (obsfile::ParseRecordDetails(line).useInFit == used)
        return UseEdit::AlreadySo;
    const std::optional<QString> edited = obsfile::EditRecordDetails(
        line, {{QStringLiteral("fit"), used ? std::nullopt : std::optional<QString>(QStringLiteral("no"))}},
        error);
    if (!edited)
        return UseEdit::Refused;
    document_.replaceLine(row, *edited);
    if (fitted_) {
        emit reductionWanted();
        scheduleRefit();
    }
    return UseEdit::Done;
}

void FitModel::guarded(const QString& caption, const std::function<void()>& command) {
    if (guard_)
        guard_(caption, command);
    else
        command();
}
