#include "cli/reducedevent.h"

#include "fit/chords.h"

#include "astro/astro.h"
#include "document/eventdata.h"
#include "obsfile/details.h"

namespace cli {

std::optional<ReducedEvent> LoadAndReduce(const QString& path, QString* error) {
    document::EventData data;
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
    const reduce::Problems& p = e.reduction.problems;
    const QString root = QString::fromStdString(astro::DataRoot);
    QStringList w;
    if (p.unusableDate)
        w << QString("the event date cannot be used (year or month beyond the 16-bit range, or day out of "
                     "range): nothing was reduced");
    if (p.unusableStarPlace)
        w << QString(
            "the star's position or the event date gives no finite apparent place: nothing was reduced");
    if (p.parallaxTooSmall)
        w << QString("The parallax is too small: the asteroid's motion cannot be computed.");
    else if (p.unusableParallax)
        w << QString("the asteroid's parallax must be greater than 0: the motions were taken as 0");
    if (p.unusableEndPoints)
        w << QString("some times, heights or motions are far beyond any real value: those ends were left "
                     "without a value");
    if (p.missingNutationFile)
        w << QString("data file %1/moon/nutation.dat %2: no nutation applied")
                 .arg(root, astro::DataFileStateText(p.nutationFile));
    if (p.missingEarthFile)
        w << QString("data file %1/planets/earth.dat %2: no aberration applied")
                 .arg(root, astro::DataFileStateText(p.earthFile));
    for (qsizetype k = 0; k < qsizetype(e.reduction.ChordX.size()); ++k)
        if (const std::optional<QString> reason = fit::Implausible(e.reduction, k))
            w << QString("record %1: %2; it is left out of the fit")
                     .arg(e.reduction.ChordLabel[k].trimmed(), *reason);
    if (p.tracksLeftOut)
        w << QString("the observing intervals are too long all together: the tracks of some records were "
                     "left out");
    for (const obsfile::FileDetailProblem& problem : obsfile::DetailProblems(e.file))
        w << obsfile::DetailProblemText(problem);
    return w;
}

} // namespace cli
