#include "app/plotview.h"

#include "app/lightcurvechecks.h"
#include "app/plotwidgets.h"
#include "document/eventdocument.h"
#include "document/fitmodel.h"
#include "obsfile/records.h"
#include "plot/hittest.h"

#include <QItemSelectionModel>
#include <QLocale>
#include <QPainter>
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

PlotView::PlotView(EventDocument& document, QWidget* parent) : QWidget(parent), document_(document) {
    setObjectName(QStringLiteral("plotHolder"));
    setMinimumSize(200, 200);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    area_ = new PlotArea(this);
    area_->setObjectName(QStringLiteral("picPlot"));
    connect(area_, &PlotArea::wheelTurned, this, &PlotView::zoomAt);
    connect(area_, &PlotArea::dragged, this, &PlotView::panBy);
    connect(area_, &PlotArea::clicked, this, &PlotView::selectAt);
    connect(area_, &PlotArea::hovered, this, &PlotView::hover);
    connect(area_, &PlotArea::pixelRatioChanged, this, &PlotView::changed);
}

void PlotView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placePlot();
}

// The plot area: the largest square the room has, in its middle.
void PlotView::placePlot() {
    const QSize room = size();
    const int side = std::max(1, std::min(room.width(), room.height()));
    const QRect square((room.width() - side) / 2, (room.height() - side) / 2, side, side);
    if (area_->geometry() == square)
        return;
    area_->setGeometry(square);
    emit changed();
}

int PlotView::rowCount() const {
    return int(document_.reduction().ChordX.size());
}

plot::ViewState PlotView::drawnView() const {
    plot::ViewState view = view_;
    view.Fit = marks_ ? marks_() : plot::FitMarks{};
    return view;
}

plot::Frame PlotView::viewFrame() const {
    return plot::Frame(QRectF(QPointF(0, 0), QSizeF(area_->size())), document_.centre().HalfExtent,
                       view_.PlotScale, plot::ReadEllipse(document_.ellipseTexts()), view_.Transform,
                       view_.SkyView);
}

int PlotView::draw(QPainter& painter, const QRectF& target) const {
    plot::ViewState view = drawnView();
    view.FitTitle = true;
    return plot::Plot(painter, target, view, document_.reduction(), document_.centre(),
                      document_.ellipseTexts(), rowCount())
        .numbersLeftOut;
}

void PlotView::plot() {
    int leftOut = 0;
    ++screenPlots_;
    area_->redraw([&](QPainter& painter, const QRectF& target) { leftOut = draw(painter, target); });
    if (leftOut != numbersLeftOut_) {
        numbersLeftOut_ = leftOut;
        emit numbersLeftOutChanged();
    }
}

const QImage& PlotView::image() const {
    return area_->image();
}

int PlotView::side() const {
    return area_->width();
}

void PlotView::resetView() {
    view_.Transform = {};
    emit changed();
}

void PlotView::fitView() {
    const reduce::Reduction& reduction = document_.reduction();
    std::vector<bool> excluded;
    for (qsizetype k = 0; k < rowCount(); ++k)
        excluded.push_back(!reduce::DetailsOf(reduction, k).useInFit);
    if (const auto fitted = plot::FitView(viewFrame(), view_.Transform, reduction, document_.centre(),
                                          rowCount(), excluded)) {
        view_.Transform = *fitted;
        emit changed();
    }
}

void PlotView::zoomAt(QPointF position, int angleDelta) {
    if (angleDelta == 0 || view_.PlotSuspended)
        return;
    view_.Transform = plot::ZoomedAbout(viewFrame(), position, std::pow(ZoomPerNotch, angleDelta / 120.0));
    emit changed();
}

void PlotView::panBy(QPointF delta) {
    if (view_.PlotSuspended)
        return;
    view_.Transform = plot::PannedBy(viewFrame(), delta);
    emit changed();
}

