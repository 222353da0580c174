#pragma once

#include "cli/reducedevent.h"
#include "fit/report.h"

#include <QByteArray>
#include <QString>

// The two printed forms of a reduced event.
namespace cli {

/// A readable table: one row per list line (record number, observer, the disappearance and
/// reappearance points in km, the sort distance), then the centre and the extent.
/// With `fit`, the fit's section follows.
QString TableReport(const ReducedEvent& event, const fit::Report* fit = nullptr);

/// One JSON object (UTF-8, ending in a line feed). Every number is written in the shortest form
/// that reads back to the same float or double; a value that is not finite is null.
/// With `fit`, the object has a last member "fit".
QByteArray JsonReport(const ReducedEvent& event, const fit::Report* fit = nullptr);

/// The shortest round-trip text of a number, or "null" when it is not finite.
QByteArray JsonNumber(float value);
QByteArray JsonNumber(double value);

} // namespace cli
