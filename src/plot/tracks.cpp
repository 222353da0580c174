/*
 * Draws the tracks, the numbers of missed records and the error bars that record details add to a
 * plot. DrawDetails walks the rows, chooses full or dimmed colours and passes each row to
 * drawTrack and then drawErrorBars, so a row's bars lie over its own track. Geometry is built in
 * plot units relative to the centre, mapped to device points by the frame and only then clipped to
 * the box. A position along a track is one number, segment index plus fraction: nearestParameter
 * yields it, piece and pointAt consume it.
 */
#include "plot/tracks.h"

#include "plot/overlays.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace plot {

namespace {

bool finitePoint(QPointF p) {
    return std::isfinite(p.x()) && std::isfinite(p.y());
}

// Shifts the track from chord-plane coordinates to units relative to the centre, which Frame::map
// takes. Y is indexed by X's length, so it must hold at least as many values.
QPolygonF trackUnits(const reduce::Track& track, const reduce::Centre& centre) {
    QPolygonF units;
    units.reserve(qsizetype(track.X.size()));
    for (size_t i = 0; i < track.X.size(); ++i)
        units.append({double(track.X[i]) - centre.CentreX, double(track.Y[i]) - centre.CentreY});
    return units;
}

// Where along the polyline (segment index plus fraction) it passes nearest to p.
double nearestParameter(const QPolygonF& line, QPointF p) {
    double best = 0.0, bestDistance = INFINITY;
    for (qsizetype i = 0; i + 1 < line.size(); ++i) {
        const QPointF d = line[i + 1] - line[i];
        const double length2 = QPointF::dotProduct(d, d);
        // Projects p onto the segment and clamps to its ends, so a point beyond the segment counts
        // as nearest to an end. A segment of no length has no direction to divide by; t = 0 stands
        // for its single point.
        const double t =
            length2 > 0.0 ? std::clamp(QPointF::dotProduct(p - line[i], d) / length2, 0.0, 1.0) : 0.0;
        const QPointF q = line[i] + t * d;
        const double distance = std::hypot(p.x() - q.x(), p.y() - q.y());
        // The strict comparison keeps the earliest place when two are equally near. A projection a
        // quarter of the way along segment 2 gives 2.25.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = double(i) + t;
        }
    }
    return best;
}

// The inverse of nearestParameter; the line needs at least two points. Clamping the index to the
// last segment lets s name the final vertex: with four points, s = 3 becomes segment 2 at fraction
// 1.
QPointF pointAt(const QPolygonF& line, double s) {
    const qsizetype i = std::clamp<qsizetype>(qsizetype(std::floor(s)), 0, line.size() - 2);
    return line[i] + (s - double(i)) * (line[i + 1] - line[i]);
}

// The part of the polyline from parameter a to b (a <= b).
QPolygonF piece(const QPolygonF& line, double a, double b) {
    QPolygonF out;
    if (b <= a)
        return out;
    out.append(pointAt(line, a));
    // Only vertices strictly between a and b are copied, since both ends are added by pointAt and
    // would otherwise appear twice. From 0.5 to 2 the result is the point at 0.5, vertex 1 and
    // vertex 2.
    for (qsizetype i = qsizetype(std::floor(a)) + 1; double(i) < b; ++i)
        out.append(line[i]);
    out.append(pointAt(line, b));
    return out;
}

QPen pen(const QPainter& painter, const QColor& colour, double width, Qt::PenStyle style) {
    QPen p(colour, LineWidth(painter, width), style);
    // A cosmetic pen keeps its width in device pixels whatever transform the painter has.
    p.setCosmetic(true);
    return p;
}

void drawNumberAt(QPainter& painter, QPointF corner, const QRectF& box, const QString& text) {
    if (text.isEmpty() || !box.contains(corner))
        return;
    QFont font = painter.font();
    font.setPointSizeF(8.0);
    font.setBold(false);
    painter.setFont(font);
    // drawText places the baseline, so the ascent is added to make `corner` the top left of the
    // text. The metrics are taken for the painter's device, because a font in points has a
    // different pixel height at each resolution.
    painter.drawText(QPointF(corner.x(), corner.y() + QFontMetricsF(font, painter.device()).ascent()), text);
}

