/*
 * Writes the details of a record or header, and a track, as JSON through the caller's JsonWriter.
 * Each public function writes exactly one value, so inside an object the caller gives the key
 * first. Details that are absent leave no member behind, and unrecognised keys follow the known
 * ones as strings.
 */
#include "cli/detailsjson.h"

namespace cli {

namespace {

using common::JsonWriter;

// Key and value are skipped together when the value is absent, since a key without a value would
// break the object.
void Number(JsonWriter& w, obsfile::RecordKey key, const std::optional<double>& value) {
    if (!value)
        return;
    w.key(obsfile::KeyName(key).toStdString());
    w.number(*value);
}

void Text(JsonWriter& w, obsfile::RecordKey key, const QString& value) {
    w.key(obsfile::KeyName(key).toStdString());
    w.string(value);
}

void Unknown(JsonWriter& w, const std::vector<std::pair<QString, QString>>& unknown) {
    for (const auto& [key, value] : unknown) {
        w.key(key.toStdString());
        w.string(value);
    }
}

} // namespace

void WriteRecordDetails(JsonWriter& w, const obsfile::RecordDetails& d) {
    using obsfile::RecordKey;
    w.beginObject();
    if (d.result)
        Text(w, RecordKey::Result, obsfile::ResultText(*d.result));
    Number(w, RecordKey::SigmaD, d.sigmaD);
    Number(w, RecordKey::SigmaR, d.sigmaR);
    if (d.start)
        Text(w, RecordKey::Start, d.start->text);
    if (d.end)
        Text(w, RecordKey::End, d.end->text);
    Number(w, RecordKey::Exposure, d.exposure);
    if (d.datum) {
        w.key("datum");
        w.integer(*d.datum);
    }
    Number(w, RecordKey::Offset, d.offset);
    // Only the exception is written: a record without a "fit" member takes part in the fit.
    if (!d.useInFit)
        Text(w, RecordKey::Fit, QStringLiteral("no"));
    // A free clock is tested first, so it gives the string "free" and its sigma is not written.
    if (d.clock && d.clock->free)
        Text(w, RecordKey::Clock, QStringLiteral("free"));
    else if (d.clock)
        Number(w, RecordKey::Clock, d.clock->sigma);
    Unknown(w, d.unknown);
    w.endObject();
}

void WriteTrack(JsonWriter& w, const reduce::Track& track) {
    w.beginArray();
    // Y is read at X's indices and must be at least as long; an empty track gives [].
    for (size_t i = 0; i < track.X.size(); ++i) {
        w.beginArray();
        w.number(track.X[i]);
        w.number(track.Y[i]);
        w.endArray();
    }
    w.endArray();
}

void WriteHeaderDetails(JsonWriter& w, const obsfile::HeaderDetails& d) {
    w.beginObject();
    if (d.ellipse) {
        w.key("ellipse");
        w.beginArray();
        for (const double v : *d.ellipse)
            w.number(v);
        w.endArray();
    }
    if (d.limb) {
        w.key("limb");
        w.number(*d.limb);
    }
    Unknown(w, d.unknown);
    w.endObject();
}

} // namespace cli
