#pragma once

#include "lightcurve/lightcurve.h"

#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

// The time and number texts of a light curve, and the checks of its time sequence.
namespace lightcurve::detail {

/// A cell as a finite number in the C locale ("12.5", "-3e2"); nothing for anything else.
std::optional<double> ReadNumber(QStringView text);

/// A time cell as seconds after 0h: "H:M:S" with a fraction, or that in square brackets
/// ("[21:14:05.8029]"), or seconds alone. Minutes and seconds below 60, hours below 48 (some
/// tools count on past midnight); nothing for anything else.
std::optional<double> ReadTime(QStringView text);

/// H:M:S of seconds after 0h with `decimals` digits of the second, the day left out
/// (86401.5 s: "00:00:01.5000").
QString UtText(double seconds, int decimals = 4);

/// Puts the times in order of the day they were taken on: a time more than 12 h before the one
/// before it is of the next day (a warning at its line, once). A time that then does not come
/// after the one before it is a problem of its line. Returns whether all times advance.
bool OrderTimes(std::vector<double>& times, const std::vector<int>& lines, std::vector<Message>& problems,
                std::vector<Message>& warnings);

/// The median of the spacings of consecutive times (at least two times, all advancing).
double MedianSpacing(const std::vector<double>& times);

/// A warning for every gap of 1.5 spacings or more: the frames missing there.
void WarnDroppedFrames(const std::vector<double>& times, const std::vector<int>& lines, double spacing,
                       std::vector<Message>& warnings);

} // namespace lightcurve::detail
