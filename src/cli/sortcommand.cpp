#include "cli/sortcommand.h"

#include "cli/safeoutput.h"

#include "document/precondition.h"
#include "obsfile/curvepaths.h"

namespace cli {

namespace {

// The window's refusal on one line.
QString OneLine(const document::Refusal& refusal) {
    return refusal.command + QStringLiteral(": ") + refusal.reason.trimmed();
}

} // namespace

std::optional<QString> SortEvent(ReducedEvent& e, const QString& key) {
    std::vector<int> order;
    if (key == u"distance") {
        if (const auto refusal = document::CheckReduction(document::ReductionUse::DistanceSort, e.event,
                                                          e.data.lines().size()))
            return OneLine(*refusal);
        if (const auto refusal =
                document::CheckReduced(document::ReductionUse::DistanceSort, e.reduction.Problems))
            return OneLine(*refusal);
        if (e.reduction.Problems.unusableParallax)
            return QString("A sort by distance is not possible: The asteroid must have a parallax >0.0\"");
        order = document::DistanceOrder(e.distances);
    } else if (key == u"number") {
        order = e.data.numberOrder();
    } else {
        order = e.data.nameOrder();
    }
    e.data.permuteLines(order);
    // Save writes the header from the event boxes, which Open filled from the header line; what
    // follows its 76 columns (details or other text) stays.
    e.file = e.data.file();
    return std::nullopt;
}
std::optional<QString> WriteSorted(const ReducedEvent& e, const QString& output) {
    QString error;
    if (!output.isEmpty()) {
        // Into another folder, as Save As: relative light-curve paths still name their files.
        obsfile::ObservationFile file = e.file;
        file.lines = obsfile::RebasedCurveLines(file.lines, e.path, output);
        if (!obsfile::WriteObservationFile(output, file, &error))
            return QString("cannot write %1: %2").arg(common::FilePath(output).shown(), error);
        return std::nullopt;
    }
    return WriteStandardOutput(obsfile::SerializeObservationFile(e.file));
}

} // namespace cli
