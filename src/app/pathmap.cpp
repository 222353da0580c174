// The path map's projection, view and hit test; the drawing is in pathmapdraw.cpp.
#include "app/pathmap.h"

#include "obsfile/records.h"
#include "results/geojson.h"
#include "results/resultsreport.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace pathmap {

namespace {

// Degrees in one radian, 180 divided by pi; dividing an angle in degrees by it gives the radians
// std::cos takes.
constexpr double DegreesPerRadian = 57.2957795130825;

// Longitude pixels per degree of the view's projection; the cosine is kept from nothing near
// the poles.
double XScale(const View& v) {
    // The floor of 0.05 takes over beyond a parallel of about 87°. FromScreen, ZoomedAbout and
    // PannedBy divide by this result, so it must not reach zero.
    return v.pixelsPerDegree * std::max(0.05, std::cos(v.parallel / DegreesPerRadian));
}

// The edges start inside out, so the first add() sets all four of them, and a box nothing was
// added to is known by west > east.
struct Box {
    double west = 1e300, east = -1e300, south = 1e300, north = -1e300;
    bool empty() const { return west > east; }
    // Longitudes relative to `reference`, so a box across the antimeridian stays one box.
    void add(const astrometry::GroundPoint& g, double reference) {
        // Takes the copy of the longitude nearest to `reference`: with reference 179, a longitude
        // of -179 becomes 181, and the box runs from 179 to 181 instead of spanning 358°. Edges
        // may therefore lie outside ±180, and FitView wraps their middle again.
        const double lon = reference + std::remainder(g.longitude - reference, 360.0);
        west = std::min(west, lon), east = std::max(east, lon);
        south = std::min(south, g.latitude), north = std::max(north, g.latitude);
    }
};

// The observers' middle: the mean of their places, longitudes about the first one's.
std::optional<astrometry::GroundPoint> Middle(const std::vector<Observer>& observers) {
    if (observers.empty())
        return std::nullopt;
    // Averaging offsets from one observer avoids the jump at the antimeridian: for 179 and -179
    // the offsets are 0 and 2, their mean is 1 and the middle is 180, where a plain mean of the
    // longitudes would give 0.
    const double reference = observers.front().place.longitude;
    double lon = 0.0, lat = 0.0;
    for (const Observer& o : observers) {
        lon += std::remainder(o.place.longitude - reference, 360.0);
        lat += o.place.latitude;
    }
    const double n = double(observers.size());
    return astrometry::GroundPoint{std::remainder(reference + lon / n, 360.0), lat / n};
}

// Degrees of a great circle, near enough for short distances.
double Distance(const astrometry::GroundPoint& a, const astrometry::GroundPoint& b) {
    // The east-west part shrinks with the cosine of the mean latitude: at 60°, one degree of
    // longitude counts as half a degree.
    const double k = std::cos((a.latitude + b.latitude) / 2 / DegreesPerRadian);
    return std::hypot(std::remainder(a.longitude - b.longitude, 360.0) * k, a.latitude - b.latitude);
}

// The span of the lines to show about the observers: from the time of the centre line's vertex
// nearest to `g`, as long either way as the centre line takes to run `reach` degrees (at least
// 10 s). None without a centre line.
std::optional<std::array<double, 2>> NearTimes(const std::vector<astrometry::PathLine>& lines,
                                               const astrometry::GroundPoint& g, double reach) {
    // The first centre line with at least two vertices decides, and later ones are not looked at.
    // Two are needed because the speed below comes from a pair of neighbours.
    for (const astrometry::PathLine& line : lines) {
        if (line.kind != astrometry::PathLine::Kind::Centre || line.points.size() < 2)
            continue;
        size_t best = 0;
        for (size_t i = 1; i < line.points.size(); ++i)
            if (Distance(line.points[i], g) < Distance(line.points[best], g))
                best = i;
        // The last vertex has no successor, so its predecessor is taken; with two or more points,
        // best - 1 is then a valid index. The hours may thus run backwards, hence the fabs in the
        // speed.
        const size_t next = best + 1 < line.points.size() ? best + 1 : best - 1;
        const double perHour =
            Distance(line.points[best], line.points[next]) / std::fabs(line.hours[next] - line.hours[best]);
        // Neighbours 0.5° and 10 s apart give 180° per hour, so a reach of 2° takes 40 s either
        // way. A lone observer has a reach of 0 and gets the 10 s.
        const double span = std::max(10.0 / 3600, perHour > 0 ? reach / perHour : 0.0);
        return std::array<double, 2>{line.hours[best] - span, line.hours[best] + span};
    }
    return std::nullopt;
}

} // namespace

