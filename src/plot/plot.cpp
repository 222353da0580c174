#include "plot/plot.h"
#include "common/constants.h"

#include "common/number.h"
#include "plot/pathwriter.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QLineF>
#include <QPaintEngine>
#include <QPainter>
#include <QPolygonF>
#include <QRawFont>

#include <algorithm>
#include <cmath>

namespace plot {
namespace {

constexpr double FallbackHalfExtent = 50.0; // km, when neither the points nor the ellipse give a size
constexpr double LargestCircle = 1.0e6;     // px; a larger marker circle is never drawn

bool finite(QPointF p) {
    return std::isfinite(p.x()) && std::isfinite(p.y());
}

// Liang-Barsky clipping of the segment a-b to `box`. False when nothing of it lies inside (or
// an end is not finite), so no point far off the target ever reaches the painter.
bool clipLine(QPointF& a, QPointF& b, const QRectF& box) {
    if (!finite(a) || !finite(b))
        return false;
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    double t0 = 0.0, t1 = 1.0;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x() - box.left(), box.right() - a.x(), a.y() - box.top(), box.bottom() - a.y()};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0.0) {
            if (q[i] < 0.0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0.0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    const QPointF start = a;
    a = QPointF(start.x() + t0 * dx, start.y() + t0 * dy);
    b = QPointF(start.x() + t1 * dx, start.y() + t1 * dy);
    return true;
}

void drawClippedLine(QPainter& painter, QPointF a, QPointF b, const QRectF& box) {
    if (clipLine(a, b, box))
        painter.drawLine(a, b);
}

// A circle outline is drawn only when some of it can cross the target.
void drawCircle(QPainter& painter, QPointF c, double radius, const QRectF& box) {
    if (!finite(c) || !std::isfinite(radius) || radius > LargestCircle)
        return;
    const double nx = std::clamp(c.x(), box.left(), box.right());
    const double ny = std::clamp(c.y(), box.top(), box.bottom());
    const double nearest = std::hypot(c.x() - nx, c.y() - ny);
    const double fx = std::max(std::abs(c.x() - box.left()), std::abs(c.x() - box.right()));
    const double fy = std::max(std::abs(c.y() - box.top()), std::abs(c.y() - box.bottom()));
    if (nearest > radius || std::hypot(fx, fy) < radius)
        return;
    painter.drawEllipse(c, radius, radius);
}

bool nearTarget(QPointF corner, const QRectF& box, double lineHeight) {
    return finite(corner) && corner.x() <= box.right() && corner.y() <= box.bottom() &&
           corner.x() >= box.left() - 4.0 * box.width() && corner.y() >= box.top() - 4.0 * lineHeight;
}

// Writes the record numbers, each with the top-left corner of its text cell at a point. On
// an image a label's glyphs are looked up once and drawn as a glyph run at both ends, which is
// several times faster than laying the text out twice; labels with a character the font lacks,
// and other targets (PDF, SVG, printer), take the ordinary text path.
class LabelWriter {
public:
    LabelWriter(QPainter& painter, const QFont& font)
        : painter_(painter), metrics_(font, painter.device()),
          raster_(painter.paintEngine() && painter.paintEngine()->type() == QPaintEngine::Raster) {
        if (raster_)
            raw_ = QRawFont::fromFont(QFont(font, painter.device()));
        raster_ = raster_ && raw_.isValid();
    }

    void setText(const QString& text) {
        text_ = text;
        glyphs_ = {};
        if (!raster_ || text.isEmpty())
            return;
        const QList<quint32> indexes = raw_.glyphIndexesForString(text);
        if (indexes.size() != text.size() || indexes.contains(0u))
            return;
        const QList<QPointF> advances = raw_.advancesForGlyphIndexes(indexes);
        QList<QPointF> positions;
        positions.reserve(advances.size());
        QPointF pen(0.0, 0.0);
        for (const QPointF& a : advances) {
            positions.append(pen);
            pen += a;
        }
        glyphs_.setRawFont(raw_);
        glyphs_.setGlyphIndexes(indexes);
        glyphs_.setPositions(positions);
    }

    void draw(QPointF corner, const QRectF& box) {
        if (text_.isEmpty() || !nearTarget(corner, box, metrics_.height()))
            return;
        const QPointF baseline(corner.x(), corner.y() + metrics_.ascent());
        if (!glyphs_.glyphIndexes().isEmpty())
            painter_.drawGlyphRun(baseline, glyphs_);
        else
            painter_.drawText(baseline, text_);
    }

private:
    QPainter& painter_;
    QFontMetricsF metrics_;
    bool raster_;
    QRawFont raw_;
    QString text_;
    QGlyphRun glyphs_;
};

void drawPath(PathWriter& paths, QPointF a, QPointF b, const QRectF& box) {
    if (clipLine(a, b, box))
        paths.draw(a, b);
}

QPen linePen(const QColor& colour, bool toPrinter) {
    QPen pen(colour, toPrinter ? 2.0 : 1.0);
    pen.setCosmetic(true);
    return pen;
}

void drawRows(QPainter& painter, const Frame& frame, const QRectF& box, const ViewState& view,
              const Palette& colours, const reduce::Reduction& reduction, const reduce::Centre& centre,
              int rowCount) {
    QFont label = painter.font();
    label.setPointSizeF(8.0);
    label.setBold(false);
    painter.setFont(label);
    LabelWriter labels(painter, label);
    const QPen disappearance = linePen(colours.disappearance, view.ToPrinter);
    const QPen reappearance = linePen(colours.reappearance, view.ToPrinter);
    const QPen foreground = linePen(colours.foreground, view.ToPrinter);
    const double radius = frame.pixelsPerUnit() / frame.scale(); // 1/S plot units
    PathWriter paths(painter, foreground);

    const auto rows =
        std::min<qsizetype>({qsizetype(std::max(rowCount, 0)), qsizetype(reduction.ChordX.size()),
                             qsizetype(reduction.ChordY.size())});
    for (qsizetype k = 0; k < rows; ++k) {
        const reduce::ChordRow& cx = reduction.ChordX[size_t(k)];
        const reduce::ChordRow& cy = reduction.ChordY[size_t(k)];
        if (view.ShowObserverNumbers)
            labels.setText(k < reduction.ChordLabel.size() ? reduction.ChordLabel[k] : QString());
        QPointF p[4];
        for (int j = 0; j < 4; ++j)
            p[j] = frame.map(cx[size_t(j)] - centre.CentreX, cy[size_t(j)] - centre.CentreY);
        const bool has0 = cx[0] != reduce::NoValue;
        const bool has1 = cx[1] != reduce::NoValue;
        for (int end = 0; end < 2; ++end) {
            if (!(end == 0 ? has0 : has1))
                continue;
            if (view.ShowEventMarkers) {
                painter.setPen(end == 0 ? disappearance : reappearance);
                drawCircle(painter, p[end], radius, box);
            }
            if (view.ShowObserverNumbers) {
                painter.setPen(foreground);
                labels.draw(p[end], box);
            }
        }
        if (!view.ShowStarPaths)
            continue;
        if (!view.DrawInverse) {
            if (has0 && has1)
                drawPath(paths, p[0], p[1], box);
        } else {
            if (has0)
                drawPath(paths, p[0], p[2], box);
            if (has1)
                drawPath(paths, p[1], p[3], box);
        }
    }
}

void drawEllipse(QPainter& painter, const Frame& frame, const QRectF& box, const EllipseValues& e,
                 const QPen& pen) {
    painter.setPen(pen);
    QPolygonF points;
    points.reserve(361);
    bool inside = true;
    for (int t = 0; t <= 360; ++t) {
        const QPointF u = EllipsePoint(e, t);
        const QPointF d = frame.map(u.x(), u.y());
        inside = inside && finite(d) && box.contains(d);
        points.append(d);
    }
    if (inside) {
        painter.drawPolyline(points);
        return;
    }
    for (int t = 1; t <= 360; ++t)
        drawClippedLine(painter, points[t - 1], points[t], box);
}

void drawTitle(QPainter& painter, const Frame& frame, const ViewState& view, const Palette& colours,
               const QString& text) {
    QFont title = painter.font();
    title.setPointSizeF(view.ToPrinter ? 14.0 : 10.0);
    title.setBold(true);
    painter.setFont(title);
    const QFontMetricsF metrics(title, painter.device());
    const double inset = 5.0 / frame.scale();
    const QPointF corner = frame.map(frame.leftEdge() - inset, frame.topEdge() + inset);
    if (!finite(corner))
        return;
    // Opaque: the text's cell is filled with the background colour.
    painter.fillRect(QRectF(corner, QSizeF(metrics.horizontalAdvance(text), metrics.height())),
                     colours.background);
    painter.setPen(colours.foreground);
    painter.drawText(QPointF(corner.x(), corner.y() + metrics.ascent()), text);
}

} // namespace

EllipseValues ReadEllipse(const EllipseTexts& texts) {
    EllipseValues e;
    e.X0 = float(common::LeadingNumber(texts.X));
    e.Y0 = float(common::LeadingNumber(texts.Y));
    e.a = float(common::LeadingNumber(texts.Major) / 2.0);
    e.b = float(common::LeadingNumber(texts.Minor) / 2.0);
    e.pa = float(common::LeadingNumber(texts.PA));
    return e;
}

QPointF EllipsePoint(const EllipseValues& e, int t) {
    const double c = std::cos(e.pa / common::DegreesPerRadian);
    const double s = std::sin(e.pa / common::DegreesPerRadian);
    const double u = e.b * std::sin(t / common::DegreesPerRadian);
    const double v = e.a * std::cos(t / common::DegreesPerRadian);
    return {u * c - v * s - e.X0, u * s + v * c - e.Y0};
}

Palette ColoursFor(const ViewState& view) {
    const QColor black(0, 0, 0), white(255, 255, 255), red(255, 0, 0), green(0, 255, 0);
    if (view.ToPrinter) {
        if (view.PrintInColour)
            return {white, black, red, green, black};
        return {white, black, black, black, black};
    }
    if (view.PlotInColour)
        return {black, white, red, green, QColor(200, 200, 0)};
    return {white, black, black, black, black};
}

Frame::Frame(const QRectF& target, float halfExtent, float scale, const EllipseValues& ellipse) {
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
}

QString AxisNumber(float value) {
    QString digits;
    if (value == 0.0f) {
        digits = QStringLiteral("0");
    } else {
        digits = QString::number(double(value), 'g', 7);
        if (digits.contains(QLatin1Char('e')) && std::isfinite(value)) {
            // Rounded to seven digits, then written out without an exponent.
            const double rounded = digits.toDouble();
            const int exponent = int(std::floor(std::log10(std::abs(rounded))));
            digits = QString::number(rounded, 'f', std::max(0, 6 - exponent));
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

QString TitleText(const QString& eventTitle, const EllipseValues& e) {
    return eventTitle + AxisNumber(2.0f * e.a) + QStringLiteral(" x") + AxisNumber(2.0f * e.b) +
           QStringLiteral(" km");
}

void Plot(QPainter& painter, const QRectF& target, const ViewState& view, const reduce::Reduction& reduction,
          const reduce::Centre& centre, const EllipseTexts& ellipse, int rowCount) {
    if (view.PlotSuspended || !target.isValid())
        return;
    const Palette colours = ColoursFor(view);
    const EllipseValues e = ReadEllipse(ellipse);
    const Frame frame(target, centre.HalfExtent, view.PlotScale, e);
    // Anything further out than this is invisible; clipping to it keeps huge values away.
    const QRectF box = target.adjusted(-4.0, -4.0, 4.0, 4.0);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, !view.ToPrinter);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setBrush(Qt::NoBrush);
    if (!view.ToPrinter)
        painter.fillRect(target, colours.background);

    drawRows(painter, frame, box, view, colours, reduction, centre, rowCount);
    if (view.ShowEllipse)
        drawEllipse(painter, frame, box, e, linePen(colours.ellipse, view.ToPrinter));
    drawTitle(painter, frame, view, colours, TitleText(reduction.EventTitle, e));
    painter.restore();
}

} // namespace plot
