#pragma once

#include "synthetic.h"

#include "obsfile/obsfile.h"
#include "obsfile/records.h"
#include "reduce/reduce.h"

#include <QStringList>

#include <cmath>
#include <vector>

// An event written as an .OBS file whose times were found so that the observers' tracks cross a
// known ellipse: the reduction is inverted numerically (each time moved along the end's star
// path until its point lies on the limb) and the times written to 0.01 s as the file holds them.
namespace obsevent {

inline const obsfile::EventHeader Event{"Synthetic", "2024", "3", "15", "TEST", "6",    "30",
                                        "0.0",       "20",   "0", "0",  "2.0",  "10.0", "8.0"};

// The truth: its centre is placed so that observer 0's disappearance, the origin of the chord
// plane, lies on its limb.
inline const fit::Ellipse Shape{0, 0, 60, 40, 35};

struct Observer {
    int latitudeArcsec = 0;                   ///< north of 45°
    double d = 12 * 3600, r = 12 * 3600 + 20; ///< UT seconds of the day; 0: no times
    QString tail;                             ///< details after column 60
};

inline QString Time(double seconds, QString& h, QString& m) {
    const double rounded = std::round(seconds * 100) / 100;
    const int whole = int(std::floor(rounded));
    h = QString::number(whole / 3600);
    m = QString::number(whole / 60 % 60);
    return QString::number(rounded - whole / 60 * 60, 'f', 2);
}

inline QString Line(int number, const Observer& o) {
    obsfile::ObservationRecord rec;
    rec.Name = QStringLiteral("Observer %1").arg(number);
    rec.LongD = "10", rec.LongM = "0", rec.LongS = "0";
    const int latitude = 45 * 3600 + o.latitudeArcsec;
    rec.LatD = QString::number(latitude / 3600), rec.LatM = QString::number(latitude / 60 % 60);
    rec.LatS = QString::number(latitude % 60);
    rec.Alt = "300";
    if (o.d > 0) {
        rec.TdS = Time(o.d, rec.TdH, rec.TdM);
        rec.TrS = Time(o.r, rec.TrH, rec.TrM);
    }
    const QString line = obsfile::RecordNumberText(number) + obsfile::EncodeObservation(rec);
    return o.tail.isEmpty() ? line : line + u'|' + o.tail;
}

/// The lines reduced without series files, as a document reduces them until it is given some.
inline reduce::Reduction ReduceLines(const QStringList& lines) {
    reduce::Reference ref;
    return reduce::Reduce(astro::DataSet(), Event, lines, ref);
}

// Moves observer k's time of `end` until its point lies on the limb of `e` (entering for the
// disappearance, leaving for the reappearance); false when its track misses the ellipse.
inline bool Solve(QStringList& lines, std::vector<Observer>& obs, int k, int end, const fit::Ellipse& e) {
    for (int iteration = 0; iteration < 8; ++iteration) {
        lines[k] = Line(k, obs[size_t(k)]);
        const reduce::Reduction r = ReduceLines(lines);
        const auto v = reduce::EndVelocity(r, k, end);
        const double speed = std::hypot((*v)[0], (*v)[1]);
        double s1 = 0, s2 = 0;
        const fit::Point p{r.ChordX[size_t(k)][size_t(end)], r.ChordY[size_t(k)][size_t(end)]};
        if (!synthetic::Crossings(e, p, {(*v)[0] / speed, (*v)[1] / speed}, s1, s2))
            return false;
        const double move = (end == 0 ? s1 : s2) / speed;
        (end == 0 ? obs[size_t(k)].d : obs[size_t(k)].r) += move;
        if (std::fabs(move) < 0.002)
            break;
    }
    lines[k] = Line(k, obs[size_t(k)]);
    return true;
}

/// The event: its file, the ellipse its times were made for, and how many records cross it.
/// Rows: the crossing records, then a negative record just north of the ellipse (1 s
/// exposures), a record marked fit=no with times that would ruin the fit, and a copy of row 2
/// with a clock 3 s late and clock=free.
struct Synthetic {
    obsfile::ObservationFile file;
    fit::Ellipse truth;
    int crossing = 0;
};

inline Synthetic MakeEvent() {
    fit::Ellipse Truth = Shape;
    // Observer 0 alone fixes the frame: its disappearance is the origin. The ellipse's centre goes
    // where a track of its direction, 10 km off the centre, enters the limb at the origin.
    std::vector<Observer> obs(1);
    QStringList lines = {Line(0, obs[0])};
    const auto v0 = *reduce::EndVelocity(ReduceLines(lines), 0, 0);
    const fit::Point d0{v0[0] / std::hypot(v0[0], v0[1]), v0[1] / std::hypot(v0[0], v0[1])};
    const fit::Point across{d0.y * 10, -d0.x * 10};
    double s1 = 0, s2 = 0;
    synthetic::Crossings(Truth, across, d0, s1, s2);
    Truth.x0 = -(across.x + s1 * d0.x);
    Truth.y0 = -(across.y + s1 * d0.y);
    Solve(lines, obs, 0, 1, Truth);

    // Observers spread north and south, every 400 arcseconds of latitude (some 4.5 km across the tracks):
    // those whose tracks cross, and the first beyond the northern edge as a negative record observing across
    // the event with 1 s exposures.
    int crossing = 1;
    bool negative = false;
    for (int arcsec = -12000; arcsec <= 12000 && !negative; arcsec += 400) {
        obs.push_back({arcsec, 12 * 3600, 12 * 3600 + 20, {}});
        lines.append(Line(int(obs.size()) - 1, obs.back()));
        const int k = int(obs.size()) - 1;
        if (Solve(lines, obs, k, 0, Truth) && Solve(lines, obs, k, 1, Truth)) {
            ++crossing;
            continue;
        }
        if (crossing > 1) {
            obs.back() = {arcsec, 0, 0, "start=11:58:00 end=12:03:00 exposure=1"};
            lines[k] = Line(k, obs.back());
            negative = true;
        } else {
            obs.pop_back();
            lines.removeLast();
        }
    }
    // A record left out of the fit whose times would ruin it, and one with a clock 3 s late.
    obs.push_back({600, 12 * 3600 - 100, 12 * 3600 + 100, "fit=no"});
    lines.append(Line(int(obs.size()) - 1, obs.back()));
    Observer late = obs[2];
    late.d += 3, late.r += 3, late.tail = "clock=free";
    obs.push_back(late);
    lines.append(Line(int(obs.size()) - 1, late));

    Synthetic s;
    s.file.headerLine = obsfile::EncodeHeader(Event);
    s.file.lines = lines;
    s.truth = Truth;
    s.crossing = negative ? crossing : 0;
    return s;
}

} // namespace obsevent
