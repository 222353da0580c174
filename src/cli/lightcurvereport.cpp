// The table and the JSON of a light curve's fit.
#include "cli/lightcurvecommand.h"

#include "common/jsonwriter.h"
#include "lightcurve/times.h"

namespace cli {

namespace {

using common::JsonWriter;
using lightcurve::EventFit;
using lightcurve::Verdict;

// Gives the time twice, as a plain number for calculation and as UT text for reading; both come
// from the same value.
void Edge(JsonWriter& w, const char* name, const lightcurve::Edge& edge) {
    w.key(name);
    w.beginObject();
    w.member("seconds", edge.time);
    w.key("ut");
    w.string(lightcurve::detail::UtText(edge.time));
    w.member("sigma", edge.sigma);
    w.endObject();
}

// Written for each verdict, unlike the edges, so a reader of the JSON can count on finding the
// levels.
void Levels(JsonWriter& w, const EventFit& fit) {
    w.key("levels");
    w.beginObject();
    w.member("baseline", fit.baseline);
    w.member("event", fit.event);
    w.member("sigmaBaseline", fit.sigmaBaseline);
    w.member("sigmaEvent", fit.sigmaEvent);
    w.endObject();
}

// The sigma has four fixed decimals, so 0.01234 is shown as 0.0123 and a value below 0.00005 as
// 0.0000.
QString EdgeText(const lightcurve::Edge& edge) {
    return QString("%1 ± %2 s").arg(lightcurve::detail::UtText(edge.time)).arg(edge.sigma, 0, 'f', 4);
}

} // namespace

// Builds one object inside another, so the begin and end calls must stay paired; the two endObject
// calls at the end close first the inner and then the outer one.
QByteArray LightCurveJson(const lightcurve::ReadResult& read, const EventFit& fit) {
    JsonWriter w;
    w.beginObject(JsonWriter::Layout::Lines);
    w.key("lightcurve");
    w.beginObject(JsonWriter::Layout::Lines);
    w.key("result");
    w.string(lightcurve::VerdictName(fit.verdict));
    // A negative result has no D and R keys at all, so a reader must look at "result" before
    // asking for them.
    if (fit.verdict != Verdict::Negative) {
        Edge(w, "D", fit.D);
        Edge(w, "R", fit.R);
    }
    Levels(w, fit);
    w.member("snr", fit.snr);
    w.member("falsePositive", fit.falsePositive);
    w.key("frames");
    w.integer(fit.frames);
    w.member("exposure", fit.exposure);
    // The key is written in either case, with null for "no such duration", so its absence need not
    // be handled.
    w.key("shortestDetectable");
    if (fit.shortestDetectable)
        w.number(*fit.shortestDetectable);
    else
        w.null();
    // The array is present even when it is empty. It joins two sources, the reading's warnings
    // first and the fit's after them.
    w.key("warnings");
    w.beginArray(JsonWriter::Layout::Lines);
    for (const lightcurve::Message& m : read.warnings)
        w.string(lightcurve::MessageText(m));
    for (const QString& warning : fit.warnings)
        w.string(warning);
    w.endArray();
    w.endObject();
    w.endObject();
    return w.take() + '\n';
}

QString LightCurveTable(const QString& file, const lightcurve::ReadResult& read, const EventFit& fit) {
    // Pads the name to 20 columns so the values line up: "SNR" gets 17 blanks, "Shortest
    // detectable" with its 19 characters just one. A name of 20 or more would not be cut but would
    // run into its value.
    const auto row = [](const QString& name, const QString& value) {
        return name.leftJustified(20) + value + '\n';
    };
    QString text = row("Light curve", QString("%1 (%2, %3 frames of %4 s)")
                                          .arg(file, read.curve.signalColumn)
                                          .arg(fit.frames)
                                          .arg(fit.exposure, 0, 'f', 4));
    text += row("Result", QString("%1 (false-positive probability %2)")
                              .arg(lightcurve::VerdictName(fit.verdict))
                              .arg(fit.falsePositive, 0, 'g', 3));
    // The same condition as in the JSON, so both forms agree on when the edges are given.
    if (fit.verdict != Verdict::Negative) {
        text += row("D", EdgeText(fit.D));
        text += row("R", EdgeText(fit.R));
        // The duration is derived here from the two edges: D at 10.25 and R at 12.5 give 2.2500 s.
        text += row("Duration", QString("%1 s").arg(fit.R.time - fit.D.time, 0, 'f', 4));
    }
    text += row("Baseline",
                QString("%1 (noise %2)").arg(fit.baseline, 0, 'f', 2).arg(fit.sigmaBaseline, 0, 'f', 2));
    // The third placeholder is filled with an empty text when the level was not held; leaving it
    // out would print "%3".
    text += row("Event level", QString("%1 (noise %2)%3")
                                   .arg(fit.event, 0, 'f', 2)
                                   .arg(fit.sigmaEvent, 0, 'f', 2)
                                   .arg(fit.eventHeld ? ", held at a full disappearance" : ""));
    text += row("SNR", QString::number(fit.snr, 'f', 2));
    // The table shows this row for a negative result alone, while the JSON carries the value with
    // each verdict. An empty value becomes a phrase here where the JSON has null.
    if (fit.verdict == Verdict::Negative)
        text += row("Shortest detectable", fit.shortestDetectable
                                               ? QString("%1 s").arg(*fit.shortestDetectable, 0, 'f', 4)
                                               : QString("none up to half the curve"));
    return text;
}

} // namespace cli
