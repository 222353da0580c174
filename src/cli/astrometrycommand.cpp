/*
 * Turns the command line's astrometry settings into an ADES record, GeoJSON and KML files, and the
 * astrometry part of a fit's report. The option handlers only store text in an AstrometrySettings;
 * CheckAstrometrySettings then judges the combination, and the writers run last, on a reduced
 * event and its finished fit. AddAstrometry, WriteAdes and WriteGeoJson go through the same
 * ReportOf, so table, record and path rest on the same inputs. A step that can fail returns an
 * error text, and nullopt means success or nothing to do.
 */
#include "cli/astrometrycommand.h"

#include "cli/safeoutput.h"
#include "common/platformfile.h"
#include "common/wholefile.h"
#include "obsfile/records.h"
#include "results/ades.h"
#include "results/astrometryreport.h"
#include "results/geojson.h"

#include <QFileInfo>

namespace cli {

namespace {

// Only the part after the last dot counts and case is ignored, so "run.1.XML" gives "xml". The
// check of the settings and the choice of the ADES format both use this, and so agree.
QString Suffix(const QString& path) {
    return QFileInfo(path).suffix().toLower();
}

// key=value lines; '#' starts a comment line. Unknown keys are an error, so a typing slip is seen.
std::optional<QString> ReadContextFile(const QString& path, results::AdesContext& c) {
    // The context is filled line by line, so after an error it holds the keys read so far; the
    // callers give up then and don't use it.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString("cannot read %1: %2").arg(common::FilePath(path).shown(), file.errorString());
    // At most 1 << 20 = 1048576 bytes are read, which bounds the memory taken when a wrong, huge
    // file is named.
    const QStringList lines = QString::fromUtf8(file.read(1 << 20)).split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        // The first '=' splits the line, so "design=a=b" has the value "a=b". Without one, eq is
        // -1 and left(-1) returns the whole line as the key, with an empty value. That lets a
        // stray word reach the error below under its own name.
        const qsizetype eq = line.indexOf(u'=');
        const QString key = line.left(eq).trimmed(), value = eq < 0 ? QString() : line.mid(eq + 1).trimmed();
        // A key given twice keeps its last value. Keys are compared with case, so "Design" is an
        // unknown key.
        if (key == u"submitter")
            c.submitter = value;
        else if (key == u"institution")
            c.institution = value;
        else if (key == u"measurers")
            c.measurers = value.split(u';', Qt::SkipEmptyParts);
        else if (key == u"design")
            c.design = value;
        else if (key == u"aperture")
            c.aperture = value;
        else if (key == u"detector")
            c.detector = value;
        else
            return QString("%1, line %2: \"%3\" is none of submitter, institution, measurers, design, "
                           "aperture, detector")
                .arg(common::FilePath(path).shown())
                .arg(i + 1)
                .arg(key);
    }
    return std::nullopt;
}

// The file is read first and the options are laid over it, which gives them precedence field by
// field: with a file and only --submitter, the other fields stay the file's.
std::optional<QString> ContextOf(const AstrometrySettings& s, results::AdesContext& c) {
    if (!s.contextFile.isEmpty())
        if (auto failed = ReadContextFile(s.contextFile, c))
            return failed;
    if (s.submitter)
        c.submitter = *s.submitter;
    if (s.institution)
        c.institution = *s.institution;
    // The option replaces the file's whole list instead of adding to it. Empty parts drop out, so
    // "A;;B" names two measurers.
    if (s.measurers)
        c.measurers = s.measurers->split(u';', Qt::SkipEmptyParts);
    if (s.telescope) {
        // Empty parts are kept here, so "X,,Y" still counts as three and leaves the aperture
        // empty. The three fields are replaced together.
        const QStringList parts = s.telescope->split(u',');
        if (parts.size() != 3)
            return QString("--telescope takes DESIGN,APERTURE,DETECTOR, not \"%1\"").arg(*s.telescope);
        c.design = parts[0], c.aperture = parts[1], c.detector = parts[2];
    }
    return std::nullopt;
}

// Reads fit.result, so the fit must have been run before. It is computed anew on each call and not
// cached.
results::AstrometryReport ReportOf(const ReducedEvent& e, const fit::Report& fit) {
    return results::AstrometryOf(e.data.dataSet(), e.file.headerLine, e.event, e.file.lines, e.reduction,
                                 fit.result);
}

// The handler keeps a reference to target, which must outlive the returned option. The optional
// tells an option given with an empty value, which still overrides the context file, from one not
// given.
Option Value(const char* name, const char* valueName, const char* help, std::optional<QString>& target) {
    return {name, valueName, help, [&target](const QString& v) {
                target = v;
                return std::optional<QString>();
            }};
}

} // namespace

