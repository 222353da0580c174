/*
 * Writes the parsed details of records and headers, and tracks, as JSON values through a caller's
 * JsonWriter. The two details writers walk a key table and hand each key to a switch that writes a
 * member only when its value is present, then append the unknown keys. The order of the members
 * therefore follows the tables, not the order in the observation file. Every key written must be
 * followed at once by its value, which is why the helpers test for presence before the key.
 */
#include "cli/detailsjson.h"

#include "astro/astro.h"

namespace cli {

namespace {

using common::JsonWriter;

// Key and value are skipped together: a key without a value would break the object.
void Number(JsonWriter& w, obsfile::RecordKey key, const std::optional<double>& value) {
    if (!value)
        return;
    w.key(obsfile::KeyName(key).toStdString());
    w.number(*value);
}

// Writes even an empty string, so the callers decide first whether the member is wanted.
void Text(JsonWriter& w, obsfile::RecordKey key, const QString& value) {
    w.key(obsfile::KeyName(key).toStdString());
    w.string(value);
}

// The values stay strings even when they look like numbers: nothing is known of an unknown key's
// type.
void Unknown(JsonWriter& w, const std::vector<std::pair<QString, QString>>& unknown) {
    for (const auto& [key, value] : unknown) {
        w.key(key.toStdString());
        w.string(value);
    }
}

// The member of the key that reads, if it is given.
void RecordKeyMember(JsonWriter& w, obsfile::RecordKey key, const obsfile::RecordDetails& d) {
    using obsfile::RecordKey;
    // Without a default, a compiler that warns about unhandled enumerators points here when a
    // RecordKey is added.
    switch (key) {
    case RecordKey::Result:
        if (d.result)
            Text(w, key, obsfile::ResultText(*d.result));
        return;
    case RecordKey::SigmaD:
        return Number(w, key, d.sigmaD);
    case RecordKey::SigmaR:
        return Number(w, key, d.sigmaR);
    case RecordKey::Start:
    case RecordKey::End:
        // Both branches are members of d, so t refers to the chosen one without a copy, and the
        // condition tests whether that time is given.
        if (const auto& t = key == RecordKey::Start ? d.start : d.end)
            Text(w, key, t->text);
        return;
    case RecordKey::Exposure:
        return Number(w, key, d.exposure);
    case RecordKey::Datum:
        // The number stays for the programs that read it; the name is there for people.
        if (d.datum) {
            // One key of the table yields two members here, the number and its name.
            w.key(obsfile::KeyName(key).toStdString());
            w.integer(*d.datum);
            w.key("datumName");
            w.string(QString::fromStdString(astro::DatumName(int16_t(*d.datum))));
        }
        return;
    case RecordKey::Offset:
        return Number(w, key, d.offset);
    case RecordKey::Fit:
        // Only the exclusion is written; a record that takes part in the fit gets no member.
        if (!d.useInFit)
            Text(w, key, QStringLiteral("no"));
        return;
    case RecordKey::Clock:
        // The member is a string for a free clock and a number otherwise, so readers must accept
        // both. Free is tested first and wins over a sigma.
        if (d.clock && d.clock->free)
            Text(w, key, QStringLiteral("free"));
        else if (d.clock)
            Number(w, key, d.clock->sigma);
        return;
    case RecordKey::LightCurve:
    case RecordKey::LcColumn:
        // These are plain strings, not optionals, so empty counts as not given.
        if (const QString& t = key == RecordKey::LightCurve ? d.lightCurve : d.lcColumn; !t.isEmpty())
            Text(w, key, t);
        return;
    case RecordKey::LcTime:
        if (d.lcTime)
            Text(w, key, obsfile::CurveStampText(*d.lcTime));
        return;
    case RecordKey::LcDelay:
        return Number(w, key, d.lcDelay);
    case RecordKey::LcRaw:
        // Like fit, this flag appears only in its unusual state; a missing member means false.
        if (d.lcRaw)
            Text(w, key, QStringLiteral("yes"));
        return;
    case RecordKey::Detectable:
        return Number(w, key, d.detectable);
    }
}

} // namespace

// A record without details still gives a complete value, the empty object.
void WriteRecordDetails(JsonWriter& w, const obsfile::RecordDetails& d) {
    w.beginObject();
    for (const obsfile::RecordKeyEntry& e : obsfile::RecordKeys)
        RecordKeyMember(w, e.key, d);
    Unknown(w, d.unknown);
    w.endObject();
}

// X and Y are parallel lists, and Y must have at least as many entries as X. X = 1, 2 and Y = 3, 4
// give [[1,3],[2,4]]; an empty track gives [].
void WriteTrack(JsonWriter& w, const reduce::Track& track) {
    w.beginArray();
    for (size_t i = 0; i < track.X.size(); ++i) {
        w.beginArray();
        w.number(track.X[i]);
        w.number(track.Y[i]);
        w.endArray();
    }
    w.endArray();
}

namespace {

void Numbers(JsonWriter& w, std::initializer_list<double> values) {
    w.beginArray();
    for (const double v : values)
        w.number(v);
    w.endArray();
}

// The member of the header key that reads, if it is given.
void HeaderKeyMember(JsonWriter& w, obsfile::HeaderKey key, const obsfile::HeaderDetails& d) {
    using obsfile::HeaderKey;
    // Taken once for all cases; the key itself is written only inside a case that has a value.
    const std::string name = obsfile::KeyName(key).toStdString();
    switch (key) {
    case HeaderKey::Ellipse:
        if (const auto& e = d.ellipse) {
            w.key(name);
            Numbers(w, {(*e)[0], (*e)[1], (*e)[2], (*e)[3], (*e)[4]});
        }
        return;
    case HeaderKey::Limb:
        if (d.limb) {
            w.key(name);
            w.number(*d.limb);
        }
        return;
    case HeaderKey::Catalogue:
        if (!d.catalogue.isEmpty()) {
            w.key(name);
            w.string(d.catalogue);
        }
        return;
    case HeaderKey::StarSigma:
        if (const auto& s = d.starSigma) {
            w.key(name);
            Numbers(w, {(*s)[0], (*s)[1]});
        }
        return;
    case HeaderKey::StarEpoch:
        if (d.starEpoch) {
            w.key(name);
            w.number(*d.starEpoch);
        }
        return;
    case HeaderKey::Predicted:
        // The three parts come from one optional, so the nested object is either whole or absent.
        if (const auto& p = d.predicted) {
            w.key(name);
            w.beginObject();
            w.key("time");
            w.string(p->time.text);
            w.key("deltaRA");
            w.number(p->deltaRA);
            w.key("deltaDec");
            w.number(p->deltaDec);
            w.endObject();
        }
        return;
    }
}

} // namespace

// Same scheme as WriteRecordDetails: known keys in table order, then the unknown ones.
void WriteHeaderDetails(JsonWriter& w, const obsfile::HeaderDetails& d) {
    w.beginObject();
    for (const obsfile::HeaderKeyEntry& e : obsfile::HeaderKeys)
        HeaderKeyMember(w, e.key, d);
    Unknown(w, d.unknown);
    w.endObject();
}

} // namespace cli
