/*
 * Reads the fit options, checks that they go together, and runs the ellipse fit on a reduced
 * event's chords. The handlers from FitOptions fill a FitSettings and reject bad values at once,
 * while conflicts between options wait for CheckFitSettings after parsing. RunFit then turns the
 * exclusions into a mask over the chord rows, settles the limb allowance, and stores the finished
 * report for the caller.
 */
#include "cli/fitcommand.h"

#include "fit/chords.h"
#include "obsfile/details.h"

#include <cmath>

namespace cli {

namespace {

std::optional<double> Number(const QString& text) {
    bool ok = false;
    const double v = text.toDouble(&ok);
    return ok && std::isfinite(v) ? std::optional<double>(v) : std::nullopt;
}

// pa=DEG or ratio=B/A, where B/A is a number or a fraction of two.
std::optional<QString> SetHold(FitSettings& s, const QString& v) {
    // Without '=' the value is empty and reads as no number, so "pa" alone ends in the error text.
    const qsizetype eq = v.indexOf(u'=');
    const QString what = v.left(eq), value = eq < 0 ? QString() : v.mid(eq + 1);
    if (what == u"pa") {
        if (const auto deg = Number(value)) {
            s.options.hold[fit::PositionAngle] = *deg;
            return std::nullopt;
        }
    } else if (what == u"ratio") {
        // split() returns at least one part even for an empty value, so parts[0] exists.
        const QStringList parts = value.split(u'/');
        std::optional<double> r = Number(parts[0]);
        // "3/4" becomes 0.75. A zero or unreadable divisor clears r, and the range test below then
        // refuses it.
        if (parts.size() == 2 && r) {
            const auto d = Number(parts[1]);
            r = d && *d != 0.0 ? std::optional<double>(*r / *d) : std::nullopt;
        }
        // The count matters for "1/2/3": r is still 1 from the first part and would otherwise
        // pass. "4/3" is refused as 1.33, since b is the smaller axis.
        if (r && parts.size() <= 2 && *r > 0.0 && *r <= 1.0) {
            s.options.ratio = *r;
            return std::nullopt;
        }
        return QString("--hold ratio= takes b/a above 0 and at most 1, not \"%1\"").arg(value);
    }
    // Reached for an unknown word and also for pa= with an unreadable angle.
    return QString("--hold takes pa=DEG or ratio=B/A, not \"%1\"").arg(v);
}

// Both flags are captured by reference and must outlive the option. The second records that a fit
// option was used, for CheckFitSettings.
Option Flag(const char* name, const char* help, bool& flag, bool& any) {
    return {name, "", help, [&flag, &any](const QString&) {
                flag = true;
                any = true;
                return std::optional<QString>();
            }};
}

// The rows an --exclude item names: every row of that record number, or the row #ROW.
std::optional<QString> Exclude(const QString& item, const QStringList& labels, std::vector<bool>& excluded) {
    // "#3" is the fourth row, whatever its record number; this picks out one row when several
    // share a number.
    if (item.startsWith(u'#')) {
        bool ok = false;
        const int row = item.mid(1).toInt(&ok);
        if (!ok || row < 0 || row >= labels.size())
            return QString("--exclude %1: there is no row %2 (rows count from 0 to %3)")
                .arg(item, item.mid(1))
                .arg(labels.size() - 1);
        excluded[size_t(row)] = true;
        return std::nullopt;
    }
    // The search goes on after a match, because a number may occur in more than one row and all of
    // them are left out. Labels are compared as text, so "07" does not match "7".
    bool found = false;
    for (qsizetype k = 0; k < labels.size(); ++k)
        if (labels[k] == item) {
            excluded[size_t(k)] = found = true;
        }
    if (!found)
        return QString("--exclude %1: no record has that number").arg(item);
    return std::nullopt;
}

} // namespace

// Every option but --fit sets anyFitOption before its value is looked at. The handlers refer to s,
// which must outlive the returned list.
std::vector<Option> FitOptions(FitSettings& s) {
    return {
        {"--fit", "",
         "Fit an ellipse to the ends of the positive chords (records marked\n"
         "fit=no left out; the tracks of negative records kept outside it) and\n"
         "add the fit to the table, or an object \"fit\" to the JSON.",
         [&s](const QString&) {
             s.fit = true;
             return std::optional<QString>();
         }},
        {"--residuals", "MODE",
         "With --fit: track (the default: along each record's track to the\n"
         "limb, the direction a timing error moves an end) or radial (distance\n"
         "from the centre less the radius, as most published fits; its σ are\n"
         "conservative, too wide, since it weighs a timing error as if it lay\n"
         "along the radius).",
         [&s](const QString& v) -> std::optional<QString> {
             s.anyFitOption = true;
             if (v == u"radial")
                 s.options.residuals = fit::ResidualMode::Radial;
             else if (v == u"track")
                 s.options.residuals = fit::ResidualMode::Track;
             else
                 return QString("--residuals takes radial or track, not \"%1\"").arg(v);
             return std::nullopt;
         }},
        {"--limb", "KM",
         "With --fit: the limb allowance added to every end's uncertainty, km,\n"
         "instead of the header's limb=.",
         [&s](const QString& v) -> std::optional<QString> {
             s.anyFitOption = true;
             const auto km = Number(v);
             // 0 is allowed and differs from leaving the option out: it switches off the header's
             // allowance.
             if (!km || *km < 0.0)
                 return QString("--limb takes a number of km, 0 or more, not \"%1\"").arg(v);
             s.limb = *km;
             return std::nullopt;
         }},
        {"--hold", "WHAT",
         "With --fit: pa=DEG holds the position angle of the major axis\n"
         "(degrees from north towards east); ratio=B/A holds the axis ratio.\n"
         "May be given twice.",
         [&s](const QString& v) {
             // The angle and the ratio go to separate members, so one of each can be held
             // together; repeating the same one keeps the last.
             s.anyFitOption = true;
             return SetHold(s, v);
         }},
        Flag("--circle", "With --fit: fit a circle.", s.options.circle, s.anyFitOption),
        {"--exclude", "LIST",
         "With --fit: leave out the records of these numbers, or #ROW for a\n"
         "list position from 0, separated by commas, as fit=no would, without\n"
         "changing the file.",
         [&s](const QString& v) {
             // Repeated --exclude options add up, whereas a repeated --limb replaces the earlier
             // value.
             s.anyFitOption = true;
             s.exclude += v.split(u',', Qt::SkipEmptyParts);
             return std::optional<QString>();
         }},
    };
}

std::optional<QString> CheckFitSettings(const FitSettings& s) {
    // wanted() is also true for a fit made only for the plot, so these options work without --fit
    // there.
    if (s.anyFitOption && !s.wanted())
        return QString("--residuals, --limb, --hold, --circle and --exclude need --fit or --ellipse fit");
    // A circle has no axis ratio and no orientation to hold: one of the two would be dropped.
    if (s.options.circle && (s.options.ratio || s.options.hold[fit::PositionAngle]))
        return QString("--circle cannot be combined with --hold: a circle has no axis ratio or orientation");
    return std::nullopt;
}

std::optional<QString> RunFit(const ReducedEvent& event, const FitSettings& settings, fit::Report& report) {
    const reduce::Reduction& r = event.reduction;
    fit::Selection selection;
    // One entry for each chord, none excluded at first. Exclude indexes this mask by label row, so
    // ChordLabel must not be longer than ChordX.
    selection.excluded.assign(r.ChordX.size(), false);
    // Items are trimmed here, so "3, 5" works. An item that matches nothing stops the run before
    // the report is changed.
    for (const QString& item : settings.exclude)
        if (auto error = Exclude(item.trimmed(), r.ChordLabel, selection.excluded))
            return error;
    const obsfile::HeaderDetails header = obsfile::ParseHeaderDetails(event.file.headerLine);
    // --limb wins over the header, and 0 applies when neither is given: --limb 0 with limb=2 in
    // the header gives 0, because the optional holds a value.
    selection.sigmaLimb = settings.limb.value_or(header.limb.value_or(0.0));
    report = fit::ReportOf(fit::Fit(fit::InputFrom(r, selection, settings.options)), r, event.centre,
                           event.file.lines);
    return std::nullopt;
}

plot::EllipseTexts EllipseTextsOf(const fit::Boxes& boxes) {
    return plot::EllipseTexts::FromList(fit::BoxTexts(boxes));
}

} // namespace cli
