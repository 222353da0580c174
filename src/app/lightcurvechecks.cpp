/*
 * Keeps a table of light-curve fits beside the document and compares each record's typed times
 * with them on demand. A change of the document queues a scan, the scan starts a worker for every
 * curve without an entry, and the finished worker fills its entry and emits updated. The table,
 * the count of running fits and the generation are touched in this object's own thread, so they
 * need no lock. LightCurveMarks asks for the comparison while the list is painted and for the text
 * when a tool tip is due.
 */
#include "app/lightcurvechecks.h"

#include "document/eventdocument.h"

#include <QAbstractItemView>
#include <QDateTime>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QHelpEvent>
#include <QTimer>
#include <QToolTip>
#include <QtConcurrent/QtConcurrentRun>

namespace {

// The cheap look that keeps a file without light curves from costing more.
bool MayNameCurve(const QString& line) {
    // Lines of 60 characters or fewer are turned away by their length, before any search of the
    // text.
    return line.size() > 60 && line.contains(QLatin1String("lightcurve="));
}

} // namespace

LightCurveChecks::LightCurveChecks(EventDocument& document, QObject* parent)
    : QObject(parent), document_(document) {
    connect(&document_, &EventDocument::linesChanged, this, &LightCurveChecks::scanSoon);
    connect(&document_, &EventDocument::fileChanged, this, &LightCurveChecks::scanSoon);
    // Workers cannot be called back, so the generation is raised instead: one that started earlier
    // finds another number when it ends and leaves the table and running_ alone. That is why
    // running_ can go straight to 0 here.
    connect(&document_, &EventDocument::replaced, this, [this] {
        fits_.clear();
        ++generation_;
        running_ = 0;
        scanSoon();
    });
    scanSoon();
}

LightCurveChecks::~LightCurveChecks() {
    document_.disconnect(this);
}

// The file is looked at anew on each call. 17 significant digits keep any two different doubles
// apart, so a slightly changed delay or exposure gets a key and a fit of its own.
QString LightCurveChecks::keyOf(const lightcurvetimes::Source& s) const {
    const QFileInfo file(s.path);
    const lightcurve::ReadOptions& o = s.options;
    return QStringLiteral("%1\n%2\n%3 %4 %5 %6 %7 %8")
        .arg(s.path, o.column)
        .arg(int(o.stamp))
        .arg(o.delay, 0, 'g', 17)
        .arg(o.exposure, 0, 'g', 17)
        .arg(o.rawSignal ? 1 : 0)
        .arg(file.size())
        .arg(file.lastModified().toMSecsSinceEpoch());
}

// Several changes before the event loop runs again lead to one scan. The flag is cleared ahead of
// scan, so a change made during the scan queues another.
void LightCurveChecks::scanSoon() {
    if (scanQueued_)
        return;
    scanQueued_ = true;
    QTimer::singleShot(0, this, [this] {
        scanQueued_ = false;
        scan();
    });
}

// Starts a worker for every curve the lines name that has no fit yet (nor one under way).
void LightCurveChecks::scan() {
    for (const QString& line : document_.lines()) {
        if (!MayNameCurve(line))
            continue;
        const auto source = lightcurvetimes::SourceOf(document_.filePath(), line);
        if (!source)
            continue;
        const QString key = keyOf(*source);
        if (fits_.contains(key))
            continue;
        // The empty entry marks the fit as under way. Two lines naming the same curve in the same
        // way share one key, so the second finds the entry and one worker serves both.
        fits_.insert(key, Fitted{});
        ++running_;
        const int generation = generation_;
        auto* watcher = new QFutureWatcher<lightcurvetimes::Outcome>(this);
        // Connected before setFuture, so that even a fit that ends at once is noticed.
        connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, key, generation] {
            watcher->deleteLater();
            if (generation != generation_)
                return;
            const lightcurvetimes::Outcome outcome = watcher->result();
            Fitted& fitted = fits_[key];
            fitted.done = true;
            fitted.fit = outcome.fit;
            if (!outcome.read.ok())
                fitted.problem = lightcurve::MessageText(outcome.read.problems.front());
            --running_;
            emit updated();
        });
        // The worker gets its own copy and touches nothing of this object, since it may still run
        // when the loop has moved on or this object is gone.
        const lightcurvetimes::Source copy = *source;
        watcher->setFuture(QtConcurrent::run([copy] { return lightcurvetimes::FitSource(copy); }));
    }
}

// Null for a row out of range, a line without a curve and a curve not scanned yet. The pointer
// leads into fits_ and holds only until the table changes, so use it at once and don't keep it.
const LightCurveChecks::Fitted* LightCurveChecks::fittedOf(int row) const {
    if (row < 0 || row >= document_.lineCount() || !MayNameCurve(document_.lines()[row]))
        return nullptr;
    const auto source = lightcurvetimes::SourceOf(document_.filePath(), document_.lines()[row]);
    if (!source)
        return nullptr;
    const auto found = fits_.constFind(keyOf(*source));
    return found == fits_.constEnd() ? nullptr : &*found;
}

std::optional<lightcurvetimes::Comparison> LightCurveChecks::comparisonOf(int row) const {
    const Fitted* fitted = fittedOf(row);
    if (!fitted || !fitted->fit)
        return std::nullopt;
    return lightcurvetimes::Compare(document_.lines()[row], *fitted->fit);
}

QString LightCurveChecks::toolTipOf(int row) const {
    // fittedOf gives null both for a line without a curve and for one still waiting for its scan;
    // this test separates them, so that only the second reads as fitting.
    if (row < 0 || row >= document_.lineCount() || !MayNameCurve(document_.lines()[row]) ||
        !lightcurvetimes::SourceOf(document_.filePath(), document_.lines()[row]))
        return {};
    const Fitted* fitted = fittedOf(row);
    if (!fitted || !fitted->done)
        return tr("Light curve: fitting\u2026");
    if (!fitted->fit)
        return tr("Light curve cannot be fitted: %1").arg(fitted->problem);
    return lightcurvetimes::Compare(document_.lines()[row], *fitted->fit).text;
}

LightCurveMarks::LightCurveMarks(const LightCurveChecks& checks, QObject* parent)
    : RecordListDelegate(parent), checks_(checks) {}

// A tint, not a sign in the line: the list's columns stay under their heads.
void LightCurveMarks::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
    // The base class fills the option first; done afterwards, it could overwrite the tint. The
    // index's row serves as the document's line number, so the list has to show the lines in the
    // document's order.
    RecordListDelegate::initStyleOption(option, index);
    const auto comparison = checks_.comparisonOf(index.row());
    if (comparison && comparison->kind == lightcurvetimes::Comparison::Kind::Differs) {
        option->backgroundBrush = QColor(255, 200, 200);
        option->palette.setColor(QPalette::Text, QColor(140, 0, 0));
    }
}

bool LightCurveMarks::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                const QStyleOptionViewItem& option, const QModelIndex& index) {
    if (event->type() == QEvent::ToolTip && index.isValid()) {
        const QString tip = checks_.toolTipOf(index.row());
        if (!tip.isEmpty()) {
            QToolTip::showText(event->globalPos(), tip, view->viewport(), option.rect);
            return true;
        }
    }
    return RecordListDelegate::helpEvent(event, view, option, index);
}
