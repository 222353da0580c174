/*
 * Turns a fit::Result into translated lines of text, in a fixed reading order. Lines drives the
 * work: it puts the ellipse and the quality figures first, then the warnings and the ends given a
 * median accuracy, then the freed clocks, the misses and a pair of solutions. The helpers before
 * it each word one kind of value and keep no state, so the text follows from the arguments and the
 * installed translation. Rounding happens here, as the text is formed; the result itself is left
 * as it is.
 */
#include "app/fitsummary.h"

namespace {

// Carries its own leading blank because ParameterText glues the unit straight onto the number;
// Degrees has none, so the two read "100.25 km" and "35.0°".
const QString Km = QStringLiteral(" km");
const QString Degrees = QStringLiteral("°");

// `factor` multiplies the value and its ± alike, which keeps them consistent when a semi-axis is
// shown as a full axis: 50.12 with sigma 0.30 and factor 2 gives "100.24 ± 0.60". An empty `sigma`
// leaves the bare number, whereas a sigma of 0 is still printed, since the test asks whether there
// is a value and not how large it is.
QString PlusMinus(double value, const std::optional<double>& sigma, double factor = 1.0, int decimals = 2) {
    // QString::number ignores the user's locale, so the decimal point is a period, as the guide
    // asks for in the entry boxes.
    QString s = QString::number(value * factor, 'f', decimals);
    if (sigma)
        s += QStringLiteral(" ± ") + QString::number(*sigma * factor, 'f', decimals);
    return s;
}

// A parameter as the fit found it: "(held)", "not applicable" for a circle's P, "not determined"
// without a ±, or its headline ± with the stated one beside it when the scatter scaled it. The
// unit follows the number, before any of these words.
QString ParameterText(const fit::Result& r, int p, double value, double factor, int decimals,
                      const QString& unit) {
    const QString v = QString::number(value * factor, 'f', decimals) + unit;
    // Must come before the next test: a circle's P that is neither fitted, held nor determined
    // would otherwise be caught there and read as "(held)". The number is dropped altogether, as
    // an angle has no meaning for a circle.
    if (!r.fitted[size_t(p)] && !r.held[size_t(p)] && p == fit::PositionAngle)
        return FitSummary::tr("not applicable");
    // A parameter neither fitted nor determined was not worked out by the fit, so it shares the
    // wording of one held on purpose. What is left for "(not determined)" below is a parameter
    // that was fitted but that the chords do not fix.
    if (r.held[size_t(p)] || (!r.fitted[size_t(p)] && !r.determined[size_t(p)]))
        return v + FitSummary::tr(" (held)");
    if (!r.determined[size_t(p)])
        return v + FitSummary::tr(" (not determined)");
    QString s = PlusMinus(value, r.sigma[size_t(p)], factor, decimals) + unit;
    // The stated ± takes the same factor as the headline one. With factor 2, sigma 0.30, a stated
    // sigma of 0.20 and scale 1.5 the text ends "± 0.60 km (stated ± 0.40)". At a scale of exactly
    // 1 the addition is left out.
    if (r.sigmaStated[size_t(p)] && r.scale != 1.0)
        s += FitSummary::tr(" (stated ± %1)").arg(*r.sigmaStated[size_t(p)] * factor, 0, 'f', decimals);
    return s;
}

QString EllipseText(const fit::Ellipse& e) {
    return FitSummary::tr("major %1 km, minor %2 km, PA %3°, centre %4, %5 km")
        .arg(2 * e.a, 0, 'f', 2)
        .arg(2 * e.b, 0, 'f', 2)
        .arg(e.P, 0, 'f', 1)
        .arg(e.x0, 0, 'f', 2)
        .arg(e.y0, 0, 'f', 2);
}

// A miss's line: how far it passes outside, or by how much of its track it is violated, and
// when in conflict with the chords the fit without it.
QString MissText(const fit::MissResult& m, const QString& label, double chi2) {
    // The "outside" wording needs both flags clear; either one alone leads to the wording with the
    // violation.
    if (!m.constraintNotMet && !m.conflict)
        return FitSummary::tr("Record %1: the miss passes %2 km outside the limb.")
            .arg(label)
            .arg(m.distance, 0, 'f', 2);
    QString text = FitSummary::tr("Record %1: the miss is violated by %2 km of its track.")
                       .arg(label)
                       .arg(m.violation, 0, 'f', 2);
    // Both optionals are tested before they are dereferenced, so a conflict without an alternative
    // fit keeps just the first sentence. The two figures are total χ², not χ² per degree of
    // freedom: "χ² 6.20 instead of 11.50" says that leaving this miss out lowers it by 5.30.
    if (m.conflict && m.without && m.chi2Without)
        text += FitSummary::tr(" In conflict with the chords: without it χ² %1 instead of %2, %3.")
                    .arg(*m.chi2Without, 0, 'f', 2)
                    .arg(chi2, 0, 'f', 2)
                    .arg(EllipseText(*m.without));
    return text;
}

// Like ParameterText for a quantity derived from the ellipse: no factor, no held state, and no ±
// when the value is not determined, even if a sigma is present.
QString ValueText(const fit::Value& v, int decimals) {
    if (!v.determined)
        return QString::number(v.value, 'f', decimals) + FitSummary::tr(" (not determined)");
    return PlusMinus(v.value, v.sigma, 1.0, decimals);
}

} // namespace