// The row of the end or chord at `position`, among the document's lines; none over nothing.
std::optional<qsizetype> PlotView::rowAt(QPointF position) const {
    if (view_.PlotSuspended)
        return std::nullopt;
    const double tolerance = std::max(HitTolerance, view_.VisibleMarkers ? plot::MinimumMarkerRadius : 0.0);
    const std::optional<plot::Hit> hit =
        plot::HitAt(viewFrame(), document_.reduction(), document_.centre(), rowCount(), position, tolerance);
    if (!hit || hit->row >= document_.lineCount())
        return std::nullopt;
    return hit->row;
}

void PlotView::hover(QPointF position, QPoint global) {
    const QString tip = toolTipAt(position);
    if (tip.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(global, tip, area_);
}

QString PlotView::toolTipAt(QPointF position) const {
    const std::optional<qsizetype> row = rowAt(position);
    return row ? recordToolTip(*row) : QString();
}

// Record number, observer, the two times, and for each end its residual against the ellipse of
// the boxes (km, and s at the star's speed along its path) with its sigma; while the boxes hold the
// fitted ellipse, the fit panel's residual and σ (km) instead.
QString PlotView::recordToolTip(qsizetype k) const {
    const reduce::Reduction& reduction = document_.reduction();
    if (k < 0 || k >= document_.lineCount() || size_t(k) >= reduction.ChordX.size())
        return {};
    const obsfile::ObservationRecord record = obsfile::DecodeObservation(document_.lines()[int(k)]);
    QStringList lines;
    lines << tr("Record %1: %2").arg(reduction.ChordLabel.value(k), record.Name.trimmed());
    lines << tr("D %1   R %2")
                 .arg(TimeText(record.TdH, record.TdM, record.TdS),
                      TimeText(record.TrH, record.TrM, record.TrS));
    for (int end = 0; end < 2; ++end)
        if (reduction.ChordX[size_t(k)][size_t(end)] != reduce::NoValue)
            lines << endText(k, end);
    if (lightCurves_)
        if (const QString curve = lightCurves_->toolTipOf(int(k)); !curve.isEmpty())
            lines << curve;
    return lines.join(QLatin1Char('\n'));
}

// The tool tip's line of one end (0 the disappearance) of row `k`, which the reduction has.
QString PlotView::endText(qsizetype k, int end) const {
    QString text = end == 0 ? tr("D: ") : tr("R: ");
    // While the boxes hold the fitted ellipse: the fit panel's residual and σ, in its mode.
    if (const auto fitted = fit_ ? fit_->residualOf(int(k), end == 0) : std::nullopt) {
        text += tr("%1 km").arg(Signed(fitted->km, 2));
        if (fitted->seconds)
            text += tr(", %1 s").arg(Signed(*fitted->seconds, 2));
        return text + tr("   \u03c3 %1 km").arg(QLocale::system().toString(fitted->sigma, 'f', 2));
    }
    const reduce::Reduction& reduction = document_.reduction();
    const reduce::Centre& centre = document_.centre();
    const float x = reduction.ChordX[size_t(k)][size_t(end)];
    const float y = reduction.ChordY[size_t(k)][size_t(end)];
    const auto residual = plot::RadialResidual(plot::ReadEllipse(document_.ellipseTexts()),
                                               x - centre.CentreX, y - centre.CentreY);
    const auto velocity = reduce::EndVelocity(reduction, k, end);
    const double speed = velocity ? std::hypot((*velocity)[0], (*velocity)[1]) : 0.0;
    text += residual ? tr("%1 km").arg(Signed(*residual, 2)) : tr("no residual");
    if (residual && speed > 0.0)
        text += tr(", %1 s").arg(Signed(*residual / speed, 2));
    const obsfile::RecordDetails& details = reduce::DetailsOf(reduction, k);
    const std::optional<double> sigma = end == 0 ? details.sigmaD : details.sigmaR;
    text += sigma ? tr("   \u03c3 %1 s").arg(QLocale::system().toString(*sigma, 'g', 4)) : tr("   no \u03c3");
    return text;
}

// A click on a chord or an end selects its record in the document, which both windows show.
void PlotView::selectAt(QPointF position) {
    if (const std::optional<qsizetype> row = rowAt(position)) {
        const QModelIndex index = document_.linesModel()->index(int(*row), 0);
        document_.lineSelection()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    }
}
