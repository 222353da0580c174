// The path map's drawing: graticule, lines, observers and key.
#include "app/pathmap.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace pathmap {

namespace {

using astrometry::PathLine;

// The results the key shows, in its order.
const char* const KeyResults[] = {
    QT_TRANSLATE_NOOP("PathMap", "positive"), QT_TRANSLATE_NOOP("PathMap", "negative"),
    QT_TRANSLATE_NOOP("PathMap", "unsure"), QT_TRANSLATE_NOOP("PathMap", "no result")};
// Runs parallel to KeyResults, entry for entry, but holds the untranslated words that ResultColour
// compares. "-" matches none of them and so gets the grey of "no result".
const char* const ResultNames[] = {"positive", "negative", "unsure", "-"};

QColor LineColour(PathLine::Kind kind) {
    return kind == PathLine::Kind::Centre ? QColor(200, 0, 0) : QColor(0, 60, 200);
}

// DrawLine and DrawKey both take their pens from here, which keeps the key's samples like the
// lines on the map.
QPen LinePen(PathLine::Kind kind) {
    QPen pen(LineColour(kind), kind == PathLine::Kind::Sigma ? 1.0 : 2.0);
    if (kind == PathLine::Kind::Sigma)
        pen.setStyle(Qt::DashLine);
    return pen;
}

// Compares the untranslated result words; an empty or unknown result falls through to grey.
QColor ResultColour(const QString& result) {
    if (result == u"positive")
        return QColor(0, 160, 0);
    if (result == u"negative")
        return QColor(210, 0, 0);
    if (result == u"unsure")
        return QColor(230, 150, 0);
    return QColor(128, 128, 128);
}

// "45°N", "10.25°E", "0°": the degrees with the decimals the step needs.
QString DegreesText(double value, double step, bool latitude) {
    // A step of 0.05 gives 1.3, rounded up to 2 decimals; 30 gives a negative number, clamped to
    // 0. Taking off 1e-9 stops a rounding error from giving a step such as 0.1 a second decimal.
    const int decimals = std::clamp(int(std::ceil(-std::log10(step) - 1e-9)), 0, 4);
    // Meridians past the antimeridian arrive unwrapped: 190 becomes -170 and reads 170°W.
    value = std::remainder(value, 360.0);
    // A multiple of the step can miss zero by a rounding error, and would then be given a
    // hemisphere letter.
    if (std::fabs(value) < step / 1000)
        value = 0;
    QString text = QString::number(std::fabs(value), 'f', decimals) + QChar(0x00b0);
    if (value != 0 && std::fabs(value) != 180)
        text += latitude ? (value > 0 ? u'N' : u'S') : (value > 0 ? u'E' : u'W');
    return text;
}

void DrawGraticule(QPainter& p, const QRectF& area, const View& v) {
    const astrometry::GroundPoint topLeft = FromScreen(v, area, area.topLeft());
    const double latStep = GraticuleStep(v.pixelsPerDegree);
    // The horizontal scale is measured by projecting a point one degree east of the centre, as
    // XScale is local to pathmap.cpp. This keeps the graticule in step with ToScreen.
    const double xScale = (ToScreen(v, area, {v.longitude + 1, v.latitude}).x() - area.center().x());
    const double lonStep = GraticuleStep(std::fabs(xScale));
    // Left unwrapped, unlike a longitude from FromScreen, so the meridians can be counted upwards
    // across the antimeridian.
    const double west = v.longitude - area.width() / 2 / std::fabs(xScale);
    p.setPen(QPen(QColor(200, 200, 200), 1));
    p.setFont(QFont(p.font().family(), 8));
    const QColor text(110, 110, 110);
    // floor starts at or just before the left edge, and a line outside it is skipped below. `n`
    // caps the loop at 400 rounds whatever the scale.
    for (int k = int(std::floor(west / lonStep)), n = 0; n < 400; ++k, ++n) {
        const double lon = k * lonStep;
        // Not through ToScreen, which would fold a meridian more than 180° from the centre over to
        // the other side of the map.
        const double x = area.center().x() + (lon - v.longitude) * xScale;
        if (x > area.right())
            break;
        if (x < area.left())
            continue;
        p.drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
        // The label needs a darker pen than the line; restoring brings back the line's pen for the
        // next meridian.
        p.save();
        p.setPen(text);
        p.drawText(QPointF(x + 3, area.bottom() - 4), DegreesText(lon, lonStep, false));
        p.restore();
    }
    // Counts down from the first parallel at or above the top edge. FromScreen does not clamp
    // latitude, so a map zoomed far out starts above 90°; those rounds are passed over until the
    // Earth begins.
    for (int k = int(std::ceil(topLeft.latitude / latStep)), n = 0; n < 400; --k, ++n) {
        const double lat = k * latStep;
        const double y = ToScreen(v, area, {v.longitude, lat}).y();
        if (y > area.bottom() || lat < -90)
            break;
        if (lat > 90 || y < area.top())
            continue;
        // Not over the longitudes at the foot of the map.
        if (y > area.bottom() - 18)
            continue;
        p.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
        p.save();
        p.setPen(text);
        p.drawText(QPointF(area.left() + 4, y - 3), DegreesText(lat, latStep, true));
        p.restore();
    }
}

// A line as pieces: broken where it left the Earth (vertices more than 10 s apart) and where it
// runs round to the far side of the view's longitude.
void DrawLine(QPainter& p, const QRectF& area, const View& v, const PathLine& line) {
    // The width of 180° in pixels. A difference of exactly half a turn may wrap to either sign,
    // hence the fabs.
    const double halfWorld =
        std::fabs(ToScreen(v, area, {v.longitude + 180, v.latitude}).x() - area.center().x());
    QPainterPath path;
    for (size_t i = 0; i < line.points.size(); ++i) {
        const QPointF at = ToScreen(v, area, line.points[i]);
        // Vertices 10 s apart are joined, the extra 0.01 s absorbing rounding in the hours; after
        // 20 s a new piece starts. Neighbours at 179° and -179° from the view's longitude are 358°
        // apart on screen, more than half a world, so no stroke is drawn across the map.
        const bool join = i > 0 && (line.hours[i] - line.hours[i - 1]) * 3600 <= 10.01 &&
                          std::fabs(at.x() - path.currentPosition().x()) < halfWorld;
        if (join)
            path.lineTo(at);
        else
            path.moveTo(at);
    }
    p.setPen(LinePen(line.kind));
    // drawPath also fills with the current brush, which would turn an open line into a filled
    // shape.
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
}

// The shorelines whose points come within the area, each broken where it runs round the far
// side of the view's longitude.
void DrawShorelines(QPainter& p, const QRectF& area, const View& v, const Content& c) {
    if (!c.shorelines)
        return;
    const double halfWorld =
        std::fabs(ToScreen(v, area, {v.longitude + 180, v.latitude}).x() - area.center().x());
    // Grown by a full width and height on each side, so a shoreline crossing the area between
    // vertices that lie somewhat outside it is still drawn.
    const QRectF near = area.adjusted(-area.width(), -area.height(), area.width(), area.height());
    QPainterPath path;
    for (const std::vector<astrometry::GroundPoint>& piece : *c.shorelines) {
        if (std::none_of(piece.begin(), piece.end(), [&](const astrometry::GroundPoint& g) {
                return near.contains(ToScreen(v, area, g));
            }))
            continue;
        // A piece that passes the test is added whole, and Draw's clip cuts it off. Its first
        // point always moves, so separate shorelines are not linked.
        for (size_t i = 0; i < piece.size(); ++i) {
            const QPointF at = ToScreen(v, area, piece[i]);
            if (i > 0 && std::fabs(at.x() - path.currentPosition().x()) < halfWorld)
                path.lineTo(at);
            else
                path.moveTo(at);
        }
    }
    p.setPen(QPen(QColor(90, 120, 150), 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
}

void DrawObservers(QPainter& p, const QRectF& area, const View& v, const Content& c) {
    p.setFont(QFont(p.font().family(), 9));
    for (const Observer& o : c.observers) {
        const QPointF at = ToScreen(v, area, o.place);
        // The dot has a radius of 5 and its label starts 7 pixels to the right, so parts of both
        // can show while the observer's point is just outside.
        if (!area.adjusted(-20, -20, 20, 20).contains(at))
            continue;
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(ResultColour(o.result));
        p.drawEllipse(at, 5, 5);
        p.drawText(at + QPointF(7, -5), o.label);
    }
}

void DrawKey(QPainter& p, const QRectF& area, const Content& c, const QString& note) {
    p.setFont(QFont(p.font().family(), 9));
    const QFontMetricsF fm(p.font());
    const double row = fm.height() + 2;
    QStringList entries;
    // The order must be that of the kinds picked by index in the loop below: centre, limit, sigma.
    if (!c.lines.empty())
        entries << QCoreApplication::translate("PathMap", "centre line")
                << QCoreApplication::translate("PathMap", "limits")
                << QCoreApplication::translate("PathMap", "1\u03c3 limits");
    for (const char* r : KeyResults)
        entries << QCoreApplication::translate("PathMap", r);
    double width = 0;
    for (const QString& e : entries)
        width = std::max(width, fm.horizontalAdvance(e));
    // The text starts 32 pixels into the box and has 8 spare after the widest entry, which makes
    // 40; the box ends 8 pixels short of the area's right edge.
    const QRectF box(area.right() - width - 48, area.top() + 8, width + 40, row * double(entries.size()) + 8);
    p.setPen(QPen(QColor(160, 160, 160), 1));
    p.setBrush(QColor(255, 255, 255, 230));
    p.drawRect(box);
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const double y = box.top() + 4 + row * (double(i) + 0.5);
        // The number of line entries ahead of the results. Taking it off the index leads into
        // ResultNames: with lines, entry 3 is "positive"; without, entry 0 is.
        const qsizetype lineKinds = c.lines.empty() ? 0 : 3;
        if (i < lineKinds) {
            const PathLine::Kind kind = i == 0   ? PathLine::Kind::Centre
                                        : i == 1 ? PathLine::Kind::Limit
                                                 : PathLine::Kind::Sigma;
            p.setPen(LinePen(kind));
            p.drawLine(QPointF(box.left() + 6, y), QPointF(box.left() + 26, y));
        } else {
            p.setPen(QPen(Qt::black, 1));
            p.setBrush(ResultColour(QString::fromLatin1(ResultNames[i - lineKinds])));
            p.drawEllipse(QPointF(box.left() + 16, y), 4, 4);
        }
        p.setPen(Qt::black);
        p.drawText(QPointF(box.left() + 32, y + fm.ascent() / 2 - 1), entries[i]);
    }
    if (!note.isEmpty()) {
        p.setFont(QFont(p.font().family(), 10));
        p.setPen(QColor(80, 80, 80));
        // The right margin is the key's width plus 20, while the key starts at its width plus 8
        // from the edge, so the wrapped note stays 12 pixels clear of it.
        p.drawText(area.adjusted(10, 10, -box.width() - 20, -10),
                   Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, note);
    }
}

} // namespace

void Draw(QPainter& painter, const QRectF& area, const Content& content, const View& view,
          const QString& note) {
    // The helpers change pen, brush and font without putting them back, and the clip is set here
    // too; the caller's painter gets its state back from the restore at the end.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(area, Qt::white);
    // Lines, shorelines and dots are handed over with parts beyond the area, and rely on this clip
    // to stay within it.
    painter.setClipRect(area);
    DrawGraticule(painter, area, view);
    // Later calls paint over earlier ones: shorelines cover the graticule, the path covers the
    // shorelines, and observers and key come on top.
    DrawShorelines(painter, area, view, content);
    // The 1σ limits under the limits, the centre line on top.
    for (const PathLine::Kind kind : {PathLine::Kind::Sigma, PathLine::Kind::Limit, PathLine::Kind::Centre})
        for (const PathLine& line : content.lines)
            if (line.kind == kind)
                DrawLine(painter, area, view, line);
    DrawObservers(painter, area, view, content);
    DrawKey(painter, area, content, note);
    painter.restore();
}

} // namespace pathmap
