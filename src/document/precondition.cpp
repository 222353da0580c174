#include "document/precondition.h"

#include "common/number.h"
#include "reduce/reduce.h"

#include <QCoreApplication>

namespace document {

namespace {

// Read when a refusal is made, not when the program starts: the translator is installed by then.
QString NoPlot() {
    return QCoreApplication::translate("document", "A plot is not possible");
}
QString NoDistanceSort() {
    return QCoreApplication::translate("document", "A sort by distance is not possible");
}
// The arcsecond sign and a blank end the line.
QString ParallaxReason() {
    return QCoreApplication::translate("document", "The asteroid must have a parallax >0.0\" ");
}

bool ParallaxIsPositive(const obsfile::EventHeader& event) {
    return common::LeadingNumber(event.Parallax) > 0.0;
}

} // namespace

std::optional<Refusal> CheckReduction(ReductionUse use, const obsfile::EventHeader& event,
                                      qsizetype lineCount) {
    if (use == ReductionUse::Plot) {
        // With an empty list the parallax is not looked at.
        if (lineCount == 0)
            return Refusal{NoPlot(),
                           QCoreApplication::translate("document", "No observations have been entered.")};
        if (!ParallaxIsPositive(event))
            return Refusal{NoPlot(), ParallaxReason()};
        return std::nullopt;
    }
    if (!ParallaxIsPositive(event))
        return Refusal{NoDistanceSort(), ParallaxReason()};
    if (!reduce::UsableDate(event))
        return Refusal{NoDistanceSort(),
                       QCoreApplication::translate("document", "The event date cannot be used.")};
    return std::nullopt;
}

std::optional<Refusal> CheckReduced(ReductionUse use, const reduce::Problems& problems) {
    if (!problems.parallaxTooSmall)
        return std::nullopt;
    return Refusal{use == ReductionUse::Plot ? NoPlot() : NoDistanceSort(),
                   QCoreApplication::translate(
                       "document", "The parallax is too small: the asteroid's motion cannot be computed.")};
}

} // namespace document
