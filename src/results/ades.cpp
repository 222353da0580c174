/*
 * Turns an astrometry report into one ADES occultation record and writes it as XML or as
 * pipe-separated text. AdesFields checks the report and fixes the names, order and number formats
 * of the fields. Both writers go through Ready, which calls it and then ContextProblems, and they
 * build text only when both pass. A refused record leaves its sentence in *error, which must
 * therefore point to a string.
 */
#include "results/ades.h"

#include "common/version.h"

#include <QRegularExpression>

#include <cmath>

namespace results {

namespace {

using Fields = std::vector<std::pair<QString, QString>>;

// A decimal of at most `width` characters (digits and the point) with at most `most` decimals,
// the sign apart: ADES's DecimalTypeW* and PosDecimalTypeW*.
QString Decimal(double value, int width, int most) {
    const double magnitude = std::fabs(value);
    // Below 1 the single 0 before the point counts as the one digit, which also keeps a value of 0
    // away from log10.
    const int whole = magnitude < 1 ? 1 : int(std::floor(std::log10(magnitude))) + 1;
    // 123.456789 in 9 characters with at most 6 decimals gets min(6, 9 - 3 - 1) = 5 and becomes
    // 123.45679. The max keeps the count at 0 when the digits alone fill the width.
    const int decimals = std::max(0, std::min(most, width - whole - 1));
    return QString::number(value, 'f', decimals);
}

// A σ of ADES's PosDecimalTypeW7: above 0, so one that rounds to 0 is the smallest it can write.
QString Sigma(double arcsec) {
    const QString text = Decimal(arcsec, 7, 5);
    // The written text is tested, not the value: 0.000004 is above 0 but comes out as 0.00000.
    return text.toDouble() > 0 ? text : QStringLiteral("0.00001");
}

QString Degrees(double value, bool ra) {
    if (ra) {
        // fmod keeps the sign of its argument, so -10 stays -10 until the 360 is added to make
        // 350.
        value = std::fmod(value, 360.0);
        if (value < 0)
            value += 360.0;
    }
    QString text = QString::number(value, 'f', 9);
    // Rounding to nine decimals can reach 360 again: 359.9999999999 would be written as
    // 360.000000000.
    if (ra && text.startsWith(QStringLiteral("360")))
        text = QStringLiteral("0.000000000");
    return !ra && value >= 0 ? u'+' + text : text;
}

// A name as ADES's StringTypeW100 takes it: blanks trimmed, no '|', at most 100 characters.
QString Name(const QString& text) {
    // The '|' separates the columns of the PSV form. Observers' names do not pass through
    // ContextProblems, so for them the length and the '|' are dealt with here.
    return text.trimmed().replace(u'|', u'/').left(100);
}

QString Remark(const AstrometryReport& r) {
    return QStringLiteral(
               "Geocentric offset of the fitted profile's centre from %1 positive chords of a stellar "
               "occultation, on ICRF axes; reduced with Tessarc %2")
        .arg(r.chords)
        .arg(QLatin1String(common::Version));
}

// The observers' names, each once, in order.
QStringList Unique(const QStringList& names) {
    // Names are compared after Name has trimmed them, so two that differ only in outer blanks
    // count once, and blank ones drop out. Case still tells names apart.
    QStringList out;
    for (const QString& n : names)
        if (const QString name = Name(n); !name.isEmpty() && !out.contains(name))
            out << name;
    return out;
}

bool Ready(const AstrometryReport& r, const QString& asteroid, const AdesContext& c, Fields& fields,
           QString* error) {
    // The report is checked before the context, so its faults are named first. fields is assigned
    // last and stays as it was on a failure.
    const std::optional<Fields> f = AdesFields(r, asteroid, error);
    if (!f)
        return false;
    const QStringList problems = ContextProblems(c);
    if (!problems.isEmpty()) {
        *error = problems.join(u' ');
        return false;
    }
    fields = *f;
    return true;
}

} // namespace

QStringList ContextProblems(const AdesContext& c) {
    QStringList out;
    // Adds at most one sentence per entry. A blank optional entry passes both branches, and the
    // width counts the trimmed text, as the writers put it out.
    auto check = [&out](const QString& text, const char* what, int width, bool required) {
        if (required && text.trimmed().isEmpty())
            out << QStringLiteral("ADES needs the %1.").arg(QLatin1String(what));
        else if (text.trimmed().size() > width || text.contains(u'|'))
            out << QStringLiteral("The %1 must be at most %2 characters, without '|'.")
                       .arg(QLatin1String(what))
                       .arg(width);
    };
    check(c.submitter, "submitter's name", 100, true);
    check(c.institution, "institution", 100, false);
    // The loop below would check nothing for an empty list, so that case is caught here.
    if (c.measurers.isEmpty())
        out << QStringLiteral("ADES needs the measurers' names.");
    for (const QString& m : c.measurers)
        check(m, "measurer's name", 100, true);
    check(c.design, "telescope's design", 25, true);
    check(c.detector, "telescope's detector", 25, true);
    // Plain decimals only: 0.35 matches, while 05, +1 and 1e3 do not. A 0 matches too and is
    // refused by the comparison with 0 below.
    static const QRegularExpression positive(QStringLiteral("^(0|[1-9][0-9]*)(\\.[0-9]*)?$"));
    const QString a = c.aperture.trimmed();
    if (!positive.match(a).hasMatch() || a.size() > 6 || !(a.toDouble() > 0))
        out << QStringLiteral("The telescope's aperture must be a number of metres above 0, at most 6 "
                              "characters (\"%1\").")
                   .arg(c.aperture);
    return out;
}

// A number in parentheses at the start is tried first, then a designation, then a bare number, so
// a text with both a leading number in parentheses and a designation gives permID.
std::optional<std::pair<QString, QString>> AdesIdentifier(const QString& asteroid, QString* error) {
    const QString text = asteroid.trimmed();
    static const QRegularExpression numbered(QStringLiteral("^\\((\\d+)\\)"));
    static const QRegularExpression designation(
        QStringLiteral("(?:^|\\(|\\s)(\\d{4} [A-HJ-Y][A-HJ-Z]\\d*)(?:$|\\)|\\s)"));
    // A bare number alone or before a name ("433 Eros"); "2002 IA" looks like a designation
    // typed wrongly and is not taken as a number.
    static const QRegularExpression leading(QStringLiteral("^(\\d+)(?:$|\\s+\\S*[a-z])"));
    auto permanent = [](const QString& digits) {
        QString n = digits;
        // Leading zeros go but the last digit stays: 00433 becomes 433, and 0 remains 0.
        while (n.size() > 1 && n.front() == u'0')
            n.remove(0, 1);
        return std::pair{QStringLiteral("permID"), n};
    };
    if (const auto m = numbered.match(text); m.hasMatch())
        return permanent(m.captured(1));
    if (const auto m = designation.match(text); m.hasMatch())
        return std::pair{QStringLiteral("provID"), m.captured(1)};
    if (const auto m = leading.match(text); m.hasMatch())
        return permanent(m.captured(1));
    *error =
        QStringLiteral("The asteroid \"%1\" holds neither a number nor a provisional designation, and ADES "
                       "needs one: type it as \"(174567) Varda\" or \"2002 MS4\".")
            .arg(text);
    return std::nullopt;
}

std::optional<Fields> AdesFields(const AstrometryReport& r, const QString& asteroid, QString* error) {
    // The position is dereferenced further down, so this test has to come before the fields are
    // built.
    if (!r.position) {
        *error = QStringLiteral("There is no astrometry to export: %1.").arg(r.reason);
        return std::nullopt;
    }
    if (r.catalogue.isEmpty()) {
        *error = QStringLiteral(
            "ADES needs the star's catalogue: give catalogue= (for example Gaia3) in Astrometry.");
        return std::nullopt;
    }
    const std::optional<std::pair<QString, QString>> id = AdesIdentifier(asteroid, error);
    if (!id)
        return std::nullopt;
    const astrometry::Position& p = *r.position;
    // Four decimals would round a correlation of 0.99998 to 1.0000, so it is held to 0.9999 on
    // either side.
    const double corr = std::clamp(p.rmsCorr, -0.9999, 0.9999);
    // Both writers take this list as it stands, so a change of name or order here changes both
    // forms. Each of them also writes station 244 separately as its mpcCode.
    return Fields{*id,
                  {"mode", "OCC"},
                  {"stn", "244"},
                  {"obsTime", r.time},
                  {"raStar", Degrees(p.raStar, true)},
                  {"decStar", Degrees(p.decStar, false)},
                  {"deltaRA", Decimal(p.deltaRA, 9, 6)},
                  {"deltaDec", Decimal(p.deltaDec, 9, 6)},
                  {"rmsRA", Sigma(p.rmsRA)},
                  {"rmsDec", Sigma(p.rmsDec)},
                  {"rmsCorr", QString::number(corr, 'f', 4)},
                  {"astCat", r.catalogue},
                  {"remarks", Remark(r)}};
}

std::optional<QByteArray> AdesXml(const AstrometryReport& r, const QString& asteroid, const AdesContext& c,
                                  const QStringList& observers, QString* error) {
    Fields fields;
    if (!Ready(r, asteroid, c, fields, error))
        return std::nullopt;
    // Escaping comes after Name has cut a text to 100 characters, so an escaped character cannot
    // be cut in two.
    auto element = [](const QString& name, const QString& value, const QString& indent) {
        return indent + u'<' + name + u'>' + value.toHtmlEscaped() + "</" + name + ">\n";
    };
    auto names = [&element](const char* group, const QStringList& list) {
        QString out = QStringLiteral("      <%1>\n").arg(QLatin1String(group));
        for (const QString& n : list)
            out += element("name", n, "        ");
        return out + QStringLiteral("      </%1>\n").arg(QLatin1String(group));
    };
    QString x = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ades version=\"2022\">\n  <obsBlock>\n    "
                "<obsContext>\n";
    x += "      <observatory>\n" + element("mpcCode", "244", "        ") + "      </observatory>\n";
    x += "      <submitter>\n" + element("name", Name(c.submitter), "        ");
    if (!c.institution.trimmed().isEmpty())
        x += element("institution", Name(c.institution), "        ");
    x += "      </submitter>\n";
    // The observers group is left out when no name remains. The measurers need no such test,
    // because Ready has refused an empty list and blank names.
    if (const QStringList o = Unique(observers); !o.isEmpty())
        x += names("observers", o);
    x += names("measurers", Unique(c.measurers));
    // Trimming is enough for these three, because ContextProblems has already refused any that are
    // too long or hold a '|'.
    x += "      <telescope>\n" + element("design", c.design.trimmed(), "        ") +
         element("aperture", c.aperture.trimmed(), "        ") +
         element("detector", c.detector.trimmed(), "        ") + "      </telescope>\n";
    x += "      <software>\n" +
         element("astrometry", "Tessarc " + QLatin1String(common::Version), "        ") +
         "      </software>\n";
    x += "    </obsContext>\n    <obsData>\n      <occultation>\n";
    for (const auto& [name, value] : fields)
        x += element(name, value, "        ");
    x += "      </occultation>\n    </obsData>\n  </obsBlock>\n</ades>\n";
    return x.toUtf8();
}

std::optional<QByteArray> AdesPsv(const AstrometryReport& r, const QString& asteroid, const AdesContext& c,
                                  const QStringList& observers, QString* error) {
    Fields fields;
    if (!Ready(r, asteroid, c, fields, error))
        return std::nullopt;
    // After the version line, a # opens a group and a ! gives an entry of it, in the same group
    // order as the XML.
    QString t =
        "# version=2022\n# observatory\n! mpcCode 244\n# submitter\n! name " + Name(c.submitter) + '\n';
    if (!c.institution.trimmed().isEmpty())
        t += "! institution " + Name(c.institution) + '\n';
    if (const QStringList o = Unique(observers); !o.isEmpty()) {
        t += "# observers\n";
        for (const QString& n : o)
            t += "! name " + n + '\n';
    }
    t += "# measurers\n";
    for (const QString& n : Unique(c.measurers))
        t += "! name " + n + '\n';
    t += "# telescope\n! design " + c.design.trimmed() + "\n! aperture " + c.aperture.trimmed() +
         "\n! detector " + c.detector.trimmed() + '\n';
    t += "# software\n! astrometry Tessarc " + QLatin1String(common::Version) + '\n';
    QStringList names, values;
    // Names and values grow together, so each value lands in the column of its own heading.
    for (const auto& [name, value] : fields)
        names << name, values << value;
    t += names.join(u'|') + '\n' + values.join(u'|') + '\n';
    return t.toUtf8();
}

} // namespace results