void drawTrack(QPainter& painter, const Frame& frame, const QRectF& box, const ViewState& view,
               const QColor& colour, const reduce::Reduction& reduction, const reduce::Centre& centre,
               qsizetype k) {
    const reduce::Track& track = reduce::TrackOf(reduction, k);
    if (track.X.empty())
        return;
    const double width = view.ToPrinter ? 2.0 : 1.0;
    switch (reduce::OutcomeOf(reduction, k)) {
    case reduce::Outcome::Negative: {
        painter.setPen(pen(painter, colour, width, Qt::DashLine));
        const QPolygonF units = trackUnits(track, centre);
        DrawPolyline(painter, frame, box, units);
        if (view.ShowObserverNumbers && k < reduction.ChordLabel.size()) {
            // Text is drawn with the pen's colour, so the number gets its own plain pen once the
            // dashed line is done. It stands at the track's first point, which exists because
            // empty tracks returned above.
            painter.setPen(colour);
            drawNumberAt(painter, frame.map(units.front().x(), units.front().y()), box,
                         reduction.ChordLabel[k]);
        }
        break;
    }
    case reduce::Outcome::Unsure:
        painter.setPen(pen(painter, colour, width, Qt::DotLine));
        DrawPolyline(painter, frame, box, trackUnits(track, centre));
        break;
    case reduce::Outcome::Positive:
        painter.setPen(pen(painter, colour, width / 2, Qt::DotLine));
        for (const QPolygonF& part : TrackOutsideChord(reduction, centre, k))
            DrawPolyline(painter, frame, box, part);
        break;
    case reduce::Outcome::None:
        break;
    }
}

void drawErrorBars(QPainter& painter, const Frame& frame, const QRectF& box, const ViewState& view,
                   const QColor (&colours)[2], const reduce::Reduction& reduction,
                   const reduce::Centre& centre, qsizetype k) {
    const double width = view.ToPrinter ? 2.0 : 1.0;
    for (int end = 0; end < 2; ++end) {
        const std::optional<QLineF> bar = ErrorBar(reduction, centre, k, end);
        if (!bar)
            continue;
        painter.setPen(pen(painter, colours[end], width, Qt::SolidLine));
        QPointF a = frame.map(bar->x1(), bar->y1()), b = frame.map(bar->x2(), bar->y2());
        // Short caps across the bar, three line widths to either side.
        const QLineF device(a, b);
        if (device.length() > 0.0) {
            // The bar's direction turned by a right angle and scaled to 3 * width: 3 pixels to
            // either side on screen, 6 on paper. The length test above keeps this from dividing by
            // zero.
            const QPointF across = QPointF(-device.dy(), device.dx()) / device.length() * (3.0 * width);
            for (const QPointF& at : {a, b}) {
                QPointF c0 = at - across, c1 = at + across;
                if (ClipLine(c0, c1, box))
                    painter.drawLine(c0, c1);
            }
        }
        // Clipping the bar comes last because the caps are placed from its unclipped ends; a cap
        // belongs at the true end, not where the bar meets the box.
        if (ClipLine(a, b, box))
            painter.drawLine(a, b);
    }
}

} // namespace

QColor Dimmed(const QColor& colour, const QColor& background) {
    // Mixed per channel and rounded: black (0) on white (255) gives 153. A channel equal to the
    // background's stays as it is.
    auto mix = [](int c, int b) { return int(std::lround(0.4 * c + 0.6 * b)); };
    return QColor(mix(colour.red(), background.red()), mix(colour.green(), background.green()),
                  mix(colour.blue(), background.blue()));
}

void DrawPolyline(QPainter& painter, const Frame& frame, const QRectF& box, const QPolygonF& units) {
    QPolygonF device;
    device.reserve(units.size());
    bool inside = true;
    for (const QPointF& u : units) {
        device.append(frame.map(u.x(), u.y()));
        inside = inside && finitePoint(device.back()) && box.contains(device.back());
    }
    // Testing the vertices is enough, since a rectangle that contains both ends of a segment
    // contains all of it. Drawn separately below, the segments each start the dash pattern afresh.
    if (inside) {
        painter.drawPolyline(device);
        return;
    }
    for (qsizetype i = 1; i < device.size(); ++i) {
        QPointF a = device[i - 1], b = device[i];
        if (ClipLine(a, b, box))
            painter.drawLine(a, b);
    }
}

