/*
 * Shows the light curve of one record with the figures of its fit, and writes the fitted times
 * into the record on request. showRecord picks the record and its source, startFit runs the fit in
 * a worker, and fitDone stores the outcome and refreshes the view and the labels. generation_ ties
 * a result to the latest request, so a late one is ignored. Changes in the document come in
 * through recordChanged, which fits again only if the source differs. Apart from the worker's call
 * to FitSource, everything works on the window's own state in its own thread.
 */
#include "app/lightcurvewindow.h"

#include "app/lightcurveview.h"

#include "document/documentcommands.h"
#include "document/eventdocument.h"
#include "lightcurve/times.h"
#include "obsfile/details.h"
#include "obsfile/records.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFormLayout>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

namespace {

using lightcurve::Verdict;

QString EdgeText(const lightcurve::Edge& edge) {
    // Four decimals show more of the σ than the record gets, which is the value of WrittenSigma.
    return QStringLiteral("%1 \u00b1 %2 s")
        .arg(lightcurve::detail::UtText(edge.time))
        .arg(edge.sigma, 0, 'f', 4);
}

// "21:15:07.31" from the three fields of a time (a single digit before the point gets a 0).
QString Padded(const QString& h, const QString& m, const QString& s) {
    const auto two = [](QString t) {
        t = t.trimmed();
        const qsizetype point = t.indexOf(u'.');
        // Counts the characters before the point, or all of them without one: "5.80" becomes
        // "05.80", "7" becomes "07", "21" stays. An empty field stays empty.
        return (point < 0 ? t.size() : point) == 1 ? u'0' + t : t;
    };
    return two(h) + u':' + two(m) + u':' + two(s);
}

QString FieldsText(const lightcurvetimes::TimeFields& f) {
    return Padded(f.hours, f.minutes, f.seconds);
}

// What "Use these times" writes, as one line.
QString WritesText(const lightcurve::EventFit& fit) {
    using namespace lightcurvetimes;
    // A negative fit is dealt with first, because its D and R are not written. The numbers shown
    // pass through WrittenDetectable, WrittenSigma and FieldsOf, so they are the rounded ones and
    // can differ from the figures above them.
    if (fit.verdict == Verdict::Negative)
        return fit.shortestDetectable
                   ? QCoreApplication::translate("LightCurveWindow",
                                                 "no times, result=negative, detectable=%1")
                         .arg(obsfile::PlainNumber(WrittenDetectable(*fit.shortestDetectable)))
                   : QCoreApplication::translate(
                         "LightCurveWindow",
                         "no times, result=negative (no event would show: detectable= cleared)");
    return QCoreApplication::translate("LightCurveWindow", "D %1, R %2, sigmaD=%3, sigmaR=%4, result=%5")
        .arg(FieldsText(FieldsOf(fit.D.time)), FieldsText(FieldsOf(fit.R.time)),
             obsfile::PlainNumber(WrittenSigma(fit.D.sigma)), obsfile::PlainNumber(WrittenSigma(fit.R.sigma)),
             lightcurve::VerdictName(fit.verdict));
}

QLabel* Figure(const char* name) {
    auto* label = new QLabel;
    label->setObjectName(QString::fromLatin1(name));
    // Plain text keeps file names and messages that contain markup characters from being read as
    // rich text.
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

} // namespace

LightCurveWindow::LightCurveWindow(EventDocument& document, QWidget* parent)
    : QWidget(parent, Qt::Window), document_(document) {
    setObjectName(QStringLiteral("frmLightCurve"));
    setWindowTitle(tr("Light curve"));
    createControls();
    connect(&document_, &EventDocument::linesChanged, this, &LightCurveWindow::recordChanged);
    connect(&document_, &EventDocument::fileChanged, this, &LightCurveWindow::recordChanged);
    // Another event took the document's place: its records are not this window's.
    connect(&document_, &EventDocument::replaced, this, [this] {
        // Raising the count makes the result of a running fit stale. As fitDone will then not run
        // for it, fitting_ has to be cleared here. With source_ and outcome_ empty, the next
        // showRecord fits afresh even for an equal source.
        ++generation_;
        fitting_ = false;
        record_ = QPersistentModelIndex();
        source_.reset();
        outcome_.reset();
        close();
    });
    resize(820, 620);
}

// A fit still running keeps its own copy of the source; its result finds no window and is dropped.
LightCurveWindow::~LightCurveWindow() {
    // Cuts the document's signals while the members still exist; the base class would do so only
    // after record_ and the others are destroyed.
    document_.disconnect(this);
}

void LightCurveWindow::createControls() {
    // The view must exist before the connection of the reset button below. Widgets made here
    // without a parent become children of the window once their layouts are joined to its own.
    view_ = new LightCurveView;
    auto* form = new QFormLayout;
    fileLabel_ = Figure("lblLcFile");
    dLabel_ = Figure("lblLcD");
    rLabel_ = Figure("lblLcR");
    snrLabel_ = Figure("lblLcSnr");
    falsePositiveLabel_ = Figure("lblLcFalsePositive");
    resultLabel_ = Figure("lblLcResult");
    writesLabel_ = Figure("lblLcWrites");
    recordLabel_ = Figure("lblLcRecord");
    form->addRow(tr("Light curve"), fileLabel_);
    form->addRow(tr("D"), dLabel_);
    form->addRow(tr("R"), rLabel_);
    form->addRow(tr("Signal-to-noise ratio"), snrLabel_);
    form->addRow(tr("False-positive probability"), falsePositiveLabel_);
    form->addRow(tr("Result"), resultLabel_);
    form->addRow(tr("Into the record"), writesLabel_);
    form->addRow(tr("Record"), recordLabel_);

    statusLabel_ = Figure("lblLcStatus");
    useTimesButton_ = new QPushButton(tr("Use these times"));
    useTimesButton_->setObjectName(QStringLiteral("cmdUseTimes"));
    // Stays off until showRecordLine finds both a record and a fit.
    useTimesButton_->setEnabled(false);
    connect(useTimesButton_, &QPushButton::clicked, this, &LightCurveWindow::useTheseTimes);
    auto* reset = new QPushButton(tr("Reset view"));
    reset->setObjectName(QStringLiteral("cmdLcResetView"));
    connect(reset, &QPushButton::clicked, view_, &LightCurveView::resetView);
    auto* close = new QPushButton(tr("Close"));
    close->setObjectName(QStringLiteral("cmdLcClose"));
    connect(close, &QPushButton::clicked, this, &QWidget::close);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(statusLabel_, 1);
    buttons->addWidget(reset);
    buttons->addWidget(useTimesButton_);
    buttons->addWidget(close);
    auto* v = new QVBoxLayout(this);
    v->addWidget(view_, 1);
    v->addLayout(form);
    v->addLayout(buttons);
}

int LightCurveWindow::row() const {
    // The persistent index follows its line when rows are inserted, moved or removed, and becomes
    // invalid when the line itself goes. Callers ask for the row each time and don't keep it.
    return record_.isValid() ? record_.row() : -1;
}

bool LightCurveWindow::showRecord(int row, QString* why) {
    // Both refusals come before any member changes, so after a false return the window still shows
    // its former record. `why` is written without a test and must not be null.
    if (row < 0 || row >= document_.lineCount()) {
        *why = tr("Select a record first.");
        return false;
    }
    const QString line = document_.lines()[row];
    const std::optional<lightcurvetimes::Source> source =
        lightcurvetimes::SourceOf(document_.filePath(), line);
    if (!source) {
        *why = tr("Record %1 names no light curve (lightcurve= in its details).").arg(RecordNumberOf(line));
        return false;
    }
    record_ = QPersistentModelIndex(document_.linesModel()->index(row, 0));
    const obsfile::ObservationRecord r = obsfile::DecodeObservation(line);
    setWindowTitle(tr("Light curve - Record %1: %2").arg(RecordNumberOf(line), r.Name.trimmed()));
    // An equal source keeps its fit, or the one under way, so two records that name the same curve
    // in the same way share one fit and only the record line is renewed. A fit also starts when
    // there is neither an outcome nor a running fit.
    if (source != source_ || (!outcome_ && !fitting_)) {
        source_ = source;
        startFit();
    }
    showRecordLine();
    return true;
}

// The worker sees only its copy of the source: FitSource is a function of values.
void LightCurveWindow::startFit() {
    // Needs source_ to be set. The number is captured by the handler below: if fit 3 is running
    // when the source changes, generation_ becomes 4, and the result of 3 fails the comparison.
    const int generation = ++generation_;
    fitting_ = true;
    outcome_.reset();
    useTimesButton_->setEnabled(false);
    statusLabel_->setText(tr("Fitting\u2026"));
    fileLabel_->setText(QFileInfo(source_->path).fileName());
    fileLabel_->setToolTip(source_->path);
    view_->setMessage(tr("Reading and fitting the light curve\u2026"));
    auto* watcher = new QFutureWatcher<lightcurvetimes::Outcome>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, generation] {
        // The watcher goes whether its result is used or not. deleteLater waits for the event
        // loop, so result() can still be read below.
        watcher->deleteLater();
        if (generation == generation_)
            fitDone(watcher->result());
    });
    // Copied before the worker starts, because source_ may be replaced in this thread while the
    // fit runs.
    const lightcurvetimes::Source source = *source_;
    // Set only after finished is connected, so that even a very quick fit can't end unnoticed.
    watcher->setFuture(QtConcurrent::run([source] { return lightcurvetimes::FitSource(source); }));
}

