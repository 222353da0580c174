// The light-curve plot of tessarc-reduce-plot: the frames as points, the fitted square wave,
// and D and R with their ±1σ shaded.
#include "cli/lightcurvecommand.h"

#include "common/wholefile.h"
#include "lightcurve/times.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace cli {

namespace {

// Maps time and signal to pixels inside `area`. Both ranges must have a width above zero, since
// at() divides by them.
struct Axes {
    QRectF area;
    double t0, t1, y0, y1;
    // Pixel rows grow downwards, so the signal is subtracted from the bottom edge. In an image of
    // 800 by 500 the area spans 70 to 750 across and 20 to 460 down; a point halfway along both
    // ranges lands at (410, 240).
    QPointF at(double t, double y) const {
        return {area.left() + (t - t0) / (t1 - t0) * area.width(),
                area.bottom() - (y - y0) / (y1 - y0) * area.height()};
    }
};

Axes AxesOf(const QSize& size, const lightcurve::LightCurve& c, const lightcurve::EventFit& fit) {
    // The curve needs at least one frame: the iterators are dereferenced at once, and front() and
    // back() are used below as the earliest and latest time.
    const auto [lo, hi] = std::minmax_element(c.signal.begin(), c.signal.end());
    // The zero level is kept in view, and so are both fitted levels. Signals from 20 to 110 with
    // an event level of 15 and a baseline of 100 give 0 to 110, and with the 5% margin -5.5 to
    // 115.5.
    double y0 = std::min(*lo, std::min(0.0, fit.event)), y1 = std::max(*hi, fit.baseline);
    // The tiny constant keeps the range from collapsing to zero when the lowest and highest value
    // are equal.
    const double pad = (y1 - y0) * 0.05 + 1e-9;
    const double e = c.exposure;
    return {QRectF(70, 20, size.width() - 120, size.height() - 60), c.times.front() - e, c.times.back() + e,
            y0 - pad, y1 + pad};
}

// Relies on the painter having no brush, as DrawCurve leaves it; with a brush set, drawRect would
// fill the area and cover the curve.
void DrawFrame(QPainter& p, const Axes& a) {
    p.setPen(QPen(Qt::black, 1));
    p.drawRect(a.area);
    // Five ticks on both axes, at the ends and at each quarter: a range of 0 to 8 is labelled 0,
    // 2, 4, 6 and 8.
    for (int k = 0; k <= 4; ++k) {
        const double t = a.t0 + (a.t1 - a.t0) * k / 4, y = a.y0 + (a.y1 - a.y0) * k / 4;
        const QPointF bottom = a.at(t, a.y0), left = a.at(a.t0, y);
        p.drawLine(bottom, bottom + QPointF(0, 5));
        p.drawText(QRectF(bottom.x() - 60, bottom.y() + 8, 120, 20), Qt::AlignHCenter,
                   lightcurve::detail::UtText(t, 2));
        p.drawLine(left, left - QPointF(5, 0));
        p.drawText(QRectF(0, left.y() - 10, a.area.left() - 8, 20), Qt::AlignRight | Qt::AlignVCenter,
                   QString::number(y, 'g', 4));
    }
}

void DrawEdges(QPainter& p, const Axes& a, const lightcurve::EventFit& fit) {
    for (const lightcurve::Edge& edge : {fit.D, fit.R}) {
        // The y1 corner comes first because it is the upper one on screen, which gives the
        // rectangle a positive height. A time of 10 with a sigma of 0.2 shades 9.8 to 10.2.
        const QPointF lo = a.at(edge.time - edge.sigma, a.y1), hi = a.at(edge.time + edge.sigma, a.y0);
        p.fillRect(QRectF(lo, hi), QColor(255, 160, 0, 90));
        p.setPen(QPen(QColor(220, 110, 0), 1));
        p.drawLine(a.at(edge.time, a.y0), a.at(edge.time, a.y1));
    }
}

// Expects `signal` to hold a value for each entry of `times`, as both are read with one index.
void DrawCurve(QPainter& p, const Axes& a, const lightcurve::LightCurve& c, const lightcurve::EventFit& fit) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 60, 160));
    for (size_t i = 0; i < c.times.size(); ++i)
        p.drawEllipse(a.at(c.times[i], c.signal[i]), 1.8, 1.8);
    // The model: each frame's mean, at its middle, joined.
    QPainterPath model;
    for (size_t i = 0; i < c.times.size(); ++i) {
        const QPointF point = a.at(c.times[i], lightcurve::ModelSignal(fit, c.times[i]));
        // The first point only places the pen; a lineTo there would draw a line from the image's
        // origin.
        i == 0 ? model.moveTo(point) : model.lineTo(point);
    }
    // Without this the path would be filled with the blue of the points, since drawPath closes and
    // fills an open path when a brush is set.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(200, 0, 0), 1.5));
    p.drawPath(model);
}

} // namespace

std::optional<QString> WriteLightCurvePlot(const QString& fileName, int width,
                                           const lightcurve::LightCurve& curve,
                                           const lightcurve::EventFit& fit) {
    // The height is five eighths of the width in whole pixels, so 800 gives 500; narrow images get
    // at least 16 rows.
    QImage image(width, std::max(16, width * 5 / 8), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The inner block ends the painter before the image is encoded, so the drawing is complete
        // by then.
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        const Axes axes = AxesOf(image.size(), curve, fit);
        // Keeps a band with a large sigma from running over the labels. The clip is lifted before
        // DrawFrame, whose ticks and texts lie outside the area.
        p.setClipRect(axes.area);
        // The shading goes under the points and the model, so it must be drawn first.
        if (fit.verdict != lightcurve::Verdict::Negative)
            DrawEdges(p, axes, fit);
        DrawCurve(p, axes, curve, fit);
        p.setClipping(false);
        DrawFrame(p, axes);
        p.drawText(QRectF(axes.area.left(), 0, axes.area.width(), 18), Qt::AlignLeft | Qt::AlignVCenter,
                   QString("%1, %2").arg(curve.signalColumn, lightcurve::VerdictName(fit.verdict)));
    }
    // Encoding into memory first means that a failure to encode leaves an existing file of that
    // name untouched.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        return QString("cannot draw %1: the image does not encode").arg(common::FilePath(fileName).shown());
    const common::SaveResult saved = common::SaveWholeFile(fileName, bytes);
    if (!saved.saved())
        return QString("cannot write %1: %2").arg(common::FilePath(fileName).shown(), saved.error);
    return std::nullopt;
}

} // namespace cli
