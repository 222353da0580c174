#include "document/precondition.h"

#include "common/number.h"
#include "reduce/reduce.h"

namespace document {

namespace {

const QString NoPlot = QStringLiteral("A plot is not possible");
const QString NoDistanceSort = QStringLiteral("A sort by distance is not possible");
// The arcsecond sign and a blank end the line.
const QString ParallaxReason = QStringLiteral("The asteroid must have a parallax >0.0\" ");

bool ParallaxIsPositive(const obsfile::EventHeader& event) {
    return common::LeadingNumber(event.Parallax) > 0.0;
}

} // namespace

std::optional<Refusal> CheckReduction(ReductionUse use, const obsfile::EventHeader& event,
                                      qsizetype lineCount) {
    if (use == ReductionUse::Plot) {
        // With an empty list the parallax is not looked at.
        if (lineCount == 0)
            return Refusal{NoPlot, QStringLiteral("No observations have been entered.")};
        if (!ParallaxIsPositive(event))
            return Refusal{NoPlot, ParallaxReason};
        return std::nullopt;
    }
    if (!ParallaxIsPositive(event))
        return Refusal{NoDistanceSort, ParallaxReason};
    if (!reduce::UsableDate(event))
        return Refusal{NoDistanceSort, QStringLiteral("The event date cannot be used.")};
    return std::nullopt;
}

std::optional<Refusal> CheckReduced(ReductionUse use, const reduce::Problems& problems) {
    if (!problems.parallaxTooSmall)
        return std::nullopt;
    return Refusal{use == ReductionUse::Plot ? NoPlot : NoDistanceSort,
                   QStringLiteral("The parallax is too small: the asteroid's motion cannot be computed.")};
}

} // namespace document