// The observers come out one for each record, in the records' order, so an observer's index equals
// its row. The shorelines stay null for the caller to set.
Content ContentOf(const QStringList& records, std::vector<astrometry::PathLine> lines) {
    Content c;
    c.lines = std::move(lines);
    for (qsizetype row = 0; row < records.size(); ++row) {
        const QString& line = records[row];
        // The values are matched to Observer's fields by position: place, label, name, result,
        // row. Reordering those fields means reordering this list too.
        c.observers.push_back({results::ObserverPlace(line), line.left(3).trimmed(),
                               obsfile::DecodeObservation(line).Name.trimmed(), results::RecordResult(line),
                               int(row)});
    }
    return c;
}

QPointF ToScreen(const View& v, const QRectF& area, const astrometry::GroundPoint& g) {
    // Wrapping the difference picks the copy of `g` nearest the view: seen from 179, a point at
    // -179 lies 2° to the right. Screen y grows downwards, so latitude is subtracted below.
    const double dlon = std::remainder(g.longitude - v.longitude, 360.0);
    return {area.center().x() + dlon * XScale(v),
            area.center().y() - (g.latitude - v.latitude) * v.pixelsPerDegree};
}

astrometry::GroundPoint FromScreen(const View& v, const QRectF& area, QPointF at) {
    const double lon = v.longitude + (at.x() - area.center().x()) / XScale(v);
    // std::remainder settles ties towards the even multiple, so 180 stays 180 but 540 becomes
    // -180. Folding -180 onto 180 gives the meridian a single value.
    double wrapped = std::remainder(lon, 360.0);
    if (wrapped == -180.0)
        wrapped = 180.0;
    return {wrapped, v.latitude - (at.y() - area.center().y()) / v.pixelsPerDegree};
}

View FitView(const Content& content, const QSizeF& area) {
    const std::optional<astrometry::GroundPoint> middle = Middle(content.observers);
    double reach = 0.0;
    if (middle)
        for (const Observer& o : content.observers)
            reach = std::max(reach, Distance(o.place, *middle));
    // With observers but no usable centre line there is no time span, and the test further down
    // then leaves every line out: the view fits the observers alone.
    const auto times = middle ? NearTimes(content.lines, *middle, reach) : std::nullopt;
    // Any longitude serves as reference as long as all the box's points use the same one. Without
    // observers it is the first point of the first line, or 0 if there is none.
    const double reference = middle ? middle->longitude
                             : !content.lines.empty() && !content.lines.front().points.empty()
                                 ? content.lines.front().points.front().longitude
                                 : 0.0;
    Box box;
    for (const Observer& o : content.observers)
        box.add(o.place, reference);
    for (const astrometry::PathLine& line : content.lines)
        for (size_t i = 0; i < line.points.size(); ++i)
            if (!middle || (times && line.hours[i] >= (*times)[0] && line.hours[i] <= (*times)[1]))
                box.add(line.points[i], reference);
    // Nothing to show: 360° by 180° are fitted into the area with 5% to spare. An area of 720 by
    // 360 gives 2 pixels per degree, times 0.95 is 1.9. The floor of 0.1 keeps the scale above
    // zero for an area without size.
    if (box.empty())
        return {0.0, 0.0, std::max(0.1, std::min(area.width() / 360.0, area.height() / 180.0) * 0.95), 0.0};
    View v;
    v.longitude = std::remainder((box.west + box.east) / 2, 360.0);
    v.latitude = (box.south + box.north) / 2;
    // The parallel is chosen only here; ZoomedAbout and PannedBy copy it along with the view.
    // Holding it within ±80° limits the shrinking of longitudes to a cosine of about 0.17.
    v.parallel = std::clamp(v.latitude, -80.0, 80.0);
    // At least 0.05° either way, so a lone observer is shown with its surroundings.
    const double cosine = std::max(0.05, std::cos(v.parallel / DegreesPerRadian));
    const double width = std::max(box.east - box.west, 0.1) * cosine,
                 height = std::max(box.north - box.south, 0.1);
    // The tighter direction sets the scale, and 0.85 leaves 7.5% free at either end of it. A lone
    // observer at 60° in 900 by 700 pixels allows 18000 across and 7000 down, so the scale is
    // 5950.
    v.pixelsPerDegree = 0.85 * std::min(area.width() / width, area.height() / height);
    return v;
}

