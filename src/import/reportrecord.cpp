/*
 * Turns the fields of one form into one record, with its detail items and the event data the plan
 * checks later. Mapper::run calls one step per field or group of fields; each step reads the form,
 * writes into record_ or items_, and reports what it cannot take. A step that fails leaves its own
 * part empty and the others still run, so the record is always added, marked when it has a
 * problem. The result has to be known before the event times, which depend on it.
 */
#include "import/fieldtext.h"
#include "import/formfields.h"

#include "common/columns.h"
#include "common/platformfile.h"
#include "obsfile/curvepaths.h"
#include "obsfile/fields.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>

#include <cmath>

// How the fields of a report form become one record. Fields without a place in the record or its
// details (PREDICTTIME, Nr, moreObs, E-mail, Address, NearestCity, Countrycode, Telescope,
// Aperture, FocalLength, ObservingMethod, Duration, Timesource, Camera, Signal/Noise, Wind,
// Temperature, Transparency, Stability, Comments) are read and not stored. LightCurve, not a
// field of the printed form, names the report's light curve (else one beside the report).
namespace import {

namespace {

const int NameWidth = obsfile::LayoutOf(obsfile::RecordField::Name).width;

// The datums a form names by a letter, by the datum table's numbers; the table's EP1950 has the
// ellipsoid and the shift of ED1950.
struct DatumLetter {
    // The form may give either the letter or the name, in any case; only the number goes into the
    // record's details.
    const char* letter;
    const char* name;
    int number;
};
const DatumLetter datumLetters[] = {
    {"N", "NAD1927", 3}, {"E", "ED1950", 2}, {"T", "Tokyo", 6}, {"G", "GB1936", 14}};

// The order in which the detail items of a report are written.
const char* const itemOrder[] = {"result",   "sigmaD", "sigmaR",  "start",   "end",
                                 "exposure", "datum",  "secondD", "secondR", "lightcurve"};

// Works on a single form and is good for one run(), which moves the record out at its end.
class Mapper {
public:
    // index_ is the place the record will take once run() appends it, so problems can name it
    // beforehand. This holds as long as nothing else is added to batch.records in between.
    Mapper(const Form& form, ImportBatch& batch)
        : form_(form), batch_(batch), index_(int(batch.records.size())) {
        record_.file = form.file;
        record_.line = form_.keyLines.value("Observer1", 1);
    }

    void run() {
        name();
        angle("Longitude", 180, 4, record_.record.LongD, record_.record.LongM, record_.record.LongS);
        angle("Latitude", 90, 3, record_.record.LatD, record_.record.LatM, record_.record.LatS);
        altitude();
        datum();
        // Sets negative_, which both event() calls below read, so it must stay ahead of them.
        result();
        event("D", u'D', u"dGgN", "secondD", record_.record.TdH, record_.record.TdM, record_.record.TdS);
        event("R", u'R', u"rBbN", "secondR", record_.record.TrH, record_.record.TrM, record_.record.TrS);
        seconds("Acc_D", "sigmaD");
        seconds("Acc_R", "sigmaR");
        interval("StartObs", "start");
        interval("EndObs", "end");
        seconds("Exp_Time", "exposure");
        lightCurve();
        eventFields();
        // The hash has no order of its own, so the items are written by the list. An item whose
        // key is not in that list would be dropped without notice.
        for (const char* key : itemOrder)
            if (items_.contains(key))
                record_.details << QString("%1=%2").arg(key, items_.value(key));
        batch_.records.push_back(std::move(record_));
    }

private:
    // Null for an absent key and for one with an empty value alike. The pointer leads into form_,
    // which must outlive the mapper.
    const FormField* field(const char* key) const {
        const auto it = form_.fields.constFind(QString::fromLatin1(key));
        return it == form_.fields.cend() ? nullptr : &*it;
    }
    // Looks in keyLines and not in fields, so a complaint about an empty value still names its
    // line; 0 when the key does not appear at all.
    int lineOf(const char* key) const { return form_.keyLines.value(QString::fromLatin1(key), 0); }
    // The record is not in the batch yet, so the mark is set on record_ and travels with it when
    // run() appends it.
    void problem(const char* key, const QString& text) {
        batch_.problems.push_back({form_.file, lineOf(key), text, index_});
        record_.hasProblem = true;
    }
    // Unlike problem(), this leaves the record unmarked, so a warning does not keep it out of an
    // import without problems.
    void warning(const char* key, const QString& text) {
        batch_.warnings.push_back({form_.file, lineOf(key), text, index_});
    }
    // `form` is a text marked for translation where it is passed in, and translated only here.
    void doesNotRead(const char* key, const QString& value, const char* form) {
        problem(key, QCoreApplication::translate("import", "%1 \"%2\" does not read (%3)")
                         .arg(key, value, QCoreApplication::translate("import", form)));
    }

