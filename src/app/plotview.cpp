// The plot window's view of the drawing: zoom and pan with the mouse, Reset view, Fit view, the
// reading aids of the View menu, the tool tip of a chord, a click that selects its record, and
// the ranges of the ellipse boxes that grow with the event.
#include "app/lightcurvechecks.h"
#include "app/plotwidgets.h"
#include "app/plotwindow.h"
#include "app/viewtoggleactions.h"

#include "document/eventdocument.h"
#include "document/fitmodel.h"
#include "document/observerlistmodel.h"
#include "obsfile/records.h"
#include "plot/hittest.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListView>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace {

constexpr double ZoomPerNotch = 1.25; // one notch of the wheel (120 eighths of a degree)
constexpr double HitTolerance = 4.0;  // device-independent pixels around an end or a chord

QString Signed(double value, int decimals) {
    const QString text = QLocale::system().toString(value, 'f', decimals);
    return value >= 0.0 ? QLatin1Char('+') + text : text;
}

// "21:14:04.88" from the three columns of a time as typed (a single digit before the point gets
// a 0 in front); a dash when the time is missing.
QString TimeText(const QString& h, const QString& m, const QString& s) {
    const auto two = [](QString t) {
        t = t.trimmed();
        const qsizetype point = t.indexOf(QLatin1Char('.'));
        return (point < 0 ? t.size() : point) == 1 ? QLatin1Char('0') + t : t;
    };
    if (h.trimmed().isEmpty() || m.trimmed().isEmpty() || s.trimmed().isEmpty())
        return QStringLiteral("-");
    return two(h) + QLatin1Char(':') + two(m) + QLatin1Char(':') + two(s);
}

} // namespace

void PlotWindow::createViewMenu() {
    QMenu* view = menuBar()->addMenu(tr("&View     "));
    view->setObjectName(QStringLiteral("mnuView"));
    item(view, "mnuResetView", tr("Reset view"), QKeySequence(Qt::Key_Home), &PlotWindow::resetView);
    item(view, "mnuFitView", tr("Fit view to the used chords"), {}, &PlotWindow::fitView);
    view->addSeparator();
    toggles_ += AddViewToggles(*view, view_, plot::ToggleMenu::View, [this] { redraw(); });
    QAction* sky = toggleAction(&plot::ViewState::SkyView);
    sky->setStatusTip(ViewName(true));
    connect(sky, &QAction::toggled, this, [this](bool on) { viewName_->setText(ViewName(on)); });
    view->addSeparator();
    item(view, "mnuPathMap", tr("Path map\u2026"), {}, &PlotWindow::showPathMap);
}

QString PlotWindow::ViewName(bool skyView) {
    return skyView ? tr("sky view: north up, east left") : tr("map view: north up, east right");
}

