/*
 * Turns a fitted event into the ground path of its shadow and writes that path, with the
 * observers, as GeoJSON. PathOf computes the lines from the astrometry, the reduction and the fit;
 * PathGeoJson passes each through SplitLine and writes every piece as a feature, then adds a point
 * for each observer line. A line's points and hours run in parallel, one time per vertex, and each
 * step here keeps them the same length. SplitLine and ObserverPlace also serve the KML export, so
 * both formats show the same pieces and places.
 */
#include "results/geojson.h"

#include "astro/astro.h"
#include "common/constants.h"
#include "common/jsonwriter.h"
#include "common/number.h"
#include "obsfile/fields.h"
#include "obsfile/records.h"
#include "results/resultsreport.h"

#include <cmath>

namespace results {

namespace {

using astrometry::PathLine;

// These words are the values of the "kind" property in the export. The empty text after the switch
// is reached only by a value outside the three enumerators.
const char* KindName(PathLine::Kind kind) {
    switch (kind) {
    case PathLine::Kind::Centre:
        return "centre";
    case PathLine::Kind::Limit:
        return "limit";
    case PathLine::Kind::Sigma:
        return "sigma";
    }
    return "";
}

// The sign is taken from the text, not from the number, because a zero cannot carry it: "-0",
// "30", "0" gives -0.5. The degrees are made positive first so that minutes and seconds add away
// from zero: "-12", "30", "0" is 12 + 0.5, then negated to -12.5.
double Degrees(const QString& d, const QString& m, const QString& s) {
    const double value =
        std::fabs(common::LeadingNumber(d)) + common::LeadingNumber(m) / 60 + common::LeadingNumber(s) / 3600;
    return d.contains(u'-') ? -value : value;
}

// GeoJSON wants longitude before latitude. Rounding to 1e-6 degree keeps about 0.1 m on the
// ground.
void Coordinates(common::JsonWriter& w, double longitude, double latitude) {
    w.beginArray();
    w.number(std::round(longitude * 1e6) / 1e6);
    w.number(std::round(latitude * 1e6) / 1e6);
    w.endArray();
}

// The times stand in the same order as the coordinates, so the n-th time belongs to the n-th
// vertex.
void Feature(common::JsonWriter& w, const PathLine& line, double eventJD) {
    w.beginObject();
    w.key("type");
    w.string(u"Feature");
    w.key("properties");
    w.beginObject();
    w.key("kind");
    w.string(QString::fromLatin1(KindName(line.kind)));
    w.key("times");
    w.beginArray();
    for (double h : line.hours)
        w.string(QString::fromStdString(astrometry::IsoTime(eventJD, h)));
    w.endArray();
    w.endObject();
    w.key("geometry");
    w.beginObject();
    w.key("type");
    w.string(u"LineString");
    w.key("coordinates");
    w.beginArray();
    for (const astrometry::GroundPoint& p : line.points)
        Coordinates(w, p.longitude, p.latitude);
    w.endArray();
    w.endObject();
    w.endObject();
}

void Observer(common::JsonWriter& w, const QString& line) {
    const obsfile::ObservationRecord r = obsfile::DecodeObservation(line);
    w.beginObject();
    w.key("type");
    w.string(u"Feature");
    w.key("properties");
    w.beginObject();
    w.key("label");
    w.string(obsfile::RecordNumberField(line).trimmed());
    w.key("name");
    w.string(r.Name.trimmed());
    w.key("result");
    w.string(RecordResult(line));
    w.endObject();
    w.key("geometry");
    w.beginObject();
    w.key("type");
    w.string(u"Point");
    w.key("coordinates");
    const astrometry::GroundPoint place = ObserverPlace(line);
    Coordinates(w, place.longitude, place.latitude);
    w.endObject();
    w.endObject();
}

} // namespace

astrometry::GroundPoint ObserverPlace(const QString& line) {
    const obsfile::ObservationRecord r = obsfile::DecodeObservation(line);
    return {Degrees(r.LongD, r.LongM, r.LongS), Degrees(r.LatD, r.LatM, r.LatS)};
}

std::vector<PathLine> PathOf(const AstrometryReport& r, const reduce::Reduction& reduction,
                             const fit::Result& fit) {
    if (!r.position)
        return {};
    // The sidereal time is divided by DegreesPerRadian, so the plane gets it in radians.
    const astrometry::Plane plane{reduction.StarRA, reduction.StarDec,
                                  astro::SiderealTime(reduction.EventJD) / common::DegreesPerRadian};
    astrometry::Profile profile{fit.ellipse.a, fit.ellipse.b, fit.ellipse.P, std::nullopt};
    // Without a covariance the profile's stays empty. Otherwise only the leading 5 by 5 block of
    // the fit's matrix is copied, so any further parameters of the fit are left out.
    if (fit.covariance) {
        astrometry::ProfileCovariance& c = profile.covariance.emplace();
        for (size_t i = 0; i < 5; ++i)
            for (size_t j = 0; j < 5; ++j)
                c[i][j] = (*fit.covariance)[i][j];
    }
    // The time is in hours, so 0.25 is 15 minutes: T = 21.10 gives the span 20.85 to 21.35.
    const double T = r.position->hours;
    return astrometry::PathLines(r.shadow, r.centre, profile, plane, T - 0.25, T + 0.25);
}

// Walks the vertices once and collects them in `piece`, closing it at each gap or crossing. The
// pieces inherit the line's kind, side and shift. A line without points gives no pieces.
std::vector<PathLine> SplitLine(const PathLine& line, double step) {
    std::vector<PathLine> pieces;
    PathLine piece{line.kind, line.side, line.shift, {}, {}};
    for (size_t i = 0; i < line.points.size(); ++i) {
        if (i > 0) {
            const astrometry::GroundPoint& a = line.points[i - 1];
            const astrometry::GroundPoint& b = line.points[i];
            const double gap = (line.hours[i] - line.hours[i - 1]) * 3600;
            // The margin of 0.1 % absorbs rounding in the hours: with a step of 10 s, vertices up
            // to 10.01 s apart still count as consecutive.
            if (gap > step * 1.001) {
                pieces.push_back(piece);
                piece.points.clear(), piece.hours.clear();
            } else if (std::fabs(b.longitude - a.longitude) > 180) {
                // Across the antimeridian: to +-180 on a's side, from the other side after it.
                const double edge = a.longitude > 0 ? 180.0 : -180.0;
                const double bx = b.longitude + (a.longitude > 0 ? 360.0 : -360.0);
                // The second longitude is unwrapped to the first one's side before interpolating.
                // From 179 to -178, bx is 182 and the edge 180, so f = 1/3, and the crossing lies
                // a third of the way along in latitude and time.
                const double f = (edge - a.longitude) / (bx - a.longitude);
                const double lat = a.latitude + f * (b.latitude - a.latitude);
                const double t = line.hours[i - 1] + f * (line.hours[i] - line.hours[i - 1]);
                piece.points.push_back({edge, lat});
                piece.hours.push_back(t);
                pieces.push_back(piece);
                // The next piece starts at the same latitude and time on the opposite edge; the
                // current vertex is then appended below as its second point.
                piece.points = {{-edge, lat}};
                piece.hours = {t};
            }
        }
        piece.points.push_back(line.points[i]);
        piece.hours.push_back(line.hours[i]);
    }
    if (piece.points.size() > 1)
        pieces.push_back(piece);
    // A lone vertex between two gaps was pushed as a piece above, but a LineString needs at least
    // two positions, so it is dropped here.
    std::erase_if(pieces, [](const PathLine& p) { return p.points.size() < 2; });
    return pieces;
}

// With no lines and no observers the result is still a valid collection with an empty "features"
// array.
QByteArray PathGeoJson(const std::vector<PathLine>& lines, double eventJD, const QStringList& observerLines) {
    common::JsonWriter w(4096);
    w.beginObject(common::JsonWriter::Layout::Lines);
    w.key("type");
    w.string(u"FeatureCollection");
    w.key("features");
    w.beginArray(common::JsonWriter::Layout::Lines);
    for (const PathLine& line : lines)
        for (const PathLine& piece : SplitLine(line))
            Feature(w, piece, eventJD);
    for (const QString& line : observerLines)
        Observer(w, line);
    w.endArray();
    w.endObject();
    QByteArray out = w.take();
    out += '\n';
    return out;
}

} // namespace results
