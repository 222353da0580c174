#include "plot/plot.h"
#include "common/constants.h"

#include "common/number.h"
#include "plot/labels.h"
#include "plot/overlays.h"
#include "plot/pathwriter.h"
#include "plot/tracks.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QLineF>
#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <optional>

namespace plot {
namespace {

constexpr double FallbackHalfExtent = 50.0; // km, when neither the points nor the ellipse give a size
constexpr double LargestCircle = 1.0e6;     // px; a larger marker circle is never drawn

bool finite(QPointF p) {
    return std::isfinite(p.x()) && std::isfinite(p.y());
}

// The ends are taken by value because ClipLine moves them in place; the caller's points stay as
// they were.
void drawClippedLine(QPainter& painter, QPointF a, QPointF b, const QRectF& box) {
    if (ClipLine(a, b, box))
        painter.drawLine(a, b);
}

// A circle outline is drawn only when some of it can cross the target.
void drawCircle(QPainter& painter, QPointF c, double radius, const QRectF& box) {
    if (!finite(c) || !std::isfinite(radius) || radius > LargestCircle)
        return;
    // The point of the box nearest the centre, which is the centre itself when it lies inside.
    const double nx = std::clamp(c.x(), box.left(), box.right());
    const double ny = std::clamp(c.y(), box.top(), box.bottom());
    const double nearest = std::hypot(c.x() - nx, c.y() - ny);
    // The distances to the farther sides, which together give the farthest corner.
    const double fx = std::max(std::abs(c.x() - box.left()), std::abs(c.x() - box.right()));
    const double fy = std::max(std::abs(c.y() - box.top()), std::abs(c.y() - box.bottom()));
    // The outline misses the box when the circle ends short of it or encloses it. For a box 100 by
    // 100 and a centre in its middle the farthest corner is 70.7 away, so a radius of 80 draws
    // nothing and one of 60 is drawn.
    if (nearest > radius || std::hypot(fx, fy) < radius)
        return;
    painter.drawEllipse(c, radius, radius);
}

// Clipping first gives PathWriter what it demands: finite ends near the target.
void drawPath(PathWriter& paths, QPointF a, QPointF b, const QRectF& box) {
    if (ClipLine(a, b, box))
        paths.draw(a, b);
}

QPen linePen(const QPainter& painter, const QColor& colour, bool toPrinter) {
    QPen pen(colour, LineWidth(painter, toPrinter ? 2.0 : 1.0));
    pen.setCosmetic(true);
    return pen;
}

// An end whose number is placed after all rows are drawn.
struct NumberAnchor {
    QPointF at;
    // Index into ChordLabel, also used to look up whether the record is in the fit.
    qsizetype row;
};

// Marker radius in device-independent pixels: 1/S units of the designed drawing, so that it
// keeps its size when the view zooms, as it does when the slider does.
double markerRadius(const QPainter& painter, const Frame& frame, const ViewState& view) {
    const double radius = frame.designedPixelsPerUnit() / frame.scale();
    // The minimum is in screen pixels, so it is scaled up for a device of higher resolution.
    return view.VisibleMarkers ? std::max(radius, MinimumMarkerRadius * ScreenPixel(painter)) : radius;
}

// Draws markers, paths and (unless `anchors` collects them for placing) the numbers, row by row.
void drawRows(QPainter& painter, const Frame& frame, const QRectF& box, const ViewState& view,
              const Palette& colours, const reduce::Reduction& reduction, const reduce::Centre& centre,
              int rowCount, std::vector<NumberAnchor>* anchors) {
    QFont label = painter.font();
    label.setPointSizeF(8.0);
    label.setBold(false);
    painter.setFont(label);
    LabelWriter labels(painter, label);
    const QPen disappearance = linePen(painter, colours.disappearance, view.ToPrinter);
    const QPen reappearance = linePen(painter, colours.reappearance, view.ToPrinter);
    const QPen foreground = linePen(painter, colours.foreground, view.ToPrinter);
    const double radius = markerRadius(painter, frame, view);
    PathWriter paths(painter, foreground);
    // A record left out of the fit (fit=no) is drawn dimmed.
    const bool someDimmed = std::any_of(reduction.Details.begin(), reduction.Details.end(),
                                        [](const obsfile::RecordDetails& d) { return !d.useInFit; });
    const QPen dimmed[3] = {
        linePen(painter, Dimmed(colours.disappearance, colours.background), view.ToPrinter),
        linePen(painter, Dimmed(colours.reappearance, colours.background), view.ToPrinter),
        linePen(painter, Dimmed(colours.foreground, colours.background), view.ToPrinter)};
    std::optional<PathWriter> dimmedPaths;
    if (someDimmed)
        dimmedPaths.emplace(painter, dimmed[2]);

    const auto rows =
        std::min<qsizetype>({qsizetype(std::max(rowCount, 0)), qsizetype(reduction.ChordX.size()),
                             qsizetype(reduction.ChordY.size())});
    for (qsizetype k = 0; k < rows; ++k) {
        const reduce::ChordRow& cx = reduction.ChordX[size_t(k)];
        const reduce::ChordRow& cy = reduction.ChordY[size_t(k)];
        if (view.ShowObserverNumbers && !anchors)
            labels.setText(k < reduction.ChordLabel.size() ? reduction.ChordLabel[k] : QString());
        QPointF p[4];
        for (int j = 0; j < 4; ++j)
            p[j] = frame.map(cx[size_t(j)] - centre.CentreX, cy[size_t(j)] - centre.CentreY);
        const bool has0 = cx[0] != reduce::NoValue;
        const bool has1 = cx[1] != reduce::NoValue;
        const bool dim = someDimmed && !reduce::DetailsOf(reduction, k).useInFit;
        for (int end = 0; end < 2; ++end) {
            if (!(end == 0 ? has0 : has1))
                continue;
            if (view.ShowEventMarkers) {
                painter.setPen(dim ? dimmed[end] : end == 0 ? disappearance : reappearance);
                drawCircle(painter, p[end], radius, box);
            }
            if (view.ShowObserverNumbers && anchors) {
                anchors->push_back({p[end], k});
            } else if (view.ShowObserverNumbers) {
                painter.setPen(dim ? dimmed[2] : foreground);
                labels.draw(p[end], box);
            }
        }
        if (!view.ShowStarPaths)
            continue;
        PathWriter& rowPaths = dim ? *dimmedPaths : paths;
        if (!view.DrawInverse) {
            if (has0 && has1)
                drawPath(rowPaths, p[0], p[1], box);
        } else {
            if (has0)
                drawPath(rowPaths, p[0], p[2], box);
            if (has1)
                drawPath(rowPaths, p[1], p[3], box);
        }
    }
}

void drawEllipse(QPainter& painter, const Frame& frame, const QRectF& box, const EllipseValues& e,
                 const QPen& pen) {
    painter.setPen(pen);
    QPolygonF points;
    points.reserve(361);
    bool inside = true;
    // Degrees 0 to 360 inclusive, 361 points, so that the last point closes the curve on the
    // first.
    for (int t = 0; t <= 360; ++t) {
        const QPointF u = EllipsePoint(e, t);
        const QPointF d = frame.map(u.x(), u.y());
        inside = inside && finite(d) && box.contains(d);
        points.append(d);
    }
    // One polyline when the whole curve is in the box. Otherwise each of the 360 pieces is clipped
    // on its own, so that far-off coordinates are not handed to the painter.
    if (inside) {
        painter.drawPolyline(points);
        return;
    }
    for (int t = 1; t <= 360; ++t)
        drawClippedLine(painter, points[t - 1], points[t], box);
}

// The title's cell: 5/S units of the designed drawing in from the area's top-left corner,
// wherever the view looks.
QRectF titleCell(const QPainter& painter, const Frame& frame, const QFont& font, const QString& text) {
    const QFontMetricsF metrics(font, painter.device());
    const double inset = 5.0 / frame.scale();
    // Going in from the left edge subtracts, because x grows to the left in the designed drawing.
    const QPointF corner = frame.mapDesigned(frame.leftEdge() - inset, frame.topEdge() + inset);
    // An empty rectangle tells drawTitle to draw nothing.
    if (!finite(corner))
        return {};
    return QRectF(corner, QSizeF(metrics.horizontalAdvance(text), metrics.height()));
}

// The title's font: bold, 10 points (14 on paper). With FitTitle it is made smaller in half points,
// down to 6, where the title would run past the area's right edge (a small plot window at a large
// scale factor).
QFont titleFont(const QPainter& painter, const Frame& frame, const QRectF& target, const ViewState& view,
                const QString& text) {
    QFont title = painter.font();
    title.setBold(true);
    double points = view.ToPrinter ? 14.0 : 10.0;
    title.setPointSizeF(points);
    const QRectF cell = titleCell(painter, frame, title, text);
    if (!view.FitTitle || cell.isNull())
        return title;
    const double room = target.right() - cell.left();
    while (points > 6.0 && QFontMetricsF(title, painter.device()).horizontalAdvance(text) > room) {
        points -= 0.5;
        title.setPointSizeF(points);
    }
    return title;
}

void drawTitle(QPainter& painter, const Frame& frame, const QFont& title, const Palette& colours,
               const QString& text) {
    painter.setFont(title);
    const QRectF cell = titleCell(painter, frame, title, text);
    if (cell.isNull())
        return;
    // Opaque: the text's cell is filled with the background colour.
    painter.fillRect(cell, colours.background);
    painter.setPen(colours.foreground);
    painter.drawText(QPointF(cell.left(), cell.top() + QFontMetricsF(title, painter.device()).ascent()),
                     text);
}

// The numbers of `anchors`, each where NumberPlacer finds room, with a leader when it is moved
// away from its end (in the colour at half strength), into `result`.
void drawPlacedNumbers(QPainter& painter, const QRectF& target, const std::vector<NumberAnchor>& anchors,
                       const std::vector<QRectF>& blocked, double radius, const QPen& pen,
                       const QColor& background, const reduce::Reduction& reduction, PlotResult& result) {
    QFont font = painter.font();
    font.setPointSizeF(8.0);
    font.setBold(false);
    painter.setFont(font);
    LabelWriter labels(painter, font);
    // The cells' height and the placer's grid come from the same font, so the font has to be set
    // before this.
    NumberPlacer placer(target, QFontMetricsF(font, painter.device()).height());
    // Blocking must come before the first place(), since a number already placed is not moved
    // again.
    for (const QRectF& r : blocked)
        placer.block(r);
    struct Placed {
        QPointF at;
        QRectF cell;
        qsizetype row;
    };
    std::vector<Placed> placed;
    // Anchors come in row order and a placed cell is taken for good, so earlier rows get the
    // better places.
    for (const NumberAnchor& a : anchors) {
        const QString text = a.row < reduction.ChordLabel.size() ? reduction.ChordLabel[a.row] : QString();
        if (text.isEmpty())
            continue;
        // size() speaks of the current text, so the text has to be set first.
        labels.setText(text);
        const std::optional<QRectF> cell = placer.place(a.at, labels.size(), radius);
        if (!cell) {
            // Only an end inside the target counts as left out; one outside it would not be missed
            // by the reader.
            result.numbersLeftOut += target.contains(a.at) ? 1 : 0;
            continue;
        }
        result.numberCells.push_back(*cell);
        placed.push_back({a.at, *cell, a.row});
    }
    // The leaders first, under the numbers, in the colour at half strength.
    QPen leaderPen = pen;
    // Half strength through alpha, so that whatever lies under a leader still shows.
    QColor faint = pen.color();
    faint.setAlphaF(0.5f);
    leaderPen.setColor(faint);
    painter.setPen(leaderPen);
    for (const Placed& p : placed) {
        if (!NumberPlacer::needsLeader(p.at, p.cell, radius))
            continue;
        // Clamping the end point to the cell gives the point of the cell nearest to it.
        const QPointF nearest(std::clamp(p.at.x(), p.cell.left(), p.cell.right()),
                              std::clamp(p.at.y(), p.cell.top(), p.cell.bottom()));
        QLineF leader(p.at, nearest);
        // The leader starts on the marker's rim: with a radius of 3 and a length of 12 it begins a
        // quarter of the way along. The limit of 1 keeps the start from passing the cell.
        leader.setP1(leader.pointAt(std::min(1.0, radius / leader.length())));
        painter.drawLine(leader);
    }
    // The number of a record left out of the fit is dimmed as its markers are.
    QPen dimmed = pen;
    dimmed.setColor(Dimmed(pen.color(), background));
    bool dim = false;
    painter.setPen(pen);
    for (const Placed& p : placed) {
        const bool dimThis = !reduce::DetailsOf(reduction, p.row).useInFit;
        // The pen is changed only where dimmed and undimmed numbers meet, not for each number.
        if (dimThis != dim) {
            painter.setPen(dimThis ? dimmed : pen);
            dim = dimThis;
        }
        // No range check is needed: a row past the labels had an empty text and was not placed.
        labels.setText(reduction.ChordLabel[p.row]);
        labels.draw(p.cell.topLeft(), target);
    }
}

} // namespace

// The texts give whole axes and `a` and `b` hold half of them: a Major of 120 becomes a = 60.
// TitleText doubles them again.
EllipseValues ReadEllipse(const EllipseTexts& texts) {
    EllipseValues e;
    e.X0 = float(common::LeadingNumber(texts.X));
    e.Y0 = float(common::LeadingNumber(texts.Y));
    e.a = float(common::LeadingNumber(texts.Major) / 2.0);
    e.b = float(common::LeadingNumber(texts.Minor) / 2.0);
    e.pa = float(common::LeadingNumber(texts.PA));
    return e;
}

// `t` is in degrees from the end of the major axis, which lies along y when pa is 0: t = 0 gives
// (-X0, a - Y0) and t = 90 gives (b - X0, -Y0). A growing pa turns that end towards negative x, so
// pa = 90 moves it to (-a - X0, -Y0). The centre is at (-X0, -Y0).
QPointF EllipsePoint(const EllipseValues& e, int t) {
    const double c = std::cos(e.pa / common::DegreesPerRadian);
    const double s = std::sin(e.pa / common::DegreesPerRadian);
    const double u = e.b * std::sin(t / common::DegreesPerRadian);
    const double v = e.a * std::cos(t / common::DegreesPerRadian);
    return {u * c - v * s - e.X0, u * s + v * c - e.Y0};
}

// The values are listed in the order of Palette's fields. On paper the background stays white even
// in colour. Without colour the warning is black like the rest, so a constraint that is not met
// shows only by its line of double width.
Palette ColoursFor(const ViewState& view) {
    const QColor black(0, 0, 0), white(255, 255, 255), red(255, 0, 0), green(0, 255, 0);
    const QColor magenta(255, 0, 255);
    if (view.ToPrinter) {
        if (view.PrintInColour)
            return {white, black, red, green, black, magenta};
        return {white, black, black, black, black, black};
    }
    if (view.PlotInColour)
        return {black, white, red, green, QColor(200, 200, 0), magenta};
    return {white, black, black, black, black, black};
}

Frame::Frame(const QRectF& target, float halfExtent, float scale, const EllipseValues& ellipse,
             const ViewTransform& view, bool skyView) {
    h_ = halfExtent;
    if (!(std::isfinite(h_) && h_ > 0.0)) {
        const double axis = std::max(double(ellipse.a), double(ellipse.b));
        h_ = std::isfinite(axis) && axis > 0.0 ? axis : FallbackHalfExtent;
    }
    s_ = std::isfinite(scale) && scale > 0.0f ? double(scale) : 1.0;
    // 4H/S units across the width; the origin in the horizontal middle, 2H/S units below the top.
    k_ = target.width() * s_ / (4.0 * h_);
    ox_ = target.left() + target.width() / 2.0;
    oy_ = target.top() + target.width() / 2.0;
    // A view that cannot be drawn (a zoom of 0, a pan of infinity) is the designed one.
    if (std::isfinite(view.Zoom) && view.Zoom > 0.0 && std::isfinite(view.PanX) && std::isfinite(view.PanY))
        view_ = view;
    kz_ = k_ * view_.Zoom;
    kx_ = skyView ? -kz_ : kz_;
}

// Writes up to seven significant digits without an exponent, with a blank in the place of the sign
// for values from 0 up. TitleText relies on that blank to separate the numbers.
QString AxisNumber(float value) {
    QString digits;
    // Negative zero compares equal to 0 and so loses its sign; it also keeps 0 away from the
    // logarithm below.
    if (value == 0.0f) {
        digits = QStringLiteral("0");
    } else {
        digits = QString::number(double(value), 'g', 7);
        if (digits.contains(QLatin1Char('e')) && std::isfinite(value)) {
            // Rounded to seven digits, then written out without an exponent.
            const double rounded = digits.toDouble();
            // The decade sets how many decimals make seven digits. 12345678 is rounded to
            // 12345680, has exponent 7 and gets no decimals; 0.00001234 has exponent -5 and gets
            // 11, and the zeros at its end are then removed.
            const int exponent = int(std::floor(std::log10(std::abs(rounded))));
            digits = QString::number(rounded, 'f', std::max(0, 6 - exponent));
            // Zeros are cut only behind a decimal point; in 12000000 they are part of the number.
            if (digits.contains(QLatin1Char('.'))) {
                while (digits.endsWith(QLatin1Char('0')))
                    digits.chop(1);
                if (digits.endsWith(QLatin1Char('.')))
                    digits.chop(1);
            }
        }
    }
    return value >= 0.0f ? QLatin1Char(' ') + digits : digits;
}

QString TitleText(const QString& eventTitle, const EllipseValues& e, bool skyView) {
    // To a tenth of a km: more digits say nothing at the size of a title.
    const auto tenths = [](float axis) { return AxisNumber(float(std::round(double(axis) * 10.0) / 10.0)); };
    // One pass of arg(): an event title holding "%2" stays as it is.
    const QString title = QCoreApplication::translate("plot", "%1%2 x%3 km")
                              .arg(eventTitle, tenths(2.0f * e.a), tenths(2.0f * e.b));
    return skyView ? title + QCoreApplication::translate("plot", SkyViewTitle) : title;
}

PlotResult Plot(QPainter& painter, const QRectF& target, const ViewState& view,
                const reduce::Reduction& reduction, const reduce::Centre& centre, const EllipseTexts& ellipse,
                int rowCount) {
    PlotResult result;
    if (view.PlotSuspended || !target.isValid())
        return result;
    const Palette colours = ColoursFor(view);
    const EllipseValues e = ReadEllipse(ellipse);
    const Frame frame(target, centre.HalfExtent, view.PlotScale, e, view.Transform, view.SkyView);
    // Anything further out than this is invisible; clipping to it keeps huge values away.
    const QRectF box = target.adjusted(-4.0, -4.0, 4.0, 4.0);
    const QString title = TitleText(reduction.EventTitle, e, view.SkyView);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, !view.ToPrinter);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setBrush(Qt::NoBrush);
    if (!view.ToPrinter)
        painter.fillRect(target, colours.background);