void PlotWindow::connectPlotArea() {
    connect(plotArea_, &PlotArea::wheelTurned, this, &PlotWindow::zoomAt);
    connect(plotArea_, &PlotArea::dragged, this, &PlotWindow::panBy);
    connect(plotArea_, &PlotArea::clicked, this, &PlotWindow::selectAt);
    connect(plotArea_, &PlotArea::hovered, this, [this](QPointF at, QPoint global) {
        const QString tip = toolTipAt(at);
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(global, tip, plotArea_);
    });
    connect(plotArea_, &PlotArea::pixelRatioChanged, this, &PlotWindow::redraw);
    connect(document_.lineSelection(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { showSelection(current.row()); });
}

plot::Frame PlotWindow::viewFrame() const {
    return plot::Frame(QRectF(QPointF(0, 0), QSizeF(plotArea_->size())), centre().HalfExtent, view_.PlotScale,
                       plot::ReadEllipse(ellipseTexts()), view_.Transform, view_.SkyView);
}

// Home: the designed drawing again (the slider's scale stays).
void PlotWindow::resetView() {
    view_.Transform = {};
    redraw();
}

// The chords of the records not marked fit=no, as the designed drawing shows all of them.
void PlotWindow::fitView() {
    std::vector<bool> excluded;
    for (qsizetype k = 0; k < rowCount(); ++k)
        excluded.push_back(!reduce::DetailsOf(reduction(), k).useInFit);
    if (const auto fitted =
            plot::FitView(viewFrame(), view_.Transform, reduction(), centre(), rowCount(), excluded)) {
        view_.Transform = *fitted;
        redraw();
    }
}

void PlotWindow::zoomAt(QPointF position, int angleDelta) {
    if (angleDelta == 0 || view_.PlotSuspended)
        return;
    view_.Transform = plot::ZoomedAbout(viewFrame(), position, std::pow(ZoomPerNotch, angleDelta / 120.0));
    redraw();
}

void PlotWindow::panBy(QPointF delta) {
    if (view_.PlotSuspended)
        return;
    view_.Transform = plot::PannedBy(viewFrame(), delta);
    redraw();
}

// Record number, observer, the two times, and for each end its residual against the ellipse of
// the boxes (km, and s at the star's speed along its path) with its sigma; while the boxes hold the
// fitted ellipse, the fit panel's residual and σ (km) instead.
QString PlotWindow::toolTipAt(QPointF position) const {
    if (view_.PlotSuspended)
        return {};
    const plot::Frame frame = viewFrame();
    const double tolerance = std::max(HitTolerance, view_.VisibleMarkers ? plot::MinimumMarkerRadius : 0.0);
    const std::optional<plot::Hit> hit =
        plot::HitAt(frame, reduction(), centre(), rowCount(), position, tolerance);
    if (!hit || hit->row >= document_.lineCount())
        return {};
    return recordToolTip(hit->row);
}

QString PlotWindow::recordToolTip(qsizetype k) const {
    if (k < 0 || k >= document_.lineCount() || size_t(k) >= reduction().ChordX.size())
        return {};
    const obsfile::ObservationRecord record = obsfile::DecodeObservation(document_.lines()[int(k)]);
    const obsfile::RecordDetails& details = reduce::DetailsOf(reduction(), k);
    const plot::EllipseValues ellipse = plot::ReadEllipse(ellipseTexts());
    QStringList lines;
    lines << tr("Record %1: %2").arg(reduction().ChordLabel.value(k), record.Name.trimmed());
    lines << tr("D %1   R %2")
                 .arg(TimeText(record.TdH, record.TdM, record.TdS),
                      TimeText(record.TrH, record.TrM, record.TrS));
    for (int end = 0; end < 2; ++end) {
        const float x = reduction().ChordX[size_t(k)][size_t(end)];
        if (x == reduce::NoValue)
            continue;
        QString text = end == 0 ? tr("D: ") : tr("R: ");
        // While the boxes hold the fitted ellipse: the fit panel's residual and σ, in its mode.
        if (const auto fitted = fitModel_->residualOf(int(k), end == 0)) {
            text += tr("%1 km").arg(Signed(fitted->km, 2));
            if (fitted->seconds)
                text += tr(", %1 s").arg(Signed(*fitted->seconds, 2));
            lines << text + tr("   \u03c3 %1 km").arg(QLocale::system().toString(fitted->sigma, 'f', 2));
            continue;
        }
        const float y = reduction().ChordY[size_t(k)][size_t(end)];
        const auto residual = plot::RadialResidual(ellipse, x - centre().CentreX, y - centre().CentreY);
        const auto velocity = reduce::EndVelocity(reduction(), k, end);
        const double speed = velocity ? std::hypot((*velocity)[0], (*velocity)[1]) : 0.0;
        text += residual ? tr("%1 km").arg(Signed(*residual, 2)) : tr("no residual");
        if (residual && speed > 0.0)
            text += tr(", %1 s").arg(Signed(*residual / speed, 2));
        const std::optional<double> sigma = end == 0 ? details.sigmaD : details.sigmaR;
        text +=
            sigma ? tr("   \u03c3 %1 s").arg(QLocale::system().toString(*sigma, 'g', 4)) : tr("   no \u03c3");
        lines << text;
    }
    if (lightCurves_)
        if (const QString curve = lightCurves_->toolTipOf(int(k)); !curve.isEmpty())
            lines << curve;
    return lines.join(QLatin1Char('\n'));
}

// A click on a chord or an end selects its record in the document, which both windows show.
void PlotWindow::selectAt(QPointF position) {
    if (view_.PlotSuspended)
        return;
    const double tolerance = std::max(HitTolerance, view_.VisibleMarkers ? plot::MinimumMarkerRadius : 0.0);
    const auto hit = plot::HitAt(viewFrame(), reduction(), centre(), rowCount(), position, tolerance);
    if (!hit || hit->row >= document_.lineCount())
        return;
    const QModelIndex index = document_.linesModel()->index(int(hit->row), 0);
    document_.lineSelection()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
}

// The observer list's current row is the document's selected line, when the list shows it.
void PlotWindow::showSelection(int row) {
    observerView_->setCurrentIndex(observers_->indexOfLine(row));
}

// The centre boxes reach at least 4 half-extents either way, the axes at least 4 half-extents
// (never below the designed 999), so a large event can be fitted with the spin controls.
void PlotWindow::updateBoxRanges() {
    const double h = centre().HalfExtent;
    const int reach = std::isfinite(h) && h > 0.0 ? int(std::min(std::ceil(4.0 * h), 1.0e6)) : 0;
    boxSteppers_[0]->setRange(-std::max(900, reach), std::max(900, reach));
    boxSteppers_[1]->setRange(-std::max(900, reach), std::max(900, reach));
    boxSteppers_[2]->setRange(0, std::max(999, reach));
    boxSteppers_[3]->setRange(0, std::max(999, reach));
}