void LightCurveWindow::fitDone(const lightcurvetimes::Outcome& outcome) {
    // The state is settled before the labels are: showFigures reads outcome_ without testing it,
    // and showRecordLine enables the button by it. The signal comes last, so its receivers find
    // the window up to date.
    fitting_ = false;
    outcome_ = outcome;
    if (outcome.fit)
        view_->setCurve(outcome.read.curve, outcome.fit);
    else
        view_->setMessage(tr("The light curve cannot be fitted."));
    showFigures();
    showRecordLine();
    emit fitted();
}

void LightCurveWindow::showFigures() {
    // Called only with outcome_ and source_ set. Problems come before warnings and the fit's own
    // notes; the status line joins them on one line, the tool tip gives each its own.
    QStringList notes;
    for (const lightcurve::Message& m : outcome_->read.problems)
        notes << lightcurve::MessageText(m);
    for (const lightcurve::Message& m : outcome_->read.warnings)
        notes << lightcurve::MessageText(m);
    const std::optional<lightcurve::EventFit>& fit = outcome_->fit;
    if (fit)
        notes << fit->warnings;
    statusLabel_->setText(notes.join(QStringLiteral("; ")));
    statusLabel_->setToolTip(notes.join(u'\n'));
    // False both for a negative fit and for no fit at all; either way D and R show "-".
    const bool event = fit && fit->verdict != Verdict::Negative;
    fileLabel_->setText(fit ? tr("%1 (%2, %3 frames of %4 s)")
                                  .arg(QFileInfo(source_->path).fileName(), outcome_->read.curve.signalColumn)
                                  .arg(fit->frames)
                                  .arg(fit->exposure, 0, 'f', 4)
                            : QFileInfo(source_->path).fileName());
    dLabel_->setText(event ? EdgeText(fit->D) : QStringLiteral("-"));
    rLabel_->setText(event ? EdgeText(fit->R) : QStringLiteral("-"));
    snrLabel_->setText(fit ? QString::number(fit->snr, 'f', 2) : QString());
    falsePositiveLabel_->setText(fit ? QString::number(fit->falsePositive, 'g', 3) : QString());
    QString result = fit ? lightcurve::VerdictName(fit->verdict) : tr("not fitted");
    // With D at 75907.31 s and R at 75912.61 s this adds "lasting 5.3000 s". A negative fit gets
    // its shortest detectable event instead, if it has one.
    if (event)
        result += tr(", lasting %1 s").arg(fit->R.time - fit->D.time, 0, 'f', 4);
    else if (fit)
        result += fit->shortestDetectable
                      ? tr(", shortest detectable event %1 s").arg(*fit->shortestDetectable, 0, 'f', 4)
                      : tr(", no event up to half the curve would show");
    resultLabel_->setText(result);
    writesLabel_->setText(fit ? WritesText(*fit) : QString());
}

