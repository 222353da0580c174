// The plot writers of tessarc-reduce-plot, the one program of the two that loads Qt Gui.
#include "cli/plotoptions.h"

#include "obsfile/details.h"
#include "plot/plotfile.h"

#include <QCoreApplication>
#include <QGuiApplication>

namespace cli {

std::optional<int> HandOverPlots(const PlotSettings&, const QStringList&) {
    return std::nullopt;
}

std::unique_ptr<QCoreApplication> MakeApplication(int& argc, char** argv, const PlotSettings& plots) {
    if (plots.outputs.empty())
        return std::make_unique<QCoreApplication>(argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return std::make_unique<QGuiApplication>(argc, argv);
}

namespace {

// The ellipse of the header's ellipse= (or the boxes' start values), as Open puts it into the
// plot window's boxes.
plot::EllipseTexts HeaderEllipse(const ReducedEvent& event) {
    const obsfile::EllipseBoxTexts b =
        obsfile::EllipseBoxesOf(obsfile::ParseHeaderDetails(event.file.headerLine));
    return {b[0], b[1], b[2], b[3], b[4]};
}

} // namespace

std::optional<QString> WritePlots(const PlotSettings& plots, const ReducedEvent& event) {
    const int rows = int(event.file.lines.size());
    const plot::EllipseTexts ellipse = plots.ellipseGiven ? plots.ellipse : HeaderEllipse(event);
    plot::ViewState view = plots.view;
    if (plots.fit)
        view.Fit = plot::FitMarksOf(*plots.fit, plots.envelope);
    if (plots.fitView) {
        const plot::Frame frame(QRectF(0, 0, plots.size, plots.size), event.centre.HalfExtent, view.PlotScale,
                                plot::ReadEllipse(ellipse));
        // The records marked fit=no are not among the used chords.
        std::vector<bool> excluded;
        for (const obsfile::RecordDetails& d : event.reduction.Details)
            excluded.push_back(!d.useInFit);
        if (const auto fitted =
                plot::FitView(frame, view.Transform, event.reduction, event.centre, rows, excluded))
            view.Transform = *fitted;
    }
    for (const PlotSettings::Output& o : plots.outputs) {
        const plot::PlotFileRequest request{o.fileName, o.format, plots.size, view, ellipse};
        if (auto error = plot::WritePlotFile(request, event.reduction, event.centre, rows))
            return error;
    }
    return std::nullopt;
}

} // namespace cli