// The handlers capture the settings by reference, so these must stay in place until parsing is
// over. No value is refused here: options may come in any order, and whether they fit together is
// known only at the end. For the four file names an empty string stands for "not given".
std::vector<Option> AstrometryOptions(AstrometrySettings& s) {
    return {
        {"--ades", "FILE",
         "With --fit: write the body's astrometry as an ADES occultation record\n"
         "(mode OCC, station 244): XML for FILE.xml, pipe-separated for\n"
         "FILE.psv. Needs catalogue= in the header and the context below.",
         [&s](const QString& v) {
             s.ades = v;
             return std::optional<QString>();
         }},
        {"--ades-context", "FILE",
         "The ADES obsContext from a file of key=value lines: submitter,\n"
         "institution, measurers (separated by ;), design, aperture (m) and\n"
         "detector of the telescope. The options below take precedence.",
         [&s](const QString& v) {
             s.contextFile = v;
             return std::optional<QString>();
         }},
        {"--geojson", "FILE",
         "With --fit: write the shadow's path on the Earth from the fitted\n"
         "profile as GeoJSON: the centre line, the limits and their 1 sigma\n"
         "limits (from the fit's covariance) every 10 s within 15 minutes of\n"
         "the astrometry's instant, and the observers.",
         [&s](const QString& v) {
             s.geojson = v;
             return std::optional<QString>();
         }},
        {"--kml", "FILE",
         "With --fit: the same path and observers as KML, the observers\n"
         "coloured by result.",
         [&s](const QString& v) {
             s.kml = v;
             return std::optional<QString>();
         }},
        Value("--submitter", "NAME", "The ADES submitter.", s.submitter),
        Value("--institution", "NAME", "The submitter's institution, for ADES.", s.institution),
        Value("--measurers", "NAMES", "The ADES measurers, separated by ;.", s.measurers),
        Value("--telescope", "D,A,M", "The ADES telescope: design, aperture (m), detector.", s.telescope),
    };
}

// Meant to run after all options are parsed and before any writer, since WriteAdes relies on the
// extension checked here.
std::optional<QString> CheckAstrometrySettings(const FitSettings& fits, const AstrometrySettings& s) {
    const bool context =
        !s.contextFile.isEmpty() || s.submitter || s.institution || s.measurers || s.telescope;
    // This and the path check come before the early return for an empty --ades; after it, a
    // context without a record would be ignored in silence.
    if (context && s.ades.isEmpty())
        return QString("--ades-context, --submitter, --institution, --measurers and --telescope need --ades");
    // Asks for --fit itself; a fit made only for the plot (forPlot) does not satisfy it.
    if ((!s.geojson.isEmpty() || !s.kml.isEmpty()) && !fits.fit)
        return QString("--geojson and --kml need --fit");
    if (s.ades.isEmpty())
        return std::nullopt;
    if (!fits.fit)
        return QString("--ades needs --fit");
    // WriteAdes takes every extension but xml as psv, so other extensions have to stop here.
    if (Suffix(s.ades) != u"xml" && Suffix(s.ades) != u"psv")
        return QString("--ades writes FILE.xml or FILE.psv, not \"%1\"")
            .arg(common::FilePath(s.ades).shown());
    return std::nullopt;
}

