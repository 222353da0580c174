#include "cli/sortcommand.h"

#include "listsort/sortkeys.h"
#include "obsfile/details.h"

#include <QFile>

#include <cstdio>

namespace cli {

std::optional<QString> SortEvent(ReducedEvent& e, const QString& key) {
    if (key == u"distance") {
        const reduce::Problems& p = e.reduction.problems;
        if (p.unusableParallax)
            return QString("A sort by distance is not possible: The asteroid must have a parallax >0.0\"");
        if (p.unusableDate)
            return QString("A sort by distance is not possible: the event date cannot be used");
        std::vector<float> distances = e.distances;
        listsort::SortByDistance(e.file.lines, distances);
    } else if (key == u"number") {
        listsort::SortByNumber(e.file.lines);
    } else {
        listsort::SortByName(e.file.lines);
    }
    // Save writes the header from the event boxes, which Open filled from the header line; what
    // follows its 76 columns (details or other text) stays.
    e.file.headerLine =
        obsfile::WithTail(obsfile::EncodeHeader(e.event), e.file.headerLine, obsfile::HeaderDetailColumn);
    return std::nullopt;
}

std::optional<QString> WriteSorted(const ReducedEvent& e, const QString& output) {
    QString error;
    if (!output.isEmpty()) {
        if (!obsfile::WriteObservationFile(output, e.file, &error))
            return QString("cannot write %1: %2").arg(output, error);
        return std::nullopt;
    }
    QFile out;
    const QByteArray bytes = obsfile::SerializeObservationFile(e.file);
    if (!out.open(stdout, QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.flush())
        return QString("cannot write to standard output");
    return std::nullopt;
}

} // namespace cli
