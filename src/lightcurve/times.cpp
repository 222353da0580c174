/*
 * Converts between time texts and seconds after 0h, and checks the sequence of a curve's times.
 * OrderTimes has to run first: it adds the day after midnight to the times in place, and the
 * spacing and the search for gaps are meaningful only on times that advance. Messages name the
 * file's lines through a list that runs parallel to the times.
 */
#include "lightcurve/times.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace lightcurve::detail {

namespace {

constexpr double Day = 86400.0;

} // namespace

std::optional<double> ReadNumber(QStringView text) {
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

std::optional<double> ReadTime(QStringView text) {
    QStringView t = text.trimmed();
    // Both brackets must be there, so the text has at least two characters and the slice stays
    // within it.
    if (t.startsWith(u'[') && t.endsWith(u']'))
        t = t.sliced(1, t.size() - 2).trimmed();
    const QList<QStringView> parts = t.split(u':');
    if (parts.size() == 1) {
        // Seconds after 0h of the first frame's date: a year's worth at most.
        const std::optional<double> s = ReadNumber(t);
        // The upper limit refuses counts from a distant epoch, such as a Unix time of 1.7e9.
        return s && *s >= 0 && *s < 366 * Day ? s : std::nullopt;
    }
    if (parts.size() != 3)
        return std::nullopt;
    bool okH = false, okM = false;
    const int h = parts[0].toInt(&okH);
    const int m = parts[1].toInt(&okM);
    const std::optional<double> s = ReadNumber(parts[2]);
    if (!okH || !okM || !s || h < 0 || h >= 48 || m < 0 || m >= 60 || *s < 0 || *s >= 60 ||
        parts[0].startsWith(u'+') || parts[1].startsWith(u'+') || parts[2].trimmed().startsWith(u'+'))
        return std::nullopt;
    return h * 3600.0 + m * 60.0 + *s;
}

QString UtText(double seconds, int decimals) {
    const double scale = std::pow(10.0, decimals);
    // Rounded once, to the digits shown, so that 59.99996 s reads as the next minute.
    double units = std::round(std::fmod(std::fmod(seconds, Day) + Day, Day) * scale);
    // Rounding can reach a full day: 86399.99996 s with 4 decimals becomes 864000000 units, which
    // must read 00:00:00.0000 and not 24:00:00.0000.
    if (units >= Day * scale)
        units -= Day * scale;
    const auto whole = static_cast<long long>(units / scale);
    const double fraction = units - double(whole) * scale;
    QString text = QString("%1:%2:%3")
                       .arg(whole / 3600, 2, 10, QChar(u'0'))
                       .arg(whole / 60 % 60, 2, 10, QChar(u'0'))
                       .arg(whole % 60, 2, 10, QChar(u'0'));
    // Padding keeps the leading zeros of the fraction: 5.02 s with 4 decimals leaves 200 units,
    // written as ".0200".
    if (decimals > 0)
        text += QString(".%1").arg(static_cast<long long>(fraction), decimals, 10, QChar(u'0'));
    return text;
}

bool OrderTimes(std::vector<double>& times, const std::vector<int>& lines, std::vector<Message>& problems,
                std::vector<Message>& warnings) {
    double offset = 0.0;
    bool advancing = true;
    for (size_t i = 1; i < times.size(); ++i) {
        // The time before already carries the offset, so both sides are on the same scale: 0.02 s
        // after 86399.98 s becomes 86400.02 s. A smaller step back is no midnight and ends as a
        // problem below.
        if (times[i] + offset < times[i - 1] - Day / 2 && offset == 0.0) {
            offset = Day;
            warnings.push_back(
                {lines[i],
                 QCoreApplication::translate(
                     "lightcurve", "the times pass midnight: from here on they are of the next day")});
        }
        times[i] += offset;
        if (times[i] <= times[i - 1]) {
            problems.push_back(
                {lines[i], QCoreApplication::translate(
                               "lightcurve", "the time %1 does not come after the one before it (%2)")
                               .arg(UtText(times[i]), UtText(times[i - 1]))});
            // The scan continues, so that each line out of order gets its own message.
            advancing = false;
        }
    }
    return advancing;
}

double MedianSpacing(const std::vector<double>& times) {
    std::vector<double> d(times.size() - 1);
    for (size_t i = 1; i < times.size(); ++i)
        d[i - 1] = times[i] - times[i - 1];
    // The median is hardly moved by a few gaps: 0.04, 0.04, 0.12 and 0.04 s give 0.04 s. For an
    // even count it is the upper of the two middle values.
    const auto middle = d.begin() + std::ptrdiff_t(d.size() / 2);
    std::nth_element(d.begin(), middle, d.end());
    return *middle;
}

void WarnDroppedFrames(const std::vector<double>& times, const std::vector<int>& lines, double spacing,
                       std::vector<Message>& warnings) {
    for (size_t i = 1; i < times.size(); ++i) {
        const double gap = times[i] - times[i - 1];
        if (gap < 1.5 * spacing)
            continue;
        // The limit of 1.5 agrees with the rounding, so at least one frame is missing here. A gap
        // of 0.12 s at a spacing of 0.04 s rounds to 3 steps, hence 2 missing frames.
        const long long missing = std::llround(gap / spacing) - 1;
        const QString text =
            missing == 1 ? QCoreApplication::translate("lightcurve",
                                                       "%1 frame is missing before this one (a gap of %2 s)")
                         : QCoreApplication::translate(
                               "lightcurve", "%1 frames are missing before this one (a gap of %2 s)");
        warnings.push_back({lines[i], text.arg(missing).arg(gap, 0, 'f', 4)});
    }
}

} // namespace lightcurve::detail