void AddAstrometry(const ReducedEvent& event, fit::Report& fit) {
    results::AttachAstrometry(fit, ReportOf(event, fit));
}

// The record is built completely in memory before the file is saved, so a bad context or a refused
// record leaves an existing output file as it was.
std::optional<QString> WriteAdes(const ReducedEvent& e, const fit::Report& fit, const AstrometrySettings& s) {
    if (s.ades.isEmpty())
        return std::nullopt;
    // Canonical paths resolve links and "..", so another spelling of the observation file is still
    // recognised. The test for existence comes first because canonicalFilePath() is empty for a
    // missing file, and two missing files would compare equal.
    if (QFileInfo(s.ades).exists() &&
        QFileInfo(s.ades).canonicalFilePath() == QFileInfo(e.path).canonicalFilePath())
        return QString("%1 is the observation file: the ADES record would replace it")
            .arg(common::FilePath(s.ades).shown());
    results::AdesContext context;
    if (auto failed = ContextOf(s, context))
        return failed;
    // One name for each record line, in file order, including records left out of the fit.
    QStringList observers;
    for (const QString& line : e.file.lines)
        observers << obsfile::DecodeObservation(line).Name;
    QString error;
    const results::AstrometryReport report = ReportOf(e, fit);
    const std::optional<QByteArray> bytes =
        Suffix(s.ades) == u"xml" ? results::AdesXml(report, e.event.Asteroid, context, observers, &error)
                                 : results::AdesPsv(report, e.event.Asteroid, context, observers, &error);
    if (!bytes)
        return QString("no ADES record: %1").arg(error);
    if (auto failed = SaveOutputFile(s.ades, *bytes))
        return QString("cannot write %1: %2").arg(common::FilePath(s.ades).shown(), *failed);
    return std::nullopt;
}

std::optional<QString> WriteGeoJson(const ReducedEvent& e, const fit::Report& fit,
                                    const AstrometrySettings& s) {
    // Both names are checked before anything is written, so a bad --kml does not leave a new
    // GeoJSON file behind.
    for (const QString& out : {s.geojson, s.kml})
        if (!out.isEmpty() && QFileInfo(out).exists() &&
            QFileInfo(out).canonicalFilePath() == QFileInfo(e.path).canonicalFilePath())
            return QString("%1 is the observation file: the path would replace it")
                .arg(common::FilePath(out).shown());
    if (s.geojson.isEmpty() && s.kml.isEmpty())
        return std::nullopt;
    const results::AstrometryReport report = ReportOf(e, fit);
    // The path is computed from the report, so without a position the report's own reason is
    // passed on.
    if (!report.position)
        return QString("no path: there is no astrometry (%1)").arg(report.reason);
    const std::vector<astrometry::PathLine> lines = results::PathOf(report, e.reduction, fit.result);
    // Both contents are made from the same lines before the first save. An output not asked for
    // gets empty bytes and is skipped below by its empty path.
    const std::pair<QString, QByteArray> outputs[] = {
        {s.geojson,
         s.geojson.isEmpty() ? QByteArray() : results::PathGeoJson(lines, e.reduction.EventJD, e.file.lines)},
        {s.kml, s.kml.isEmpty() ? QByteArray()
                                : results::PathKml(lines, e.reduction.EventTitle.trimmed(), e.file.lines)}};
    // GeoJSON is saved first; if the KML then fails, the GeoJSON file stays.
    for (const auto& [path, bytes] : outputs)
        if (!path.isEmpty())
            if (auto failed = SaveOutputFile(path, bytes))
                return QString("cannot write %1: %2").arg(common::FilePath(path).shown(), *failed);
    return std::nullopt;
}

} // namespace cli
