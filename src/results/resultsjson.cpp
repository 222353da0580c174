/*
 * Writes an event's results as one JSON object for other programs to read. ResultsJson writes the
 * event, then calls `observer` for each list line, and closes with the centre and the fit. The
 * record's index in the list also selects its row in the reduction's chords, so both must be in
 * the same order. The reduction, centre and fit are optional pointers that are only read here.
 */
#include "results/resultsreport.h"

#include "astro/astro.h"
#include "common/columns.h"
#include "common/jsonwriter.h"
#include "common/timetext.h"
#include "common/version.h"
#include "obsfile/details.h"
#include "obsfile/fields.h"

namespace results {

namespace {

using common::JsonWriter;

QString trimmed(const QString& s) {
    return common::TrimSpaces(s).toString();
}

// The value is trimmed as a whole, so parts joined by blanks come out empty when all of them are
// blank.
void text(JsonWriter& w, const char* key, const QString& value) {
    w.key(key);
    w.string(trimmed(value));
}

// A datum by its name in the datum table ("NAD1927"); a value that is not a number of the table
// as the file writes it stays as written.
QString datumText(const QString& value) {
    const std::string name = astro::DatumNameOfValue(value.toStdString());
    return name.empty() ? value : QString::fromStdString(name);
}

// An end point [x, y] in km, or null for an end without a time.
void end(JsonWriter& w, const char* key, float x, float y) {
    // An end is judged by its x alone, so a missing end must have NoValue there.
    w.key(key);
    if (x == reduce::NoValue) {
        w.null();
        return;
    }
    w.beginArray();
    w.number(x);
    w.number(y);
    w.endArray();
}

// Decodes the line afresh and adds to it the detail items and the chord ends. `k` must be a valid
// index into `in.lines`.
void observer(JsonWriter& w, const ResultsInput& in, qsizetype k) {
    const QString& line = in.lines[k];
    const obsfile::ObservationRecord r = obsfile::DecodeObservation(line);
    w.beginObject();
    text(w, "no", obsfile::RecordNumberField(line).toString());
    text(w, "name", r.Name);
    text(w, "longitude", QStringList{trimmed(r.LongD), trimmed(r.LongM), trimmed(r.LongS)}.join(u' '));
    text(w, "latitude", QStringList{trimmed(r.LatD), trimmed(r.LatM), trimmed(r.LatS)}.join(u' '));
    text(w, "altitude", r.Alt);
    text(w, "D", common::TimeOfFields(r.TdH, r.TdM, r.TdS));
    text(w, "R", common::TimeOfFields(r.TrH, r.TrM, r.TrS));
    text(w, "result", RecordResult(line));
    const obsfile::DetailTail tail = obsfile::ReadTail(line, obsfile::RecordDetailColumn);
    // A record without detail items gets no "details" member at all. Items without a key are
    // skipped below, since a JSON member needs a name.
    if (!tail.items.empty()) {
        w.key("details");
        w.beginObject();
        for (const obsfile::DetailItem& item : tail.items)
            if (!item.key.isEmpty()) {
                w.key(item.key.toStdString());
                // Only the datum is translated, from its value in the file to its name; the other
                // items keep their text as written.
                w.string(item.key == obsfile::KeyName(obsfile::RecordKey::Datum) ? datumText(item.value)
                                                                                 : item.value);
            }
        w.endObject();
    }
    // The reduction may hold fewer rows than the list. A line beyond them gets no end members,
    // whereas a reduced line without a time gets null. In a row, index 0 is the disappearance and
    // 1 the reappearance.
    if (in.reduction && size_t(k) < in.reduction->ChordX.size()) {
        const reduce::ChordRow& x = in.reduction->ChordX[size_t(k)];
        const reduce::ChordRow& y = in.reduction->ChordY[size_t(k)];
        end(w, "disappearance", x[0], y[0]);
        end(w, "reappearance", x[1], y[1]);
    }
    w.endObject();
}

} // namespace

QByteArray ResultsJson(const ResultsInput& in) {
    JsonWriter w(4096 + in.lines.size() * 400);
    w.beginObject(JsonWriter::Layout::Lines);
    text(w, "producer", QLatin1String(common::ProducerName));
    w.key("event");
    w.beginObject();
    text(w, "asteroid", in.event.Asteroid);
    text(w, "star", in.event.Star);
    text(w, "date",
         QStringList{trimmed(in.event.Year), trimmed(in.event.Month), trimmed(in.event.Day)}.join(u'-'));
    if (in.reduction)
        text(w, "title", in.reduction->EventTitle);
    w.endObject();
    w.key("observers");
    w.beginArray(JsonWriter::Layout::Lines);
    for (qsizetype k = 0; k < in.lines.size(); ++k)
        observer(w, in, k);
    w.endArray();
    // The two centre members are left out when there is no centre, unlike "fit", which is then
    // null.
    if (in.centre) {
        w.key("centre");
        w.beginArray();
        w.number(in.centre->CentreX);
        w.number(in.centre->CentreY);
        w.endArray();
        w.key("halfExtent");
        w.number(in.centre->HalfExtent);
    }
    // Present without a fit too, so that a reader finds the member in every export.
    w.key("fit");
    if (in.fit)
        fit::WriteJson(w, *in.fit);
    else
        w.null();
    w.endObject();
    QByteArray out = w.take();
    out += '\n';
    return out;
}

} // namespace results
