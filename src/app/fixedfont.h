#pragma once

#include <QFont>

/// A font whose characters all have the same width, so that the columns of the list lines line
/// up: "Courier New" where it is installed, else the system's fixed font when it really is of
/// fixed pitch (some "mono" families are not), else the first fixed-pitch family found.
/// `pointSize` <= 0 keeps the font's own size.
QFont FixedPitchFont(qreal pointSize = 0);
