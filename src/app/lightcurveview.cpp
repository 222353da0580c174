/*
 * Draws a light curve and its fitted square wave in a PlotArea and lets the user zoom and pan the
 * time axis. The visible time span lives in t0_ and t1_: setCurve and resetView set it from the
 * frames, zoomAt and panBy alter it, and redraw maps it onto the plot rectangle through Axes. An
 * empty curve_ is the state for "message only", in which zooming and panning do nothing. Whatever
 * changes the state ends in redraw, which paints everything afresh.
 */
#include "app/lightcurveview.h"

#include "app/plotwidgets.h"

#include "lightcurve/times.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <cmath>
#include <tuple>

namespace {

constexpr double ZoomPerNotch = 1.25; // as the plot window's wheel

// The mapping of one drawing: times across, signal up.
struct Axes {
    QRectF area;
    // Both spans are divisors in x() and y(), so t1 must differ from t0 and y1 from y0.
    double t0, t1, y0, y1;
    double x(double t) const { return area.left() + (t - t0) / (t1 - t0) * area.width(); }
    double y(double v) const { return area.bottom() - (v - y0) / (y1 - y0) * area.height(); }
    QPointF at(double t, double v) const { return {x(t), y(v)}; }
};

// A tick step of 1, 2 or 5 times a power of ten (of seconds: 10, 20, 30, 60 s and on above
// 10 s) that gives about `ticks` ticks over `span`.
double TickStep(double span, int ticks) {
    // A span of 0.7 s with 5 ticks gives raw 0.14, power 0.1 and a step of 0.2; a span of 62 s
    // gives raw 12.4 and a step of 20 s. Above 3600 s per tick the list runs out and the powers of
    // ten serve again.
    const double raw = span / ticks;
    if (raw > 10.0)
        for (double s : {10.0, 20.0, 30.0, 60.0, 120.0, 300.0, 600.0, 1800.0, 3600.0})
            if (s >= raw)
                return s;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (m * power >= raw)
            return m * power;
    return 10.0 * power;
}

int Decimals(double step) {
    // The decimals that tell neighbouring ticks apart: 1 for a step of 0.2, 2 for 0.05, 0 from 1 s
    // up. The 1e-9 keeps a rounding error in log10 from giving an exact power such as 0.01 a third
    // decimal.
    return std::clamp(int(std::ceil(-std::log10(step) - 1e-9)), 0, 4);
}

void DrawAxes(QPainter& p, const Axes& a) {
    p.setPen(QPen(Qt::black, 1));
    p.drawRect(a.area);
    const double step = TickStep(a.t1 - a.t0, 5);
    // Starts at the first multiple of the step inside the view, so ticks keep to round times while
    // the axis is panned.
    for (double t = std::ceil(a.t0 / step) * step; t <= a.t1; t += step) {
        const double x = a.x(t);
        p.drawLine(QPointF(x, a.area.bottom()), QPointF(x, a.area.bottom() + 5));
        p.drawText(QRectF(x - 60, a.area.bottom() + 7, 120, 18), Qt::AlignHCenter,
                   lightcurve::detail::UtText(t, Decimals(step)));
    }
    const double vstep = TickStep(a.y1 - a.y0, 4);
    for (double v = std::ceil(a.y0 / vstep) * vstep; v <= a.y1; v += vstep) {
        const double y = a.y(v);
        p.drawLine(QPointF(a.area.left() - 5, y), QPointF(a.area.left(), y));
        p.drawText(QRectF(0, y - 9, a.area.left() - 8, 18), Qt::AlignRight | Qt::AlignVCenter,
                   QString::number(v, 'g', 4));
    }
}

void DrawEdges(QPainter& p, const Axes& a, const lightcurve::EventFit& fit) {
    for (const lightcurve::Edge& edge : {fit.D, fit.R}) {
        const QRectF band(QPointF(a.x(edge.time - edge.sigma), a.area.top()),
                          QPointF(a.x(edge.time + edge.sigma), a.area.bottom()));
        p.fillRect(band, QColor(255, 160, 0, 90));
        p.setPen(QPen(QColor(220, 110, 0), 1));
        p.drawLine(QPointF(a.x(edge.time), a.area.top()), QPointF(a.x(edge.time), a.area.bottom()));
    }
}

// The square wave itself: B, then A from D to R, then B again.
void DrawModel(QPainter& p, const Axes& a, const lightcurve::EventFit& fit) {
    QPainterPath model;
    // When the view is panned past D or R, the path still begins no later than D and ends no
    // earlier than R, so it never runs backwards; the clip set in redraw cuts what lies outside.
    const double left = std::min(a.t0, fit.D.time), right = std::max(a.t1, fit.R.time);
    model.moveTo(a.at(left, fit.baseline));
    if (fit.verdict != lightcurve::Verdict::Negative) {
        for (const auto& [t, from, to] : std::array{std::tuple{fit.D.time, fit.baseline, fit.event},
                                                    std::tuple{fit.R.time, fit.event, fit.baseline}}) {
            model.lineTo(a.at(t, from));
            model.lineTo(a.at(t, to));
        }
    }
    model.lineTo(a.at(right, fit.baseline));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(200, 0, 0), 1.5));
    p.drawPath(model);
}

