/*
 * Draws the reading aids laid over a plot: the scale bar, the north and east arrows, and the marks
 * of an ellipse fit. Each aid is first computed without a painter (ScaleBarFor, CompassFor,
 * FitMarksOf) and then drawn by a matching function that takes its directions and lengths from the
 * Frame. Sizes are multiples of ScreenPixel, while the pens of the fit marks get their thickness
 * from LineWidth. The bar and the arrows return the rectangle they cover, so a caller can keep
 * other items off them.
 */
#include "plot/overlays.h"

#include "fit/envelope.h"
#include "plot/plot.h"
#include "plot/tracks.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QLineF>
#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

namespace plot {
namespace {

// Sizes in screen pixels (ScreenPixel).
constexpr double Margin = 12.0;    // from the area's edges
constexpr double TickHeight = 5.0; // the bar's end marks
constexpr double HeadLength = 6.0; // the arrows' heads
constexpr double HeadAngle = 28.0; // degrees either side of the shaft
constexpr double MarkRadius = 2.5; // the points of a miss's closest approach

// A zero, infinite or NaN length gives the zero vector instead of a division that would spread NaN
// into the drawing; an arrow built on it shrinks to its origin.
QPointF unit(QPointF v) {
    const double length = std::hypot(v.x(), v.y());
    return length > 0.0 && std::isfinite(length) ? v / length : QPointF(0.0, 0.0);
}

// A sixteenth of the width within limits: at px = 1 a target 400 wide gives 25, one below 224
// stays at 14 and one above 640 stays at 40.
double arrowLength(const QRectF& target, double px) {
    return std::clamp(target.width() / 16.0, 14.0 * px, 40.0 * px);
}

void drawArrow(QPainter& painter, QPointF from, QPointF to, double px) {
    painter.drawLine(from, to);
    // Runs from the tip back along the shaft. setLength and setAngle keep a line's first point, so
    // both head strokes stay attached to the tip.
    const QLineF back(to, from);
    for (double side : {-HeadAngle, HeadAngle}) {
        QLineF head = back;
        head.setLength(HeadLength * px);
        head.setAngle(back.angle() + side);
        painter.drawLine(head);
    }
}

// The letter's cell centred beyond the tip, so it never sits on the shaft.
QRectF letterCell(const QFontMetricsF& metrics, const QString& letter, QPointF tip, QPointF direction,
                  double px) {
    const QSizeF size(metrics.horizontalAdvance(letter), metrics.height());
    // The gap plus half the longer side: at px = 1 a cell of 8 by 14 has its centre 3 + 7 = 10
    // beyond the tip.
    const double away = 3.0 * px + std::max(size.width(), size.height()) / 2.0;
    return QRectF(tip + direction * away - QPointF(size.width() / 2.0, size.height() / 2.0), size);
}

QPen markPen(const QPainter& painter, const QColor& colour, double width,
             Qt::PenStyle style = Qt::SolidLine) {
    QPen pen(colour, LineWidth(painter, width), style);
    // A cosmetic width is in device pixels and ignores the painter's scale, which is why LineWidth
    // has to apply the pixel ratio itself.
    pen.setCosmetic(true);
    return pen;
}

// Moves points from the chord plane to plot units, whose origin is `centre`; the frame maps only
// the latter.
QPolygonF units(const std::vector<QPointF>& points, QPointF centre) {
    QPolygonF out;
    out.reserve(qsizetype(points.size()));
    for (const QPointF& p : points)
        out.append(p - centre);
    return out;
}

// The joining line `lineWidth` wide, the two circles' outlines `width`.
void drawApproach(QPainter& painter, const Frame& frame, const QRectF& box, QPointF centre,
                  const FitMarks::Approach& a, const QColor& colour, double width, double lineWidth) {
    const QPointF track = a.track - centre, limb = a.limb - centre;
    painter.setPen(markPen(painter, colour, lineWidth));
    DrawPolyline(painter, frame, box, QPolygonF{track, limb});
    painter.setPen(markPen(painter, colour, width));
    const double radius = MarkRadius * ScreenPixel(painter);
    // A circle whose centre lies outside the box is skipped, but the joining line has already been
    // handed to DrawPolyline, so a miss with one end out of view still shows its line.
    for (const QPointF& p : {track, limb}) {
        const QPointF at = frame.map(p.x(), p.y());
        if (!box.contains(at))
            continue;
        painter.setBrush(p == track ? QBrush(colour) : QBrush(Qt::NoBrush));
        painter.drawEllipse(at, radius, radius);
    }
    // Leaves no fill behind, so shapes drawn later with this painter are not filled by accident.
    painter.setBrush(Qt::NoBrush);
}

} // namespace

double ScreenPixel(const QPainter& painter) {
    const QPaintDevice* device = painter.device();
    // Never below 1: a 72-dpi device gives 1, not 0.75, so marks do not shrink under their nominal
    // size.
    return device ? std::max(1.0, device->logicalDpiX() / 96.0) : 1.0;
}

double LineWidth(const QPainter& painter, double width) {
    const QPaintDevice* device = painter.device();
    const double ratio = device ? device->devicePixelRatioF() : 1.0;
    return ratio > 1.0 && std::isfinite(ratio) ? width * ratio : width;
}

std::optional<ScaleBar> ScaleBarFor(double pixelsPerKm, double maxPixels) {
    if (!(std::isfinite(pixelsPerKm) && pixelsPerKm > 0.0 && std::isfinite(maxPixels) && maxPixels > 0.0))
        return std::nullopt;
    // The decade of the longest length that fits. With 2 pixels per km and 150 pixels that length
    // is 75 km, so the exponent is 1; 50 km takes 100 pixels and is returned at once.
    const int exponent = int(std::floor(std::log10(maxPixels / pixelsPerKm)));
    // Lengths are tried in falling order, so the first that fits is the longest. The starting
    // decade normally holds a fit already, as 10^exponent is within the limit; the lower ones
    // catch rounding.
    for (int e = std::min(exponent, 9); e >= -6; --e)
        for (double mantissa : {5.0, 2.0, 1.0}) {
            const double km = mantissa * std::pow(10.0, e);
            if (km * pixelsPerKm > maxPixels)
                continue;
            // Below 1 km the label needs -e decimals (e = -1 gives "0.5"). From 1 km up it is a
            // whole number, in 64 bits because the largest lengths exceed a 32-bit int.
            const QString number =
                e >= 0 ? QString::number(qint64(std::llround(km))) : QString::number(km, 'f', -e);
            return ScaleBar{km, km * pixelsPerKm, QCoreApplication::translate("plot", "%1 km").arg(number)};
        }
    return std::nullopt;
}

Compass CompassFor(const Frame& frame, const QRectF& target, double px) {
    const double length = arrowLength(target, px);
    // Leaves twice the margin between a tip and the right or bottom edge even when an arrow points
    // straight at it, which gives the letter room. A length of 40 at px = 1 puts the origin 64
    // from both edges.
    const double inset = length + 2.0 * Margin * px;
    const QPointF origin(target.right() - inset, target.bottom() - inset);
    const QPointF zero = frame.map(0.0, 0.0);
    // Subtracting the mapped zero removes the pan and unit() removes the zoom, so only the
    // direction comes from the frame and the length depends on the target alone.
    const QPointF north = unit(frame.map(0.0, -1.0) - zero), east = unit(frame.map(-1.0, 0.0) - zero);
    return {origin, origin + north * length, origin + east * length};
}

QRectF DrawScaleBar(QPainter& painter, const QRectF& target, const Frame& frame, const QPen& pen,
                    const QFont& font, const QColor& background) {
    const std::optional<ScaleBar> bar = ScaleBarFor(frame.pixelsPerUnit(), target.width() / 4.0);
    if (!bar)
        return {};
    const QFontMetricsF metrics(font, painter.device());
    const double px = ScreenPixel(painter), tick = TickHeight * px;
    // On a pixel row's middle, from a pixel's edge, with flat ends: the ink is exactly as long
    // as the label says.
    const double x0 = std::round(target.left() + Margin * px);
    const double y = std::floor(target.bottom() - Margin * px) + 0.5;
    QPen flat = pen;
    flat.setCapStyle(Qt::FlatCap);
    painter.setPen(flat);
    painter.drawLine(QPointF(x0, y), QPointF(x0 + bar->pixels, y));
    // The end marks are set in by half a unit, so that strokes one unit wide stay within the bar:
    // for 100 pixels they cover 0 to 1 and 99 to 100, and the measured length is not exceeded.
    painter.drawLine(QPointF(x0 + 0.5, y - tick), QPointF(x0 + 0.5, y));
    painter.drawLine(QPointF(x0 + bar->pixels - 0.5, y - tick), QPointF(x0 + bar->pixels - 0.5, y));
    painter.setFont(font);
    const double width = metrics.horizontalAdvance(bar->label);
    // Centres the label over the bar; a label wider than the bar starts at the bar's left end
    // instead of running out past the margin.
    const QPointF corner(x0 + std::max(0.0, (bar->pixels - width) / 2.0), y - tick - px - metrics.height());
    if (background.isValid())
        painter.fillRect(QRectF(corner, QSizeF(width, metrics.height())).adjusted(-px, 0, px, 0), background);
    // drawText places the baseline, not the top of the cell, hence the added ascent.
    painter.drawText(QPointF(corner.x(), corner.y() + metrics.ascent()), bar->label);
    return QRectF(corner, QSizeF(width, metrics.height()))
        .united(QRectF(x0, y - tick, bar->pixels, tick + px));
}

QRectF DrawArrows(QPainter& painter, const QRectF& target, const Frame& frame, const QPen& pen,
                  const QFont& font) {
    const double px = ScreenPixel(painter), head = HeadLength * px;
    const Compass c = CompassFor(frame, target, px);
    const QFontMetricsF metrics(font, painter.device());
    painter.setPen(pen);
    painter.setFont(font);
    // The shafts, grown by the heads, and the letters.
    QRectF covered(c.origin - QPointF(head, head), c.origin + QPointF(head, head));
    const std::pair<QPointF, QString> arrows[2] = {{c.north, QCoreApplication::translate("plot", "N")},
                                                   {c.east, QCoreApplication::translate("plot", "E")}};
    for (const auto& [tip, letter] : arrows) {
        drawArrow(painter, c.origin, tip, px);
        const QRectF cell = letterCell(metrics, letter, tip, unit(tip - c.origin), px);
        painter.drawText(QPointF(cell.left(), cell.top() + metrics.ascent()), letter);
        covered = covered.united(cell).united(QRectF(tip - QPointF(head, head), tip + QPointF(head, head)));
    }
    return covered;
}

QColor ConflictColour() {
    return {230, 120, 0};
}

FitMarks FitMarksOf(const fit::Result& result, bool envelope) {
    FitMarks marks;
    if (!result.ok)
        return marks;
    // The braces fill FitMarks::Approach by position, so this order must follow the order of its
    // members; swapping the last two would exchange the two warnings.
    for (const fit::MissResult& m : result.misses)
        marks.misses.push_back({{m.trackPoint.x, m.trackPoint.y},
                                {m.limbPoint.x, m.limbPoint.y},
                                m.constraintNotMet,
                                m.conflict});
    // The envelope is computed only on request. If EnvelopeOf gives nothing, the marks keep their
    // misses and simply have no curves.
    const std::optional<fit::Envelope> band = envelope ? fit::EnvelopeOf(result) : std::nullopt;
    if (band)
        for (const std::vector<fit::Point>* curve : {&band->inner, &band->outer}) {
            // The reference stays valid while the curve is filled, because marks.envelope itself
            // grows only at the next curve.
            std::vector<QPointF>& line = marks.envelope.emplace_back();
            for (const fit::Point& p : *curve)
                line.push_back({p.x, p.y});
        }
    return marks;
}

void DrawFitMarks(QPainter& painter, const Frame& frame, const QRectF& box, QPointF centre,
                  const FitMarks& marks, const QColor& colour, const QColor& warning, double width) {
    if (marks.envelope.empty() && marks.misses.empty())
        return;
    // The envelope goes first so that the marks of the misses lie on top of it, and it stays 1
    // wide whatever `width` is.
    painter.setPen(markPen(painter, colour, 1.0, Qt::DashLine));
    for (const std::vector<QPointF>& curve : marks.envelope)
        DrawPolyline(painter, frame, box, units(curve, centre));
    // Black and white has no colour to spare: a conflict is drawn as the warning.
    const bool coloured = warning != colour;
    for (const FitMarks::Approach& a : marks.misses) {
        const bool flagged = a.constraintNotMet || a.conflict;
        // A conflict takes precedence over an unmet constraint. Where `warning` equals `colour`,
        // only the doubled joining line sets a flagged miss apart: with width 1 the line is 2 wide
        // and the circles' outlines stay at 1.
        const QColor shown = a.conflict && coloured ? ConflictColour() : flagged ? warning : colour;
        drawApproach(painter, frame, box, centre, a, shown, width, flagged ? 2.0 * width : width);
    }
}

} // namespace plot
