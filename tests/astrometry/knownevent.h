#pragma once

#include "astrometry/astrometry.h"
#include "astrometry/frames.h"
#include "fit/fit.h"
#include "obsfile/obsfile.h"
#include "obsfile/records.h"
#include "reduce/reduce.h"
#include "support/datasets.h"

#include <QString>
#include <QStringList>

#include <cmath>
#include <functional>
#include <optional>
#include <vector>

// An event made from a known truth: the body's shadow centre S(t) on the fundamental plane (so its
// geocentric offset from the star, parallax × S), its motion as the header gives it, and an
// elliptic profile. Each observer's place on the plane comes from the program's own reduction (a
// record reduced alone has its first end as the reference, so RefX, RefY is where the observer
// is); its times are where the observer, relative to S(t), crosses the profile, written to 0.01 s.
namespace knownevent {

inline constexpr double KmPerEarthRadius = 6378.16;
inline constexpr double DegreesPerRadian = 57.2957795130825;

struct Observer {
    int latitudeArcsec = 0; ///< from the event's base latitude
    enum Kind { Both, ReappearanceOnly, Miss } kind = Both;
};

struct Event {
    obsfile::EventHeader header;
    QStringList lines;
    astrometry::Shadow truth;     ///< refX, refY, refTime: S at refTime; the rest as the reduction's
    std::vector<double> midTimes; ///< UT hours of each positive chord's middle, as written
};

inline QString Digits(double v, int decimals) {
    return QString::number(v, 'f', decimals);
}

// Seconds of the day as the H, M and S texts (S to 0.01 s).
inline void TimeTexts(double seconds, QString& h, QString& m, QString& s) {
    const double rounded = std::round(seconds * 100) / 100;
    const int whole = int(std::floor(rounded));
    h = QString::number(whole / 3600);
    m = QString::number(whole / 60 % 60);
    s = Digits(rounded - whole / 60 * 60, 2);
}

inline obsfile::ObservationRecord Record(int latitudeArcsec, double baseLatitude) {
    obsfile::ObservationRecord rec;
    rec.Name = QStringLiteral("Obs %1").arg(latitudeArcsec);
    rec.LongD = "10", rec.LongM = "0", rec.LongS = "0";
    const double latitude = baseLatitude * 3600 + latitudeArcsec;
    const int a = int(std::fabs(latitude));
    rec.LatD = (latitude < 0 ? "-" : "") + QString::number(a / 3600);
    rec.LatM = QString::number(a / 60 % 60), rec.LatS = QString::number(a % 60);
    rec.Alt = "200";
    return rec;
}

inline QString Line(int number, const obsfile::ObservationRecord& rec, const QString& tail = {}) {
    const QString line = obsfile::RecordNumberText(number) + obsfile::EncodeObservation(rec);
    return tail.isEmpty() ? line : line + u'|' + tail;
}

// The observer's place on the fundamental plane (Earth radii) at whole seconds of the day from
// `first` to `last`, each from a reduction of the record alone with that disappearance time
// (with the build's series files, as every reduction here).
inline std::vector<std::array<double, 2>> Places(const obsfile::EventHeader& header,
                                                 obsfile::ObservationRecord rec, int first, int last) {
    std::vector<std::array<double, 2>> places;
    reduce::Context context(testsupport::BuildData());
    for (int s = first; s <= last; ++s) {
        TimeTexts(s, rec.TdH, rec.TdM, rec.TdS);
        reduce::Reference ref;
        const reduce::Reduction r = reduce::Reduce(context, header, {Line(1, rec)}, ref);
        places.push_back({r.RefX, r.RefY});
    }
    return places;
}

// The profile's level ((u/a)² + (w/b)²) of a point relative to its centre, km.
inline double Level(const fit::Ellipse& e, double x, double y) {
    const double p = e.P / DegreesPerRadian;
    const double u = x * std::sin(p) + y * std::cos(p), w = x * std::cos(p) - y * std::sin(p);
    return (u / e.a) * (u / e.a) + (w / e.b) * (w / e.b);
}

// Where level(t) crosses 1 between seconds lo and hi (one inside, one outside), by bisection.
inline double Crossing(const std::function<double(double)>& level, double lo, double hi) {
    for (int k = 0; k < 60; ++k) {
        const double mid = (lo + hi) / 2;
        ((level(mid) < 1) == (level(lo) < 1) ? lo : hi) = mid;
    }
    return (lo + hi) / 2;
}

/// The event: the header's motion and parallax, the shadow's centre `offsetKm` from the base
/// observer (latitude `baseLatitude`, longitude 10°) at 12:00 UT, and the profile `shape`
/// (its centre ignored). Observers that do not cross the profile are left out, but a Miss is
/// written with an observing interval of the whole span.
inline Event Make(const obsfile::EventHeader& header, double baseLatitude, std::array<double, 2> offsetKm,
                  const fit::Ellipse& shape, const std::vector<Observer>& observers) {
    Event ev;
    ev.header = header;
    const int t0 = 12 * 3600, span = 150;
    const reduce::Reduction base = [&] {
        obsfile::ObservationRecord rec = Record(0, baseLatitude);
        TimeTexts(t0, rec.TdH, rec.TdM, rec.TdS);
        reduce::Reference ref;
        return reduce::Reduce(testsupport::BuildData(), header, {Line(1, rec)}, ref);
    }();
    astrometry::Shadow& s = ev.truth;
    s.refX = base.RefX + offsetKm[0] / KmPerEarthRadius;
    s.refY = base.RefY + offsetKm[1] / KmPerEarthRadius;
    s.refTime = t0 / 3600.0;
    s.motionX = base.MotionX, s.motionY = base.MotionY;
    s.eventJD = base.EventJD;
    s.parallax = header.Parallax.toDouble();
    s.starRA = (header.RAH.toDouble() + header.RAM.toDouble() / 60 + header.RAS.toDouble() / 3600) * 15 /
               DegreesPerRadian;
    const double dec =
        std::fabs(header.DD.toDouble()) + header.DM.toDouble() / 60 + header.DS.toDouble() / 3600;
    s.starDec = (header.DD.startsWith(u'-') ? -dec : dec) / DegreesPerRadian;
    int number = 1;
    for (const Observer& o : observers) {
        obsfile::ObservationRecord rec = Record(o.latitudeArcsec, baseLatitude);
        if (o.kind == Observer::Miss) {
            ev.lines << Line(number++, rec, QStringLiteral("start=11:57:00 end=12:03:00"));
            continue;
        }
        const auto places = Places(header, rec, t0 - span, t0 + span);
        // The observer relative to the shadow's centre, km, at t seconds from t0 - span.
        auto level = [&](double t) {
            const size_t k = std::min(size_t(t), places.size() - 2);
            const double f = t - double(k);
            const double ox = places[k][0] + f * (places[k + 1][0] - places[k][0]);
            const double oy = places[k][1] + f * (places[k + 1][1] - places[k][1]);
            const double dt = (t - span) / 3600;
            return Level(shape, (ox - s.refX - dt * s.motionX) * KmPerEarthRadius,
                         (oy - s.refY - dt * s.motionY) * KmPerEarthRadius);
        };
        double deepest = 0;
        for (int t = 0; t <= 2 * span; ++t)
            if (level(t) < level(deepest))
                deepest = t;
        if (level(deepest) >= 1)
            continue;
        const double d = t0 - span + Crossing(level, 0, deepest);
        const double r = t0 - span + Crossing(level, deepest, 2 * span);
        if (o.kind == Observer::Both)
            TimeTexts(d, rec.TdH, rec.TdM, rec.TdS);
        TimeTexts(r, rec.TrH, rec.TrM, rec.TrS);
        ev.lines << Line(number++, rec, QStringLiteral("sigmaD=0.05 sigmaR=0.05"));
        ev.midTimes.push_back((o.kind == Observer::Both ? (d + r) / 2 : r) / 3600);
    }
    return ev;
}

/// The truth's offset of the body from the star on ICRF axes at `hours`, arcseconds.
inline std::array<double, 2> TrueOffset(const astrometry::Shadow& s, double hours) {
    const double dt = hours - s.refTime;
    const double east = s.parallax * (s.refX + dt * s.motionX),
                 north = s.parallax * (s.refY + dt * s.motionY);
    double e = 0, n = 0;
    astrometry::TurnOffsets(astrometry::NorthTurn(testsupport::BuildData(), s.starRA, s.starDec, s.eventJD),
                            east, north, e, n);
    return {e, n};
}

} // namespace knownevent