void DrawFrames(QPainter& p, const Axes& a, const lightcurve::LightCurve& c) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 60, 160));
    // A third of the room each frame has with the whole curve in the area, within limits: 100
    // frames over 700 pixels give 2.33. It does not grow with the zoom.
    const double radius = std::clamp(a.area.width() / std::max<size_t>(1, c.times.size()) / 3, 1.5, 3.5);
    for (size_t i = 0; i < c.times.size(); ++i)
        if (c.times[i] >= a.t0 - c.spacing && c.times[i] <= a.t1 + c.spacing)
            p.drawEllipse(a.at(c.times[i], c.signal[i]), radius, radius);
}

} // namespace

LightCurveView::LightCurveView(QWidget* parent) : QWidget(parent), area_(new PlotArea) {
    area_->setObjectName(QStringLiteral("picLightCurve"));
    area_->setMinimumSize(320, 200);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    // The layout makes area_, created without a parent, a child of this widget, which then owns
    // it.
    v->addWidget(area_);
    setFocusProxy(area_);
    connect(area_, &PlotArea::wheelTurned, this, &LightCurveView::zoomAt);
    connect(area_, &PlotArea::dragged, this, &LightCurveView::panBy);
    connect(area_, &PlotArea::pixelRatioChanged, this, &LightCurveView::redraw);
}

void LightCurveView::setCurve(const lightcurve::LightCurve& curve,
                              const std::optional<lightcurve::EventFit>& fit) {
    curve_ = curve;
    fit_ = fit;
    message_.clear();
    resetView();
}

void LightCurveView::setMessage(const QString& text) {
    // With no times left, redraw takes its message branch.
    curve_ = {};
    fit_.reset();
    message_ = text;
    redraw();
}

void LightCurveView::resetView() {
    if (!curve_.times.empty()) {
        // The margin of one frame at each end keeps the first and last points off the border.
        // front() and back() serve as the earliest and latest times, so the frames must be in time
        // order.
        const double e = std::max(curve_.exposure, curve_.spacing);
        t0_ = curve_.times.front() - e;
        t1_ = curve_.times.back() + e;
    }
    redraw();
}

QRectF LightCurveView::plotRect(const QRectF& whole) const {
    // Room for the signal labels at the left and half a time label at the right.
    return whole.adjusted(70, 12, -40, -34);
}

void LightCurveView::zoomAt(QPointF position, int angleDelta) {
    if (angleDelta == 0 || curve_.times.empty())
        return;
    const QRectF r = plotRect(area_->rect());
    const double at = t0_ + (position.x() - r.left()) / r.width() * (t1_ - t0_);
    const double factor = std::pow(ZoomPerNotch, angleDelta / 120.0);
    // Never closer than a tenth of a frame across, never wider than ten times the curve.
    const double whole = curve_.times.back() - curve_.times.front() + 2 * curve_.spacing;
    const double span = std::clamp((t1_ - t0_) / factor, curve_.spacing / 10, 10 * whole);
    // The pointer's share of the width is kept, so the time under it stays put. A view of 100 to
    // 200 s with the pointer at 125 s and one notch in gets a span of 80 s and becomes 105 to 185
    // s. The share must be taken before t0_ changes.
    const double share = (at - t0_) / (t1_ - t0_);
    t0_ = at - share * span;
    t1_ = t0_ + span;
    redraw();
}

void LightCurveView::panBy(QPointF delta) {
    if (curve_.times.empty())
        return;
    // Dragging right brings earlier times into view: 10 pixels on a plot 700 wide showing 70 s
    // shift it by -1 s.
    const double shift = -delta.x() / plotRect(area_->rect()).width() * (t1_ - t0_);
    t0_ += shift;
    t1_ += shift;
    redraw();
}

void LightCurveView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Home) {
        resetView();
        return;
    }
    QWidget::keyPressEvent(event);
}

void LightCurveView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Queued, so the drawing is made after this resize has been handled, with the size area_ has
    // by then.
    QMetaObject::invokeMethod(this, &LightCurveView::redraw, Qt::QueuedConnection);
}

void LightCurveView::redraw() {
    area_->redraw([this](QPainter& p, const QRectF& whole) {
        p.fillRect(whole, Qt::white);
        p.setRenderHint(QPainter::Antialiasing);
        if (curve_.times.empty()) {
            p.setPen(Qt::black);
            p.drawText(whole, Qt::AlignCenter | Qt::TextWordWrap, message_);
            return;
        }
        const auto [lo, hi] = std::minmax_element(curve_.signal.begin(), curve_.signal.end());
        // Zero is always on the signal axis, and the fit's levels widen it where they lie beyond
        // the frames. Signals of 2 to 10 without a fit give -0.5 to 10.5 after padding; the 1e-9
        // keeps the range above zero when all signals are 0.
        double y0 = std::min(*lo, 0.0), y1 = *hi;
        if (fit_)
            y0 = std::min(y0, fit_->event), y1 = std::max(y1, fit_->baseline);
        const double pad = (y1 - y0) * 0.05 + 1e-9;
        const Axes a{plotRect(whole), t0_, t1_, y0 - pad, y1 + pad};
        p.save();
        p.setClipRect(a.area);
        if (fit_ && fit_->verdict != lightcurve::Verdict::Negative)
            DrawEdges(p, a, *fit_);
        DrawFrames(p, a, curve_);
        if (fit_)
            DrawModel(p, a, *fit_);
        // Lifts the clip, since ticks and labels lie outside the area, and drops the brush of
        // DrawFrames, with which the frame rectangle of DrawAxes would be filled over the points.
        p.restore();
        DrawAxes(p, a);
    });
}
