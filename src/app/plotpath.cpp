// The plot window's path commands: File > Export path... writes the shadow's path from the fitted
// profile as GeoJSON or KML, and View > Path map... shows it on a map beside the plot.
#include "app/plotexport.h"
#include "app/plotwindow.h"

#include "app/dialogs.h"
#include "app/filechooser.h"
#include "app/pathwindow.h"
#include "app/plotview.h"
#include "common/wholefile.h"
#include "document/eventdocument.h"
#include "results/astrometryreport.h"
#include "results/geojson.h"

namespace {

// The path of the fit that stands, or why there is none.
std::vector<astrometry::PathLine> PathOf(const std::optional<fit::Report>& fitted,
                                         const EventDocument& document, const reduce::Reduction& reduction,
                                         QString& why) {
    // Callers tell success by `why` staying empty, so each way of having no path must set it. This
    // check also keeps `fitted->result` below from being read without a fit.
    if (!fitted) {
        why =
            QObject::tr("The path comes from the fitted profile: fit an ellipse first (Fit > Fit ellipse).");
        return {};
    }
    const results::AstrometryReport report =
        results::AstrometryOf(document.data().dataSet(), document.data().headerLine(), document.eventTexts(),
                              document.lines(), reduction, fitted->result);
    if (!report.position) {
        why = QObject::tr("There is no path: %1.").arg(report.reason);
        return {};
    }
    std::vector<astrometry::PathLine> lines = results::PathOf(report, reduction, fitted->result);
    // all_of is also true for an empty list, so no lines at all and lines without points give the
    // same message. One line with a single point is enough to count as a path. The pointless lines
    // are still returned, which is why callers test `why` and not the list.
    if (std::all_of(lines.begin(), lines.end(),
                    [](const astrometry::PathLine& l) { return l.points.empty(); }))
        why =
            QObject::tr("There is no path: the shadow is not on the Earth with the star above the horizon.");
    return lines;
}

} // namespace

// Works out the path before asking for a file, so the user is never asked to name one when there
// is nothing to write. A cancelled choice ends the command without a message.
void PlotWindow::exportPath() {
    QString why;
    const std::vector<astrometry::PathLine> lines = PathOf(shownFit(), document_, reduction(), why);
    if (!why.isEmpty()) {
        dialogs_.message(this, Dialogs::Icon::Exclamation, why, Dialogs::Ok, Dialogs::Ok);
        return;
    }
    const std::optional<Dialogs::FileChoice> choice = dialogs_.chooseFileAndFilter(
        this, Dialogs::FileRequest::ToSave(tr("Specify file to export the path"),
                                           tr("GeoJSON (*.geojson);;KML (*.kml)"),
                                           chooser_.exportFolder(FileChooser::Export::Path)));
    if (!choice)
        return;
    // `format` is compared with 0 below to pick GeoJSON, and any other value gives KML, so the
    // order of this list and that test must change together.
    const plotexport::ExportTarget target = plotexport::TargetOf(
        choice->path, choice->filter, {QStringLiteral("geojson"), QStringLiteral("kml")});
    const QByteArray bytes =
        target.format == 0 ? results::PathGeoJson(lines, reduction().EventJD, document_.lines())
                           : results::PathKml(lines, reduction().EventTitle.trimmed(), document_.lines());
    const common::SaveResult saved = common::SaveWholeFile(target.path, bytes);
    if (!saved.saved()) {
        dialogs_.message(this, Dialogs::Icon::Exclamation,
                         tr("The path could not be written to %1: %2").arg(target.path, saved.error),
                         Dialogs::Ok, Dialogs::Ok);
        return;
    }
    // Reached only once the file is written: a failed save leaves the remembered export as it was.
    chooser_.rememberExport(FileChooser::Export::Path, target.path);
    if (!target.note.isEmpty())
        dialogs_.message(this, Dialogs::Icon::Information, target.note, Dialogs::Ok, Dialogs::Ok);
}

// The window is made on the first call and reused afterwards, with the plot window as its parent.
void PlotWindow::showPathMap() {
    if (!pathWindow_) {
        pathWindow_ = new PathWindow(this);
        pathWindow_->setToolTips([this](int row) { return plotView_->recordToolTip(row); });
    }
    pathWindow_->show();
    pathWindow_->raise();
    pathWindow_->activateWindow();
    // Must follow show(), because refreshPathMap returns at once while the window is not visible.
    refreshPathMap();
}

void PlotWindow::refreshPathMap() {
    if (!pathWindow_ || !pathWindow_->isVisible())
        return;
    QString why;
    std::vector<astrometry::PathLine> lines = PathOf(shownFit(), document_, reduction(), why);
    // With no path the window is still updated and gets the reason in `why`, where exportPath
    // would open a message box.
    pathWindow_->setContent(pathmap::ContentOf(document_.lines(), std::move(lines)),
                            reduction().EventTitle.trimmed(), why);
}
