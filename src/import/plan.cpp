/*
 * Checks a batch of imported records against an event and its existing lines, then builds the
 * lines and event fields to add. PlanImport stores the event unfilled next to the checked batch,
 * and ApplyPlan fills it afresh for the choice it is given, so one plan can be applied with either
 * choice. Both fill through filledEvent, where the first record to give a blank field wins.
 * Whether a record has a problem decides both its turn in the filling and whether its line is
 * added.
 */
#include "import/plan.h"

#include <QCoreApplication>

#include "import/fieldtext.h"

#include "common/columns.h"
#include "common/number.h"
#include "obsfile/curvepaths.h"
#include "obsfile/fields.h"

#include <QHash>

namespace import {

namespace {

const int StarWidth = obsfile::LayoutOf(obsfile::EventField::Star).width;
const int AsteroidWidth = obsfile::LayoutOf(obsfile::EventField::Asteroid).width;

QString nameKey(const QString& name) {
    return name.simplified().toCaseFolded();
}

bool blank(const QString& text) {
    return common::TrimSpaces(text).isEmpty();
}

// A date with even one part present does not count as blank, so a partial date is never completed
// from a report.
bool dateBlank(const obsfile::EventHeader& e) {
    return blank(e.Year) && blank(e.Month) && blank(e.Day);
}

bool sameText(const QString& a, const QString& b) {
    return a.simplified().compare(b.simplified(), Qt::CaseInsensitive) == 0;
}

// Fills the empty date, star and asteroid of `event` from one report.
bool fill(obsfile::EventHeader& event, const EventFields& f) {
    bool changed = false;
    // Year 0 stands for a report without a date. The three parts are taken together, so a date
    // never mixes two reports.
    if (f.year != 0 && dateBlank(event)) {
        event.Year = QString::number(f.year);
        event.Month = QString::number(f.month);
        event.Day = QString::number(f.day);
        changed = true;
    }
    if (!f.star.isEmpty() && blank(event.Star)) {
        event.Star = FitText(f.star, StarWidth);
        changed = true;
    }
    if (!f.asteroid.isEmpty() && blank(event.Asteroid)) {
        event.Asteroid = FitText(f.asteroid, AsteroidWidth);
        changed = true;
    }
    return changed;
}

// `e` is the event after filling, so reports that disagree with each other are told even when the
// event itself was blank.
void checkEvent(const obsfile::EventHeader& e, const ImportedRecord& r, int index, ImportBatch& batch) {
    const EventFields& f = r.event;
    auto warn = [&](int line, const QString& text) { batch.warnings.push_back({r.file, line, text, index}); };
    using common::LeadingNumber;
    if (f.year != 0 && (LeadingNumber(e.Year) != f.year || LeadingNumber(e.Month) != f.month ||
                        LeadingNumber(e.Day) != f.day))
        warn(f.dateLine,
             QCoreApplication::translate("import", "DATE %1-%2-%3 is not the event's date %4-%5-%6")
                 .arg(QString::number(f.year), QString::number(f.month), QString::number(f.day),
                      e.Year.trimmed(), e.Month.trimmed(), e.Day.trimmed()));
    // The report's star is cut just as fill() cuts it; otherwise a long name that filled the event
    // would then disagree with itself.
    if (!f.star.isEmpty() && !sameText(FitText(f.star, StarWidth), e.Star))
        warn(f.starLine, QCoreApplication::translate("import", "STAR \"%1\" is not the event's star \"%2\"")
                             .arg(f.star, e.Star.trimmed()));
    if (!f.asteroid.isEmpty() && !sameText(FitText(f.asteroid, AsteroidWidth), e.Asteroid))
        warn(f.asteroidLine,
             QCoreApplication::translate("import", "ASTEROID \"%1\" is not the event's asteroid \"%2\"")
                 .arg(f.asteroid, e.Asteroid.trimmed()));
}

void checkDuplicates(const QStringList& lines, ImportBatch& batch) {
    // Holds the first place of each name. A duplicate is not entered, so a third record of the
    // same observer is also pointed to the first place, and the first record itself gets no
    // problem from here.
    QHash<QString, QString> seen; // name key -> where it is
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString name = common::TrimSpaces(obsfile::DecodeObservation(lines[i]).Name).toString();
        if (!name.isEmpty() && !seen.contains(nameKey(name)))
            seen.insert(nameKey(name),
                        QCoreApplication::translate("import", "line %1 of the event").arg(i + 1));
    }
    for (int i = 0; i < int(batch.records.size()); ++i) {
        const ImportedRecord& r = batch.records[size_t(i)];
        const QString name = common::TrimSpaces(r.record.Name).toString();
        // Records without a name are not compared, or they would all be duplicates of one another.
        if (name.isEmpty())
            continue;
        const auto it = seen.constFind(nameKey(name));
        if (it != seen.cend())
            batch.AddProblem(
                {r.file, r.line,
                 QCoreApplication::translate("import", "duplicate observer \"%1\": also %2").arg(name, *it),
                 i});
        else
            seen.insert(nameKey(name), QString("%1:%2").arg(r.file, QString::number(r.line)));
    }
}

} // namespace

