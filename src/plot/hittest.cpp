/*
 * Finds the chord end or chord under a device position, and measures how far a point lies from an
 * ellipse along the ray from its centre. HitAt works in device pixels, mapping each end through
 * the frame first; RadialResidual works in plot units and needs no frame.
 */
#include "plot/hittest.h"

#include "common/constants.h"

#include <cmath>

namespace plot {
namespace {

// The clamp keeps the nearest point on the segment: from (13,4) to (0,0)-(10,0), t is 1.3, cut to
// 1, giving 5. A segment of no length counts as the point a.
double distanceToSegment(QPointF p, QPointF a, QPointF b) {
    const QPointF ab = b - a;
    const double length2 = QPointF::dotProduct(ab, ab);
    const double t = length2 > 0.0 ? std::clamp(QPointF::dotProduct(p - a, ab) / length2, 0.0, 1.0) : 0.0;
    const QPointF nearest = a + t * ab;
    return std::hypot(p.x() - nearest.x(), p.y() - nearest.y());
}

} // namespace

std::optional<Hit> HitAt(const Frame& frame, const reduce::Reduction& reduction, const reduce::Centre& centre,
                         int rowCount, QPointF device, double tolerance) {
    const auto rows =
        std::min<qsizetype>({qsizetype(std::max(rowCount, 0)), qsizetype(reduction.ChordX.size()),
                             qsizetype(reduction.ChordY.size())});
    std::optional<Hit> end, chord;
    double endDistance = tolerance, chordDistance = tolerance;
    for (qsizetype k = 0; k < rows; ++k) {
        const reduce::ChordRow& cx = reduction.ChordX[size_t(k)];
        const reduce::ChordRow& cy = reduction.ChordY[size_t(k)];
        QPointF p[2];
        for (int j = 0; j < 2; ++j) {
            p[j] = frame.map(cx[size_t(j)] - centre.CentreX, cy[size_t(j)] - centre.CentreY);
            const double d = std::hypot(device.x() - p[j].x(), device.y() - p[j].y());
            if (cx[size_t(j)] != reduce::NoValue && d <= endDistance) {
                endDistance = d;
                end = Hit{k, j};
            }
        }
        if (cx[0] == reduce::NoValue || cx[1] == reduce::NoValue)
            continue;
        const double d = distanceToSegment(device, p[0], p[1]);
        if (d <= chordDistance) {
            chordDistance = d;
            chord = Hit{k, -1};
        }
    }
    // An end wins even over a nearer chord. Ends lie on their chord, so its distance is never the
    // larger one and choosing by distance alone would hide them.
    return end ? end : chord;
}

std::optional<double> RadialResidual(const EllipseValues& e, double x, double y) {
    const double c = std::cos(e.pa / common::DegreesPerRadian), s = std::sin(e.pa / common::DegreesPerRadian);
    // The point relative to the ellipse's centre (-X0, -Y0), turned into the ellipse's own axes:
    // u along the minor axis (b), v along the major axis (a), as EllipsePoint draws them.
    const double dx = x + e.X0, dy = y + e.Y0;
    const double u = c * dx + s * dy, v = -s * dx + c * dy;
    const double distance = std::hypot(dx, dy);
    if (!(e.a > 0.0f && e.b > 0.0f) || !(distance > 0.0))
        return std::nullopt;
    // The point scaled by 1/q lies on the ellipse.
    const double q = std::hypot(u / e.b, v / e.a);
    // With a = 10, b = 5, pa = 0 and the centre at the origin, the point (10,0) gives q = 2 and a
    // residual of 10 - 5 = 5.
    const double residual = distance - distance / q;
    return std::isfinite(residual) ? std::optional<double>(residual) : std::nullopt;
}

} // namespace plot