std::optional<QLineF> ErrorBar(const reduce::Reduction& reduction, const reduce::Centre& centre, qsizetype k,
                               int end) {
    const obsfile::RecordDetails& d = reduce::DetailsOf(reduction, k);
    const std::optional<double> sigma = end == 0 ? d.sigmaD : d.sigmaR;
    const std::optional<std::array<double, 2>> v = reduce::EndVelocity(reduction, k, end);
    // This must precede the reading of ChordX and ChordY below: an end without a value has no
    // velocity, so its NoValue never enters the arithmetic.
    if (!sigma || !v)
        return std::nullopt;
    const QPointF p(double(reduction.ChordX[size_t(k)][size_t(end)]) - centre.CentreX,
                    double(reduction.ChordY[size_t(k)][size_t(end)]) - centre.CentreY);
    // Half the bar, as a displacement along the motion. A velocity of (3, 4) with sigma 0.5 gives
    // (1.5, 2), so the whole bar is 5 long.
    const QPointF half((*v)[0] * *sigma, (*v)[1] * *sigma);
    return QLineF(p - half, p + half);
}

std::vector<QPolygonF> TrackOutsideChord(const reduce::Reduction& reduction, const reduce::Centre& centre,
                                         qsizetype k) {
    const QPolygonF line = trackUnits(reduce::TrackOf(reduction, k), centre);
    if (line.size() < 2)
        return {};
    const reduce::ChordRow& x = reduction.ChordX[size_t(k)];
    const reduce::ChordRow& y = reduction.ChordY[size_t(k)];
    std::vector<double> at;
    for (size_t end : {size_t(0), size_t(1)})
        if (x[end] != reduce::NoValue)
            at.push_back(
                nearestParameter(line, {double(x[end]) - centre.CentreX, double(y[end]) - centre.CentreY}));
    const double last = double(line.size() - 1);
    if (at.empty())
        return {line};
    std::vector<QPolygonF> parts;
    const bool onlyReappearance = at.size() == 1 && x[0] == reduce::NoValue;
    // Sorting the ends by place along the track keeps the pieces outside the chord whichever way
    // the track's points run. On a five-point track with ends at 1.25 and 3, the pieces are 0 to
    // 1.25 and 3 to 4. With one end, both values are the same.
    const double first = *std::min_element(at.begin(), at.end());
    const double second = *std::max_element(at.begin(), at.end());
    // Before the disappearance, after the reappearance; one end alone bounds one side.
    if (!onlyReappearance)
        parts.push_back(piece(line, 0.0, first));
    if (at.size() == 2 || onlyReappearance)
        parts.push_back(piece(line, second, last));
    // A chord end that falls on the track's own end leaves an empty piece, which is dropped here.
    std::erase_if(parts, [](const QPolygonF& p) { return p.size() < 2; });
    return parts;
}

void DrawDetails(QPainter& painter, const Frame& frame, const QRectF& box, const ViewState& view,
                 const Palette& colours, const reduce::Reduction& reduction, const reduce::Centre& centre,
                 int rowCount) {
    if (reduction.Details.empty() || !(view.ShowTracks || view.ShowErrorBars))
        return;
    // A negative rowCount becomes 0, and a count beyond the stored chords is cut to them.
    const qsizetype rows =
        std::min<qsizetype>(qsizetype(std::max(rowCount, 0)), qsizetype(reduction.ChordX.size()));
    for (qsizetype k = 0; k < rows; ++k) {
        const bool dim = !reduce::DetailsOf(reduction, k).useInFit;
        auto shade = [&](const QColor& c) { return dim ? Dimmed(c, colours.background) : c; };
        if (view.ShowTracks)
            drawTrack(painter, frame, box, view, shade(colours.foreground), reduction, centre, k);
        if (view.ShowErrorBars) {
            const QColor ends[2] = {shade(colours.disappearance), shade(colours.reappearance)};
            drawErrorBars(painter, frame, box, view, ends, reduction, centre, k);
        }
    }
}

} // namespace plot
