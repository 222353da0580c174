/*
 * Reads one observation file through the event document, reduces it and gathers the results in one
 * value, from which Warnings later builds its texts. The results are copied out of the document,
 * so it is opened and reduced first and moved into the value last.
 */
#include "cli/reducedevent.h"

#include "fit/chords.h"

#include "astro/astro.h"
#include "document/eventdata.h"
#include "document/recordcurve.h"
#include "obsfile/details.h"
#include "reduce/problemtexts.h"

namespace cli {

std::optional<ReducedEvent> LoadAndReduce(const astro::DataSet& dataSet, const QString& path,
                                          QString* error) {
    document::EventData data;
    data.setDataSet(dataSet);
    if (!data.open(path, error))
        return std::nullopt;
    data.reduce();
    ReducedEvent e;
    e.path = path;
    e.file = data.file();
    e.file.headerLine = data.headerLine(); // as read: Save encodes the header afresh
    e.event = data.eventTexts();
    e.reduction = data.reduction();
    e.centre = data.centre();
    e.distances = data.sortDistances();
    e.data = std::move(data);
    return e;
}
QStringList Warnings(const ReducedEvent& e) {
    // Reduction problems come first, then problems in the file's details, then missing light
    // curves; the list is empty when none of the three finds anything.
    QStringList w = reduce::ProblemTexts(e.reduction, reduce::Voice::Terminal,
                                         QString::fromStdString(e.data.dataSet().Root), fit::Implausible);
    for (const obsfile::FileDetailProblem& problem : obsfile::DetailProblems(e.file))
        w << obsfile::DetailProblemText(problem);
    w << document::MissingCurveTexts(document::MissingCurves(e.file.lines, e.path));
    return w;
}

} // namespace cli