    // Numeric text fitted to its columns; a problem when the stored form is another number.
    QString fit(const char* key, const QString& text, int width) {
        // Compares numbers and not texts, so a harmless shortening passes: "45.00" in four columns
        // becomes "45.0". "45.25" loses a digit there and is a problem. The minus is compared
        // separately, because "-0" and "0" are equal as numbers and differ as degrees.
        const QString stored = FitNumber(text, width);
        if (stored.toDouble() != text.toDouble() || stored.contains(u'-') != text.contains(u'-'))
            problem(key, QCoreApplication::translate(
                             "import", "%1 \"%2\" is longer than its %3 columns; \"%4\" would be stored")
                             .arg(key, text, QString::number(width), stored));
        // Returned even after a problem, so the record is complete if the user adds it all the
        // same.
        return stored;
    }

    void name();
    void angle(const char* key, double limit, int degreeWidth, QString& d, QString& m, QString& s);
    void altitude();
    void datum();
    void result();
    void event(const char* key, QChar main, QStringView others, const char* otherKey, QString& h, QString& m,
               QString& s);
    void seconds(const char* key, const char* item);
    void interval(const char* key, const char* item);
    void eventFields();
    void lightCurve();

    const Form& form_;
    ImportBatch& batch_;
    const int index_;
    ImportedRecord record_;
    // Detail items by name, collected in whatever order the steps find them.
    QHash<QString, QString> items_;
    // True only when the form says NEGATIVE; a missing or unreadable result leaves it false, and
    // then both times are expected.
    bool negative_ = false;
};

void Mapper::name() {
    const FormField* first = field("Observer1");
    if (!first) {
        problem("Observer1", QCoreApplication::translate("import", "no observer name (Observer1)"));
        return;
    }
    QString name = first->value;
    if (const FormField* second = field("Observer2")) {
        const QString both = name + " & " + second->value;
        // The second observer is added whole or not at all, since a half name would be worse than
        // a warning.
        if (common::CharCount(both) <= NameWidth)
            name = both;
        else
            warning("Observer2",
                    QCoreApplication::translate(
                        "import", "Observer2 \"%1\" is left out: \"%2\" does not fit the %3 columns "
                                  "of the name")
                        .arg(second->value, both, QString::number(NameWidth)));
    }
    record_.record.Name = FitText(name, NameWidth);
    // The value was trimmed when it was read, so a difference here means that the name was cut.
    if (record_.record.Name != name)
        problem("Observer1",
                QCoreApplication::translate(
                    "import", "the name \"%1\" is longer than its %2 columns; \"%3\" would be stored")
                    .arg(name, QString::number(NameWidth), record_.record.Name));
}

// ±DD MM SS.S, east positive; a hemisphere letter after the numbers (N, S, E, W) is taken too.
void Mapper::angle(const char* key, double limit, int degreeWidth, QString& d, QString& m, QString& s) {
    const FormField* f = field(key);
    // A position is required, so its absence is a problem, while a missing altitude or datum is
    // accepted.
    if (!f) {
        problem(key, QCoreApplication::translate("import", "missing %1").arg(key));
        return;
    }
    QString text = f->value;
    bool flip = false;
    const QChar last = text.back().toUpper();
    // back() needs a text that is not empty, which FormField guarantees.
    if (last == u'N' || last == u'S' || last == u'E' || last == u'W') {
        // S and W make the value negative unless it already has its minus, so "33 52 10 S" and
        // "-33 52 10 S" both become -33 52 10. N and E change nothing.
        flip = (last == u'S' || last == u'W') && !text.startsWith(u'-');
        text.chop(1);
    }
    std::optional<AngleText> a = ReadAngle(flip ? QString(u'-') + text.trimmed() : text, true);
    if (!a) {
        doesNotRead(key, f->value, QT_TRANSLATE_NOOP("import", "\u00b1DD MM SS.S"));
        return;
    }
    // The limit itself is allowed. A value beyond it is still stored below, together with its
    // problem.
    if (std::fabs(a->degrees) > limit)
        problem(key, QCoreApplication::translate("import", "%1 \"%2\" is beyond \u00b1%3\u00b0")
                         .arg(key, f->value, QString::number(limit)));
    // The degree width includes the sign: "-120" needs all four columns of the longitude.
    d = fit(key, a->d, degreeWidth);
    m = fit(key, a->m, 2);
    s = fit(key, a->s, 4);
}

void Mapper::altitude() {
    const FormField* f = field("Altitude");
    if (!f)
        return;
    static const QRegularExpression metres(QStringLiteral("\\s*m$"),
                                           QRegularExpression::CaseInsensitiveOption);
    // The unit is removed from a copy, so the message below can quote the value as the form gives
    // it: "1234 m" reads as "1234".
    const std::optional<QString> n = StrictNumberText(QString(f->value).remove(metres), true);
    if (!n) {
        doesNotRead("Altitude", f->value, QT_TRANSLATE_NOOP("import", "metres"));
        return;
    }
    record_.record.Alt = fit("Altitude", *n, 4);
}

void Mapper::datum() {
    const FormField* f = field("Datum");
    if (!f)
        return; // blank: WGS84, which writes no item
    const QString v = f->value;
    if (v == u"*") {
        warning("Datum",
                QCoreApplication::translate(
                    "import",
                    "Datum * (unspecified or other) is taken as WGS84: the position is reduced as given"));
        return;
    }
    if (v.compare(u"WGS84", Qt::CaseInsensitive) == 0)
        return;
    for (const DatumLetter& d : datumLetters) {
        if (v.compare(QLatin1StringView(d.letter), Qt::CaseInsensitive) != 0 &&
            v.compare(QLatin1StringView(d.name), Qt::CaseInsensitive) != 0)
            continue;
        // Only these datums write an item. Every other way out of this method leaves the item
        // unset, which means WGS84.
        items_["datum"] = QString::number(d.number);
        if (d.number == 2)
            warning("Datum",
                    QCoreApplication::translate(
                        "import",
                        "Datum E (ED1950) is taken as datum 2 of the datum table (EP1950), which has "
                        "the ellipsoid and the shift of ED1950"));
        return;
    }
    problem("Datum",
            QCoreApplication::translate(
                "import", "Datum \"%1\" is none of blank, N, E, T, G and *; the position would be taken as "
                          "WGS84")
                .arg(v));
}

void Mapper::result() {
    const FormField* f = field("Occultation");
    if (!f)
        return; // the result follows from the times
    if (f->value.compare(u"POSITIVE", Qt::CaseInsensitive) == 0) {
        items_["result"] = "positive";
    } else if (f->value.compare(u"NEGATIVE", Qt::CaseInsensitive) == 0) {
        items_["result"] = "negative";
        negative_ = true;
    } else {
        doesNotRead("Occultation", f->value, QT_TRANSLATE_NOOP("import", "POSITIVE or NEGATIVE"));
    }
}

// An event letter and hh:mm:ss.s. The main star's letter fills the record's time; the letters of
// a second star, a satellite or a ring go to the details with their time; M (no detection)
// gives no time.
void Mapper::event(const char* key, QChar main, QStringView others, const char* otherKey, QString& h,
                   QString& m, QString& s) {
    const FormField* f = field(key);
    if (!f) {
        // A NEGATIVE report has no times to give, so only other reports are told that one is
        // missing.
        if (!negative_)
            problem(key, QCoreApplication::translate("import", "missing time: %1 is not given").arg(key));
        return;
    }
    const QString& v = f->value;
    // The value is never empty, so its first character exists.
    const bool bare = v[0].isDigit(); // a time without a letter: the main star
    const QChar letter = bare ? main : v[0];
    if (letter == u'M')
        return;
    // The case of the letter matters here, unlike in the other fields: 'D' fills the record's own
    // time, while 'd' goes to the details.
    if (letter != main && !others.contains(letter)) {
        problem(key, QCoreApplication::translate("import",
                                                 "%1 \"%2\": the event letter %3 is none of %4, %5 and M")
                         .arg(key, v, letter, main, others.toString()));
        return;
    }
    // ReadTime trims its text, so a blank between letter and time does no harm: "D 20:02:05.3"
    // reads too.
    const std::optional<TimeText> t = ReadTime(bare ? QStringView(v) : QStringView(v).sliced(1), true);
    if (!t) {
        doesNotRead(key, v, QT_TRANSLATE_NOOP("import", "an event letter and hh:mm:ss.s"));
        return;
    }
    if (letter != main) {
        // The details keep the parts as written, leading zeros included, while the record's
        // columns below drop them.
        items_[otherKey] = QString(letter) + QString("%1:%2:%3").arg(t->h, t->m, t->s);
        return;
    }
    // Reported without returning: the time is still stored, so nothing of the report is lost if
    // the user adds the record anyway.
    if (negative_)
        problem(key, QCoreApplication::translate(
                         "import", "the report is NEGATIVE but %1 gives a time of the main star")
                         .arg(key));
    h = fit(key, WithoutLeadingZeros(t->h), 2);
    m = fit(key, WithoutLeadingZeros(t->m), 2);
    // Five columns hold two decimals: "05.30" is stored as "5.30", while "12.3456" would become
    // "12.35" and is a problem.
    s = fit(key, WithoutLeadingZeros(t->s), 5);
}

void Mapper::seconds(const char* key, const char* item) {
    const FormField* f = field(key);
    if (!f)
        return;
    static const QRegularExpression unit(QStringLiteral("\\s*(s|sec)\\.?$"),
                                         QRegularExpression::CaseInsensitiveOption);
    std::optional<QString> n = StrictNumberText(QString(f->value).remove(unit), true);
    // A plus is accepted but not stored, so "+0.5 s" gives the item "0.5".
    if (n && n->startsWith(u'+'))
        n->remove(0, 1);
    if (!n || n->startsWith(u'-')) {
        doesNotRead(key, f->value, QT_TRANSLATE_NOOP("import", "seconds"));
        return;
    }
    if (n->toDouble() > 0) // 0 is how many forms say "not given"
        items_[item] = *n;
}

void Mapper::interval(const char* key, const char* item) {
    const FormField* f = field(key);
    if (!f)
        return;
    const std::optional<TimeText> t = ReadTime(f->value, true);
    if (!t) {
        doesNotRead(key, f->value, QT_TRANSLATE_NOOP("import", "hh:mm:ss"));
        return;
    }
    // Written from the parts that were read and not from the raw value, so blanks around the
    // colons go and a decimal comma becomes a period.
    items_[item] = QString("%1:%2:%3").arg(t->h, t->m, t->s);
}

// "25 August 2022" and the numeric forms observers also write.
QDate readDate(const QString& text) {
    QString t = text.simplified().toLower();
    // Brings month names to the spelling of the C locale, whatever case the form uses: "25 AUGUST
    // 2022" becomes "25 August 2022".
    for (qsizetype i = 0; i < t.size(); ++i)
        if (t[i].isLetter() && (i == 0 || !t[i - 1].isLetter()))
            t[i] = t[i].toUpper();
    const QLocale c = QLocale::c();
    // The first format that fits wins. Numbers alone are read with the year first or the day
    // first, never the month first, so "5.6.2022" is 5 June.
    for (const char* format : {"d MMMM yyyy", "d MMM yyyy", "d. MMMM yyyy", "MMMM d yyyy", "MMMM d, yyyy",
                               "yyyy-M-d", "yyyy M d", "yyyy/M/d", "d.M.yyyy", "d M yyyy"}) {
        const QDate d = c.toDate(t, QString::fromLatin1(format));
        if (d.isValid())
            return d;
    }
    // An invalid date, which the caller tells by isValid().
    return {};
}

bool isRegularFile(const QString& path) {
    return common::platform::Stat(common::FilePath(path)).kind == common::FileKind::Regular;
}

// The light curve the form names (LightCurve:, from the form's folder), else a CSV file of the
// form's own base name beside it ("Anna Berg.txt": "Anna Berg.csv"). It is named from the
// form's folder here; the plan names it from the event's.
void Mapper::lightCurve() {
    // Set for every form, so that ApplyPlan knows which folder the name in lightcurve= starts
    // from.
    record_.curveBase = form_.file;
    if (const FormField* f = field("LightCurve")) {
        // A name given in the form takes precedence: even when no such file is found, the method
        // returns without looking for a CSV beside the report.
        const QString path = obsfile::CurvePath(f->value, form_.file);
        if (!isRegularFile(path))
            warning("LightCurve",
                    QCoreApplication::translate(
                        "import", "LightCurve \"%1\" is not a file that can be read (%2); lightcurve= "
                                  "names it all the same")
                        .arg(f->value, path));
        items_["lightcurve"] = obsfile::CurveValue(path, form_.file);
        return;
    }
    const QFileInfo report(form_.file);
    // Both spellings are tried, because on a file system that tells case apart they are different
    // files.
    for (const char* suffix : {".csv", ".CSV"}) {
        const QString beside = report.dir().filePath(report.completeBaseName() + QLatin1StringView(suffix));
        // A form that is itself named ".csv" must not become its own light curve.
        if (beside != form_.file && isRegularFile(beside)) {
            items_["lightcurve"] = obsfile::CurveValue(beside, form_.file);
            return;
        }
    }
}

void Mapper::eventFields() {
    EventFields& e = record_.event;
    if (const FormField* f = field("DATE")) {
        const QDate d = readDate(f->value);
        // A date that does not read leaves the year unset, and the plan then neither fills nor
        // checks the event's date from this report. It is only a warning, as the observation
        // itself is unaffected.
        if (d.isValid()) {
            e.year = d.year();
            e.month = d.month();
            e.day = d.day();
            e.dateLine = f->line;
        } else {
            warning("DATE",
                    QCoreApplication::translate(
                        "import", "DATE \"%1\" does not read as a date; the event date is not filled or "
                                  "checked from this report")
                        .arg(f->value));
        }
    }
    if (const FormField* f = field("STAR")) {
        // Kept in full; the plan cuts it to the column when filling and comparing, and quotes the
        // whole name in its warning.
        e.star = f->value;
        e.starLine = f->line;
    }
    if (const FormField* f = field("ASTEROID")) {
        e.asteroid = f->value;
        e.asteroidLine = f->line;
    }
}

} // namespace

void MapReport(const Form& form, ImportBatch& batch) {
    Mapper(form, batch).run();
}

} // namespace import