View ZoomedAbout(const View& view, const QRectF& area, QPointF at, double factor) {
    View v = view;
    // The shift below is worked out from the clamped scale, not from `factor`, so zooming further
    // at a limit gives kx and ky of 0 and the centre stays put.
    v.pixelsPerDegree = std::clamp(view.pixelsPerDegree * factor, 0.1, 1.0e6);
    // The point under `at` stays there: the centre moves along with the change of scale.
    const double kx = 1 / XScale(view) - 1 / XScale(v), ky = 1 / view.pixelsPerDegree - 1 / v.pixelsPerDegree;
    // At the equator, going from 10 to 20 pixels per degree with the pointer 100 pixels right of
    // the middle gives kx = 0.05 and moves the centre 5° east. The point was 10° from the centre
    // and is now 5°, still 100 pixels.
    v.longitude = std::remainder(view.longitude + (at.x() - area.center().x()) * kx, 360.0);
    v.latitude = std::clamp(view.latitude - (at.y() - area.center().y()) * ky, -90.0, 90.0);
    return v;
}

View PannedBy(const View& view, QPointF delta) {
    View v = view;
    // The content follows the drag, so the centre goes the other way: dragging right looks further
    // west, dragging down further north.
    v.longitude = std::remainder(view.longitude - delta.x() / XScale(view), 360.0);
    v.latitude = std::clamp(view.latitude + delta.y() / view.pixelsPerDegree, -90.0, 90.0);
    return v;
}

std::optional<size_t> ObserverAt(const Content& content, const View& view, const QRectF& area, QPointF at,
                                 double tolerance) {
    std::optional<size_t> best;
    // Starting from the tolerance rules out anything farther away. With `<=` below, the later of
    // two observers at equal distance wins, which is the one DrawObservers paints on top.
    double nearest = tolerance;
    for (size_t i = 0; i < content.observers.size(); ++i) {
        const QPointF p = ToScreen(view, area, content.observers[i].place);
        const double d = std::hypot(p.x() - at.x(), p.y() - at.y());
        if (d <= nearest)
            nearest = d, best = i;
    }
    return best;
}

double GraticuleStep(double pixelsPerDegree, double minimum) {
    // Candidates rise from 0.0001, so the first wide enough is the smallest. At 1000 pixels per
    // degree and a minimum of 70, 0.05 gives 50 pixels and fails, 0.1 gives 100 and is taken. At
    // ZoomedAbout's largest scale, 0.0001 is already 100 pixels.
    for (double decade = 1e-4; decade < 10; decade *= 10)
        for (double m : {1.0, 2.0, 5.0})
            if (m * decade * pixelsPerDegree >= minimum)
                return m * decade;
    for (double step : {10.0, 15.0, 30.0})
        if (step * pixelsPerDegree >= minimum)
            return step;
    // The coarsest step is used even where its lines come closer than `minimum`: at 2 pixels per
    // degree they are 60 pixels apart.
    return 30.0;
}

} // namespace pathmap