    const bool placing = view.ShowObserverNumbers && view.PlaceNumbers;
    std::vector<NumberAnchor> anchors;
    drawRows(painter, frame, box, view, colours, reduction, centre, rowCount, placing ? &anchors : nullptr);
    DrawDetails(painter, frame, box, view, colours, reduction, centre, rowCount);
    if (view.ShowEllipse) {
        drawEllipse(painter, frame, box, e, linePen(painter, colours.ellipse, view.ToPrinter));
        DrawFitMarks(painter, frame, box, QPointF(centre.CentreX, centre.CentreY), view.Fit, colours.ellipse,
                     colours.warning, view.ToPrinter ? 2.0 : 1.0);
    }
    // What the numbers must keep clear of: the title and the two overlays.
    const QFont titleFace = titleFont(painter, frame, target, view, title);
    std::vector<QRectF> blocked{titleCell(painter, frame, titleFace, title)};
    QFont small = painter.font();
    small.setPointSizeF(8.0);
    small.setBold(false);
    const QPen foreground = linePen(painter, colours.foreground, view.ToPrinter);
    if (view.ShowScaleBar)
        blocked.push_back(DrawScaleBar(painter, target, frame, foreground, small, colours.background));
    if (view.ShowArrows)
        blocked.push_back(DrawArrows(painter, target, frame, foreground, small));
    if (placing)
        drawPlacedNumbers(painter, target, anchors, blocked, markerRadius(painter, frame, view), foreground,
                          colours.background, reduction, result);
    drawTitle(painter, frame, titleFace, colours, title);
    painter.restore();
    return result;
}

// Cuts the line to the part inside the box by narrowing a range t0..t1 of positions along it, one
// side at a time. For x from 0 to 100, a line from (-50, 50) to (150, 50) keeps 0.25 to 0.75 and
// becomes (0, 50) to (100, 50). When it returns false the ends are unchanged.
bool ClipLine(QPointF& a, QPointF& b, const QRectF& box) {
    if (!finite(a) || !finite(b))
        return false;
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    double t0 = 0.0, t1 = 1.0;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x() - box.left(), box.right() - a.x(), a.y() - box.top(), box.bottom() - a.y()};
    for (int i = 0; i < 4; ++i) {
        // Parallel to this side: the line is either wholly beyond it or not limited by it, and
        // dividing by 0 is avoided.
        if (p[i] == 0.0) {
            if (q[i] < 0.0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        // A negative p means the line enters across this side, which raises the start; a positive
        // one means it leaves, which lowers the end.
        if (p[i] < 0.0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    // A copy, because `a` is overwritten before `b` is worked out from the same starting point.
    const QPointF start = a;
    a = QPointF(start.x() + t0 * dx, start.y() + t0 * dy);
    b = QPointF(start.x() + t1 * dx, start.y() + t1 * dy);
    return true;
}

} // namespace plot