// `labels` is indexed by the `row` of a clock or a miss, so it must be in the same row order as
// the records that were fitted. QStringList::value gives an empty string for a row beyond its end,
// which leaves the line without a name instead of stopping the program.
QStringList FitSummary::Lines(const fit::Result& r, const QStringList& labels, bool intervalsPending) {
    QStringList lines;
    // The factor 2 turns semi-axes into full axes, for the value and its ± together; the centre
    // and PA below use 1. Passing both texts to one arg call fills the two places in a single
    // pass, so a % in the first text could not be taken for a place of the second.
    lines << tr("Major axis %1, minor axis %2")
                 .arg(ParameterText(r, fit::SemiMajor, r.ellipse.a, 2, 2, Km),
                      ParameterText(r, fit::SemiMinor, r.ellipse.b, 2, 2, Km));
    lines << tr("Centre x0 %1, y0 %2")
                 .arg(ParameterText(r, fit::CentreXParam, r.ellipse.x0, 1, 2, Km),
                      ParameterText(r, fit::CentreYParam, r.ellipse.y0, 1, 2, Km));
    // This is the position angle from north through east, not the angle of the Orientation box: by
    // the guide's rule orientation = −PA modulo 180, a PA of 35° belongs to an orientation of
    // 145°.
    lines << tr("PA %1").arg(ParameterText(r, fit::PositionAngle, r.ellipse.P, 1, 1, Degrees));
    if (intervalsPending)
        lines << tr("intervals…");
    lines << tr("Oblateness %1, equivalent diameter %2 km")
                 .arg(ValueText(r.oblateness, 3), ValueText(r.equivalentDiameter, 2));
    // chi2PerDof may be empty, and a dash then stands in its place; dereferencing it unchecked
    // would be undefined. The last place is filled with an empty string when the fit converged, so
    // it has to follow %4 without a blank.
    lines << tr("χ²/dof %1 for %2 degrees of freedom, %3 ends used, %4 residuals%5")
                 .arg(r.chi2PerDof ? QString::number(*r.chi2PerDof, 'f', 2) : QStringLiteral("-"))
                 .arg(r.dof)
                 .arg(r.points)
                 .arg(r.mode == fit::ResidualMode::Track ? tr("along-the-track") : tr("radial"))
                 .arg(r.converged ? QString() : tr(" (not converged)"));
    // Explains the "(stated ± ...)" that ParameterText adds. A χ²/dof of 2.25 gives a factor of
    // 1.50, by which the headline uncertainties exceed the stated ones. With unitSigmas set the
    // line is left out.
    if (r.scale != 1.0 && !r.unitSigmas)
        lines << tr("σ scaled by √(χ²/dof) = %1; \"stated\": from the accuracies alone.")
                     .arg(r.scale, 0, 'f', 2);
    // The period is added here, so the texts in `warnings` have to come without one.
    for (const QString& warning : r.warnings)
        lines << tr("Warning: ") + warning + u'.';
    if (r.medianSigmaEnds > 0)
        lines << tr("%1 ends without a timing accuracy took the median, %2 s.")
                     .arg(r.medianSigmaEnds)
                     .arg(r.medianSigmaT);
    // Three decimals, against two for lengths, since this is an offset in seconds: 0.0123 is shown
    // as 0.012.
    for (const fit::ClockResult& c : r.clocks)
        lines << tr("Record %1: clock correction %2 s")
                     .arg(labels.value(c.row), PlusMinus(c.offset, c.sigma, 1, 3));
    for (const fit::MissResult& m : r.misses)
        lines << MissText(m, labels.value(m.row), r.chi2);
    // Only a result with exactly two solutions lists them; one solution would repeat the ellipse
    // given above.
    if (r.solutions.size() == 2)
        for (const fit::Solution& s : r.solutions)
            lines << tr("Solution: χ² %1, %2").arg(s.chi2, 0, 'f', 2).arg(EllipseText(s.ellipse));
    return lines;
}
