/*
 * Turns the light-curve details of a record into a path and reader options, compares typed times
 * with fitted edges, and lists the records whose curve cannot be read. The list is built in two
 * steps: MissingCurves resolves each line's path and asks the file system for a reason, then
 * MissingCurveTexts words the findings. An empty reason means the file can be read, so every
 * failure needs a text of its own.
 */
#include "document/recordcurve.h"

#include "common/number.h"
#include "common/platformfile.h"
#include "obsfile/records.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cerrno>
#include <cmath>

namespace document {

namespace {

lightcurve::Stamp StampOf(obsfile::CurveStamp s) {
    switch (s) {
    case obsfile::CurveStamp::Start:
        return lightcurve::Stamp::Start;
    case obsfile::CurveStamp::Mid:
        return lightcurve::Stamp::Mid;
    case obsfile::CurveStamp::End:
        return lightcurve::Stamp::End;
    }
    // Reached only by a value outside the enumeration; it gets the same stamp as a record without
    // lctime=.
    return lightcurve::Stamp::Mid;
}

// Why the file cannot be read; empty when it can.
QString Unreadable(const QString& path) {
    const common::FileStatus s = common::platform::Stat(common::FilePath(path));
    // An error other than ENOENT tells more than "no such file", for instance a folder on the way
    // that may not be entered, so its own text is shown.
    if (s.kind == common::FileKind::Missing)
        return s.error != 0 && s.error != ENOENT ? common::platform::ErrorText(s.error)
                                                 : QCoreApplication::translate("document", "no such file");
    if (s.kind != common::FileKind::Regular)
        return QCoreApplication::translate("document", "it is %1").arg(common::KindName(s.kind));
    if (!QFileInfo(path).isReadable())
        return QCoreApplication::translate("document", "not readable");
    return {};
}

} // namespace

std::optional<RecordCurve> RecordCurveOf(const obsfile::RecordDetails& d, const QString& obsFile) {
    if (d.lightCurve.isEmpty())
        return std::nullopt;
    RecordCurve c;
    c.typed = d.lightCurve;
    c.path = obsfile::CurvePath(d.lightCurve, obsFile);
    c.read.column = d.lcColumn;
    c.read.rawSignal = d.lcRaw;
    c.read.stamp = d.lcTime ? StampOf(*d.lcTime) : lightcurve::Stamp::Mid;
    c.read.delay = d.lcDelay.value_or(0.0);
    c.read.exposure = d.exposure.value_or(0.0);
    return c;
}

std::optional<RecordCurve> RecordCurveOf(QStringView line, const QString& obsFile) {
    return RecordCurveOf(obsfile::ParseRecordDetails(line), obsFile);
}

TypedTimes TypedTimesOf(QStringView line) {
    const obsfile::ObservationRecord r = obsfile::DecodeObservation(line);
    const auto time = [](const QString& h, const QString& m, const QString& s) -> std::optional<double> {
        // One blank field drops the whole time instead of counting as 0, which would pass for a
        // real time. Filled fields 23, 59 and 58.5 give 82800 + 3540 + 58.5 = 86398.5 s.
        if (h.trimmed().isEmpty() || m.trimmed().isEmpty() || s.trimmed().isEmpty())
            return std::nullopt;
        return common::LeadingNumber(h) * 3600 + common::LeadingNumber(m) * 60 + common::LeadingNumber(s);
    };
    return {time(r.TdH, r.TdM, r.TdS), time(r.TrH, r.TrM, r.TrS)};
}

std::optional<double> DifferenceInSigma(const std::optional<double>& typed, const lightcurve::Edge& fitted) {
    // Written as a negated comparison so that a NaN sigma is turned away along with zero and
    // negative ones.
    if (!typed || !(fitted.sigma > 0.0))
        return std::nullopt;
    constexpr double Day = 86400.0;
    const double d = *typed - fitted.time;
    // Takes out whole days. Typed 5 s against a fitted 86403 s differs by -86398 s, which rounds
    // to -1 day and leaves +2 s; with a sigma of 0.5 s the result is 4.
    return (d - Day * std::round(d / Day)) / fitted.sigma;
}

std::vector<MissingCurve> MissingCurves(const QStringList& lines, const QString& obsFile) {
    std::vector<MissingCurve> out;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const std::optional<RecordCurve> c = RecordCurveOf(lines[i], obsFile);
        if (!c)
            continue;
        if (const QString why = Unreadable(c->path); !why.isEmpty())
            out.push_back({int(i + 2), c->typed, c->path, why});
    }
    return out;
}

QStringList MissingCurveTexts(const std::vector<MissingCurve>& missing) {
    QStringList out;
    for (const MissingCurve& m : missing) {
        const QString named = m.typed == m.path ? m.path : QStringLiteral("%1 (%2)").arg(m.typed, m.path);
        // The name and the reason go in with one arg call, which replaces both markers in a single
        // pass: a file name containing "%3" is not mistaken for the place of the reason.
        out << QCoreApplication::translate(
                   "document",
                   "Line %1: the light curve %2 cannot be read (%3); the record is kept as it is.")
                   .arg(m.line)
                   .arg(named, m.why);
    }
    return out;
}

} // namespace document