namespace {

// The event as the chosen records fill it: those without problems first, so that a report left
// out, or one added despite its problems, fills only what no good report gives.
obsfile::EventHeader filledEvent(const ImportBatch& batch, obsfile::EventHeader event, Choice choice) {
    // Two passes over the batch, good records first. As fill() touches only blank fields, the
    // second pass cannot replace what the first one set.
    for (const bool bad : {false, true}) {
        if (bad && choice == Choice::WithoutProblems)
            break;
        for (int i = 0; i < int(batch.records.size()); ++i)
            if (batch.HasProblem(i) == bad)
                fill(event, batch.records[size_t(i)].event);
    }
    return event;
}

} // namespace

Plan PlanImport(ImportBatch batch, const obsfile::EventHeader& event, const QStringList& lines,
                const QString& obsFile) {
    // Has to come before the filling: a duplicate found here counts as a problem and so must not
    // fill the event.
    checkDuplicates(lines, batch);
    const obsfile::EventHeader filled = filledEvent(batch, event, Choice::WithoutProblems);
    for (int i = 0; i < int(batch.records.size()); ++i)
        checkEvent(filled, batch.records[size_t(i)], i, batch);
    return {std::move(batch), event, lines.size(), obsFile};
}

ImportResult ApplyPlan(const Plan& plan, Choice choice) {
    ImportResult result;
    result.event = filledEvent(plan.batch, plan.event, choice);
    result.eventChanged = !(result.event == plan.event);
    // Counts every line added, also those that bring their own number. With 5 existing lines, a
    // record numbered "12" followed by one without a number gives "12" and then "7". Records left
    // out do not advance it.
    qsizetype count = plan.existingLines;
    for (int i = 0; i < int(plan.batch.records.size()); ++i) {
        const ImportedRecord& r = plan.batch.records[size_t(i)];
        if (choice == Choice::WithoutProblems && plan.batch.HasProblem(i)) {
            ++result.left;
            continue;
        }
        ++count;
        const QString number = r.number.isEmpty() ? QString::number(count) : r.number;
        const QString line = ListLine(number, r.record, r.details);
        // An empty curveBase means there is no folder to rename the light curve from, so the line
        // stays as built. Otherwise one line goes in and the first of the result is taken.
        result.lines << (r.curveBase.isEmpty()
                             ? line
                             : obsfile::RebasedCurveLines({line}, r.curveBase, plan.obsFile)[0]);
    }
    return result;
}

QString HeaderWithEvent(const QString& headerLine, const obsfile::EventHeader& event) {
    // Columns count from 1, so the kept remainder starts one past the header's length.
    return obsfile::EncodeHeader(event) + common::FromColumn(headerLine, obsfile::HeaderLength + 1);
}

} // namespace import
