/*
 * Turns a reduced event into text for printing: a JSON object built through one JsonWriter, or a
 * table padded to column widths. Both walk the rows by one index k, which must be valid for the
 * chord points, the labels and the distances alike. Both add the fit's section only when they are
 * given one. The JSON keeps the values unrounded, while the table rounds to three decimals.
 */
#include "cli/report.h"

#include "cli/detailsjson.h"

#include "common/columns.h"
#include "common/jsonwriter.h"
#include "common/terminaltext.h"
#include "obsfile/fields.h"

namespace cli {

namespace {

using common::JsonWriter;

// Stored values go out as they are: an end that EndKm shows as "-" is still NoValue here.
void WriteFloats(JsonWriter& w, const reduce::ChordRow& row) {
    w.beginArray();
    for (const float v : row)
        w.number(v);
    w.endArray();
}

void WriteRow(JsonWriter& w, const ReducedEvent& e, size_t k) {
    w.beginObject();
    w.key("label");
    w.string(e.reduction.ChordLabel[qsizetype(k)]);
    w.key("ChordX");
    WriteFloats(w, e.reduction.ChordX[k]);
    w.key("ChordY");
    WriteFloats(w, e.reduction.ChordY[k]);
    w.key("SortDistance");
    w.number(e.distances[k]);
    // Only a row with details gets them (and its track), so a file without details gives the
    // JSON it always gave.
    const obsfile::RecordDetails& details = reduce::DetailsOf(e.reduction, qsizetype(k));
    if (details.hasDetails()) {
        w.key("details");
        WriteRecordDetails(w, details);
        // A row can have details and yet an empty track; the key is then left out.
        const reduce::Track& track = reduce::TrackOf(e.reduction, qsizetype(k));
        if (!track.X.empty()) {
            w.key("track");
            WriteTrack(w, track);
        }
    }
    w.endObject();
}

// 1234.5678 becomes "1234.568" with two spaces in front. A text longer than 10 characters is kept
// whole, so it pushes its row to the right instead of losing digits.
QString Km(float value) {
    return QString::number(value, 'f', 3).rightJustified(10);
}

// An end point's coordinate: "-" for an end without a time.
QString EndKm(float value) {
    // The dash is padded to the width Km uses, which keeps the later columns in line.
    return value == reduce::NoValue ? QString("-").rightJustified(10) : Km(value);
}

QString ObserverName(const QString& line) {
    return common::TrimSpaces(obsfile::NameField(line)).toString();
}

} // namespace

// With no object or array open the writer adds no separator, so the bare number comes out.
QByteArray JsonNumber(float value) {
    JsonWriter w(32);
    w.number(value);
    return w.take();
}
// Not replaceable by one overload: the shortest text depends on the type. 0.1f gives 0.1, but
// widened to double it would give 0.10000000149011612.
QByteArray JsonNumber(double value) {
    JsonWriter w(32);
    w.number(value);
    return w.take();
}

QByteArray JsonReport(const ReducedEvent& e, const fit::Report* fit) {
    const reduce::Reduction& r = e.reduction;
    const reduce::Centre& c = e.centre;
    // About 170 bytes a row and 30 an observer; the rest is the head.
    JsonWriter w(1024 + qsizetype(r.ChordX.size()) * 220);
    w.beginObject(JsonWriter::Layout::Lines);
    w.key("EventTitle");
    w.string(r.EventTitle);
    w.member("EventJD", r.EventJD);
    w.member("StarRA", r.StarRA);
    w.member("StarDec", r.StarDec);
    w.member("MotionX", r.MotionX);
    w.member("MotionY", r.MotionY);
    w.member("RefX", r.RefX);
    w.member("RefY", r.RefY);
    w.member("CentreX", c.CentreX);
    w.member("CentreY", c.CentreY);
    w.member("HalfRangeX", c.HalfRangeX);
    w.member("HalfRangeY", c.HalfRangeY);
    w.member("HalfExtent", c.HalfExtent);
    w.key("observers");
    w.beginArray();
    for (const QString& observer : reduce::SortedObservers(r))
        w.string(observer);
    w.endArray();
    w.key("rows");
    w.beginArray(JsonWriter::Layout::Lines);
    for (size_t k = 0; k < r.ChordX.size(); ++k)
        WriteRow(w, e, k);
    w.endArray();
    const obsfile::HeaderDetails header = obsfile::ParseHeaderDetails(e.file.headerLine);
    if (header.hasDetails()) {
        w.key("headerDetails");
        WriteHeaderDetails(w, header);
    }
    // Without a fit the key is absent, not null.
    if (fit) {
        w.key("fit");
        fit::WriteJson(w, *fit);
    }
    w.endObject();
    // The line feed follows the closed object, so it is added to the finished bytes and not
    // through the writer.
    QByteArray out = w.take();
    out += '\n';
    return out;
}

QString TableReport(const ReducedEvent& e, const fit::Report* fit) {
    const reduce::Reduction& r = e.reduction;
    // Names from the file are shown with their control characters escaped: the table is for a
    // terminal, where they would act.
    QString out = common::TerminalText(common::TrimSpaces(r.EventTitle).toString()) + "\n\n";
    out += "  No  Observer          Disapp. x  Disapp. y   Reapp. x   Reapp. y   Distance\n";
    for (size_t k = 0; k < r.ChordX.size(); ++k) {
        const qsizetype i = qsizetype(k);
        // The name is escaped before it is padded, because escapes lengthen it and would otherwise
        // shift the columns behind. A name over 16 characters is not cut.
        out += r.ChordLabel[i].rightJustified(4) + "  " +
               common::TerminalText(ObserverName(e.file.lines[i])).leftJustified(16) + EndKm(r.ChordX[k][0]) +
               ' ' + EndKm(r.ChordY[k][0]) + ' ' + EndKm(r.ChordX[k][1]) + ' ' + EndKm(r.ChordY[k][1]) + ' ' +
               Km(e.distances[k]) + '\n';
    }
    const reduce::Centre& c = e.centre;
    out += QString("\nCentre (km): x %1, y %2\nHalf-range (km): x %3, y %4; half extent %5\n")
               .arg(QString::number(c.CentreX, 'f', 3), QString::number(c.CentreY, 'f', 3),
                    QString::number(c.HalfRangeX, 'f', 3), QString::number(c.HalfRangeY, 'f', 3),
                    QString::number(c.HalfExtent, 'f', 3));
    if (fit) { // its residual rows name the observers too
        // Split before escaping: line feeds are control characters too and would be escaped with
        // the rest. The join puts them back.
        QStringList rows = fit::Table(*fit).split(u'\n');
        for (QString& row : rows)
            row = common::TerminalText(row);
        out += rows.join(u'\n');
    }
    return out;
}

} // namespace cli