void LightCurveWindow::showRecordLine() {
    const int r = row();
    // The same conditions that useTheseTimes tests before it writes.
    useTimesButton_->setEnabled(r >= 0 && outcome_ && outcome_->fit);
    if (r < 0) {
        recordLabel_->setText(tr("The record is no longer in the list."));
        return;
    }
    const QString line = document_.lines()[r];
    const obsfile::ObservationRecord rec = obsfile::DecodeObservation(line);
    const auto time = [](const QString& h, const QString& m, const QString& s) {
        // The hour alone decides whether a time counts as typed; a blank one shows "-" whatever
        // the minutes and seconds hold.
        return h.trimmed().isEmpty() ? QStringLiteral("-") : Padded(h, m, s);
    };
    QString text = tr("D %1, R %2").arg(time(rec.TdH, rec.TdM, rec.TdS), time(rec.TrH, rec.TrM, rec.TrS));
    if (outcome_ && outcome_->fit)
        text += QStringLiteral(": ") + lightcurvetimes::Compare(line, *outcome_->fit).text;
    recordLabel_->setText(text);
}

// An edit of the lines may have changed the record's light curve (undo of a lightcurve= edit),
// or taken the record away; Save As into another folder may make a relative path name another
// file.
void LightCurveWindow::recordChanged() {
    const int r = row();
    if (r >= 0) {
        const auto source = lightcurvetimes::SourceOf(document_.filePath(), document_.lines()[r]);
        // A line that no longer names a light curve leaves the shown curve and its fit in place.
        if (source && source != source_) {
            source_ = source;
            startFit();
        }
    }
    // What the status line said of an earlier step ("The times are in record 7") is past.
    if (!fitting_ && outcome_)
        showFigures();
    showRecordLine();
}

void LightCurveWindow::useTheseTimes() {
    const int r = row();
    if (r < 0 || !outcome_ || !outcome_->fit)
        return;
    const QString line = document_.lines()[r];
    QString error;
    const std::optional<QString> next = lightcurvetimes::LineWithFit(line, *outcome_->fit, &error);
    // LineWithFit can refuse a line; its sentence goes to the status line and the record stays as
    // it was.
    if (!next) {
        statusLabel_->setText(error);
        return;
    }
    // An unchanged line is not sent to the document, so no empty step lands in Undo.
    if (*next == line) {
        statusLabel_->setText(tr("The record holds these times already."));
        return;
    }
    document_.replaceLine(r, *next, tr("Use light-curve times for record %1").arg(RecordNumberOf(line)));
    // Set after the replacement, because a linesChanged signal from it leads to recordChanged,
    // whose showFigures would overwrite this text.
    statusLabel_->setText(tr("The times are in record %1.").arg(RecordNumberOf(line)));
    emit timesUsed(r);
}
