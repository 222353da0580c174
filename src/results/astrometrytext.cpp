// The printed forms of the astrometry: its JSON members and its text section.
#include "results/astrometryreport.h"

namespace results {

namespace {

// Needs `r.position` to be set, since it is dereferenced without a test; WriteAstrometryJson calls
// this only in that case.
void WritePosition(common::JsonWriter& w, const AstrometryReport& r) {
    const astrometry::Position& p = *r.position;
    w.beginObject(common::JsonWriter::Layout::Lines);
    w.key("time");
    w.string(r.time);
    w.member("raStar", p.raStar);
    w.member("decStar", p.decStar);
    w.member("deltaRA", p.deltaRA);
    w.member("deltaDec", p.deltaDec);
    w.member("rmsRA", p.rmsRA);
    w.member("rmsDec", p.rmsDec);
    w.member("rmsCorr", p.rmsCorr);
    w.member("ra", p.ra);
    w.member("dec", p.dec);
    w.key("catalogue");
    // A header without a catalogue gives null here, so a reader can tell an absent name from a
    // typed one; starEpoch below follows the same rule.
    r.catalogue.isEmpty() ? w.null() : w.string(r.catalogue);
    w.key("frame");
    w.string(u"ICRF");
    w.key("starEpoch");
    r.starEpoch ? w.number(*r.starEpoch) : w.null();
    w.key("chords");
    w.integer(r.chords);
    w.member("frameTurn", p.turn);
    w.endObject();
}

// Dereferences `r.prediction` untested, so the caller has to check it first. The "late" member is
// null when the offset carries no lateSeconds, while the other members are written in every case.
void WritePrediction(common::JsonWriter& w, const AstrometryReport& r) {
    const astrometry::PredictionOffset& o = *r.prediction;
    w.beginObject(common::JsonWriter::Layout::Lines);
    w.key("time");
    w.string(r.predictionTime);
    w.member("deltaRA", o.deltaRA);
    w.member("deltaDec", o.deltaDec);
    w.member("alongTrack", o.alongKm);
    w.member("crossTrack", o.acrossKm);
    w.key("side");
    w.string(QString::fromStdString(o.side));
    w.key("late");
    o.lateSeconds ? w.number(*o.lateSeconds) : w.null();
    w.key("text");
    w.string(QString::fromStdString(astrometry::PredictionSentence(o)));
    w.endObject();
}

QString Fixed(double v, int decimals) {
    return QString::number(v, 'f', decimals);
}

// Only the plus is added here; a negative number already brings its minus from QString::number. So
// 0.5 with one decimal gives "+0.5", and zero also gets a plus.
QString Signed(double v, int decimals) {
    return (v >= 0 ? QStringLiteral("+") : QString()) + Fixed(v, decimals);
}

} // namespace

// Writes members into an object the caller has already opened, and leaves it open.
// "astrometryMissing" appears only beside a null "astrometry".
void WriteAstrometryJson(common::JsonWriter& w, const AstrometryReport& r) {
    w.key("astrometry");
    if (r.position) {
        WritePosition(w, r);
    } else {
        w.null();
        w.key("astrometryMissing");
        w.string(r.reason);
    }
    w.key("prediction");
    // The prediction is written only together with a position: without one the member is null even
    // if `r.prediction` is filled, which matches AstrometryText, where the missing position ends
    // the section early.
    r.position&& r.prediction ? WritePrediction(w, r) : w.null();
}

QString AstrometryText(const AstrometryReport& r) {
    if (!r.position)
        return QStringLiteral("\nAstrometry: none, %1.\n").arg(r.reason);
    const astrometry::Position& p = *r.position;
    QString out =
        QStringLiteral("\nAstrometry (geocentric, ICRF axes, at the mean time of %1 positive chords)\n")
            .arg(r.chords);
    out += QStringLiteral("  Time (UTC)             %1\n").arg(r.time);
    out += QStringLiteral("  Star as typed          RA %1 deg, Dec %2 deg")
               .arg(Fixed(p.raStar, 7), Signed(p.decStar, 7));
    if (!r.catalogue.isEmpty())
        out += QStringLiteral(", %1").arg(r.catalogue);
    if (r.starEpoch)
        out += QStringLiteral(", epoch %1").arg(*r.starEpoch);
    out += u'\n';
    // The offset stays in arcseconds but its σ is scaled by 1000 to mas: an rmsRA of 0.00123
    // prints as "1.23 mas". Five decimals of an arcsecond and two of a mas are the same last
    // digit, 0.01 mas.
    out += QStringLiteral("  Offset dRA cos Dec     %1 arcsec ± %2 mas\n")
               .arg(Signed(p.deltaRA, 5), Fixed(p.rmsRA * 1000, 2));
    out += QStringLiteral("  Offset dDec            %1 arcsec ± %2 mas, correlation %3\n")
               .arg(Signed(p.deltaDec, 5), Fixed(p.rmsDec * 1000, 2), Fixed(p.rmsCorr, 3));
    out += QStringLiteral("  Body                   RA %1 deg, Dec %2 deg\n")
               .arg(Fixed(p.ra, 7), Signed(p.dec, 7));
    out += QStringLiteral("  Axes of date to ICRF   %1 deg\n").arg(Fixed(p.turn, 4));
    if (r.prediction) {
        const astrometry::PredictionOffset& o = *r.prediction;
        // Unlike the offsets from the star above, these values are printed as mas without scaling.
        out += QStringLiteral("  Observed - predicted   dRA cos Dec %1 mas, dDec %2 mas at %3\n")
                   .arg(Signed(o.deltaRA, 1), Signed(o.deltaDec, 1), r.predictionTime);
        // The across-track distance goes without a plus because the side's text follows it; the
        // along-track one has its direction in the sign.
        out += QStringLiteral("  Along / across track   %1 km / %2 km %3\n")
                   .arg(Signed(o.alongKm, 1), Fixed(o.acrossKm, 1), QString::fromStdString(o.side));
        out += QStringLiteral("  %1\n").arg(QString::fromStdString(astrometry::PredictionSentence(o)));
    }
    return out;
}

QStringList AstrometrySummary(const AstrometryReport& r) {
    if (!r.position)
        return {QStringLiteral("No astrometry: %1.").arg(r.reason)};
    const astrometry::Position& p = *r.position;
    QStringList lines{QStringLiteral("Astrometry at %1 (ICRF): Δα cos δ %2″ ± %3 mas, Δδ %4″ ± %5 mas")
                          .arg(r.time, Signed(p.deltaRA, 5), Fixed(p.rmsRA * 1000, 2), Signed(p.deltaDec, 5),
                               Fixed(p.rmsDec * 1000, 2))};
    if (r.prediction) {
        QString sentence = QString::fromStdString(astrometry::PredictionSentence(*r.prediction));
        // The sentence is used here as a line of its own, so it gets a capital and a full stop;
        // the JSON and the text section print it as it comes. It must have at least one character,
        // because the first is replaced in place.
        sentence[0] = sentence[0].toUpper();
        lines << sentence + u'.';
    }
    return lines;
}

void AttachAstrometry(fit::Report& fit, const AstrometryReport& report) {
    // The report is captured by value, since the function may run after the caller's report is
    // gone. The text is made at once and the JSON only when the function is called, but both show
    // the report as it was at this call.
    fit.moreJson = [report](common::JsonWriter& w) { WriteAstrometryJson(w, report); };
    fit.moreText = AstrometryText(report);
}

} // namespace results
