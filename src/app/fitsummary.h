#pragma once

#include "fit/fit.h"

#include <QCoreApplication>
#include <QStringList>

// The fit panel's figures in words: the ellipse with its uncertainties, the fit's quality, and a
// line for each warning, freed clock, miss and second solution.
class FitSummary {
    Q_DECLARE_TR_FUNCTIONS(FitSummary)

public:
    /// The lines for the successful result `r`, the records named by `labels` (the reduction's
    /// ChordLabel, by row); `intervalsPending`: the intervals of an estimate are on their way.
    static QStringList Lines(const fit::Result& r, const QStringList& labels, bool intervalsPending);
};
