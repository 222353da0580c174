// The shadow's path as KML, for the globe viewers.
#include "results/geojson.h"

#include "obsfile/fields.h"
#include "obsfile/records.h"
#include "results/resultsreport.h"

#include <cmath>

namespace results {

namespace {

// Styles: the lines, then the observers by result (KML colours are aabbggrr).
constexpr const char* Styles =
    "<Style id=\"centre\"><LineStyle><color>ff0000ff</color><width>2</width></LineStyle></Style>\n"
    "<Style id=\"limit\"><LineStyle><color>ffff0000</color><width>2</width></LineStyle></Style>\n"
    "<Style id=\"sigma\"><LineStyle><color>80ff0000</color><width>1</width></LineStyle></Style>\n"
    "<Style id=\"positive\"><IconStyle><color>ff00c000</color></IconStyle></Style>\n"
    "<Style id=\"negative\"><IconStyle><color>ff0000ff</color></IconStyle></Style>\n"
    "<Style id=\"unsure\"><IconStyle><color>ff00ffff</color></IconStyle></Style>\n"
    "<Style id=\"other\"><IconStyle><color>ff808080</color></IconStyle></Style>\n";

// Fixed notation keeps small values out of exponent form: 0.0000012 becomes "0.000001". The
// rounding matches the GeoJSON coordinates.
QString Number(double v) {
    return QString::number(std::round(v * 1e6) / 1e6, 'f', 6);
}

// The word is used both as the placemark's name and as its style reference, so it has to equal one
// of the line ids in Styles. Any kind other than Centre and Limit gets "sigma".
QString Kind(astrometry::PathLine::Kind k) {
    return k == astrometry::PathLine::Kind::Centre  ? QStringLiteral("centre")
           : k == astrometry::PathLine::Kind::Limit ? QStringLiteral("limit")
                                                    : QStringLiteral("sigma");
}

} // namespace

// Builds the whole document as one string, lines first and observers after them. Text that comes
// from outside, such as the title, is escaped before it enters the markup.
QByteArray PathKml(const std::vector<astrometry::PathLine>& lines, const QString& title,
                   const QStringList& observerLines) {
    QString k = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kml xmlns=\"http://www.opengis.net/kml/2.2\">\n"
                "<Document>\n<name>" +
                title.toHtmlEscaped() + "</name>\n" + QLatin1String(Styles);
    for (const astrometry::PathLine& line : lines)
        for (const astrometry::PathLine& piece : SplitLine(line)) {
            // With tessellate on, the line follows the ground between its vertices instead of
            // cutting through the globe.
            k += "<Placemark><name>" + Kind(piece.kind) + "</name><styleUrl>#" + Kind(piece.kind) +
                 "</styleUrl><LineString><tessellate>1</tessellate><coordinates>";
            // KML separates coordinate tuples by blanks, so a tuple must have none inside:
            // "12.500000,48.000000,0 ". The trailing zero is the altitude.
            for (const astrometry::GroundPoint& p : piece.points)
                k += Number(p.longitude) + u',' + Number(p.latitude) + ",0 ";
            k += "</coordinates></LineString></Placemark>\n";
        }
    for (const QString& line : observerLines) {
        const obsfile::ObservationRecord r = obsfile::DecodeObservation(line);
        const QString result = RecordResult(line);
        const astrometry::GroundPoint place = ObserverPlace(line);
        // RecordResult can also return "-" or another result text, for which Styles has no id; all
        // of those share the grey "other" style.
        const QString style = result == u"positive" || result == u"negative" || result == u"unsure"
                                  ? result
                                  : QStringLiteral("other");
        // The number, name and result are escaped because they come from the record. The style
        // needs no escaping, being one of the four fixed ids, and the description still shows the
        // actual result rather than "other".
        k += "<Placemark><name>" + obsfile::RecordNumberField(line).trimmed().toString().toHtmlEscaped() +
             "</name><description>" + (r.Name.trimmed() + u' ' + result).toHtmlEscaped() +
             "</description><styleUrl>#" + style + "</styleUrl><Point><coordinates>" +
             Number(place.longitude) + u',' + Number(place.latitude) +
             ",0</coordinates></Point></Placemark>\n";
    }
    k += "</Document>\n</kml>\n";
    // The encoding has to agree with the one declared in the XML prologue.
    return k.toUtf8();
}

} // namespace results
