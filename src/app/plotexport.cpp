#include "app/plotexport.h"

#include "common/wholefile.h"

#include <QFileInfo>

namespace plotexport {

namespace {

struct FilterFormat {
    plot::FileFormat format;
    const char* suffix;
};
// In the order of PlotFilter.
constexpr FilterFormat plotFormats[] = {{plot::FileFormat::Png, "png"},
                                        {plot::FileFormat::Svg, "svg"},
                                        {plot::FileFormat::Pdf, "pdf"},
                                        {plot::FileFormat::Bmp, "bmp"}};

QString withSuffix(const QString& path, const char* suffix) {
    return QFileInfo(path).suffix().isEmpty() ? path + u'.' + QLatin1StringView(suffix) : path;
}

void tell(QWidget* parent, Dialogs& dialogs, const QString& text) {
    dialogs.message(parent, Dialogs::Icon::Exclamation, text, Dialogs::Ok, Dialogs::Ok);
}

} // namespace

const char* const PlotFilter =
    "PNG image (*.png);;SVG drawing (*.svg);;PDF page (*.pdf);;Windows bitmap (*.bmp)";

void ExportPlot(QWidget* parent, Dialogs& dialogs, const QString& folder, const PlotView& view) {
    const std::optional<Dialogs::FileChoice> choice = dialogs.chooseFileAndFilter(
        parent, Dialogs::FileRequest::ToSave("Specify file to export the plot",
                                             QString::fromLatin1(PlotFilter), folder));
    if (!choice)
        return;
    const FilterFormat& f = plotFormats[qBound(0, choice->filter, int(std::size(plotFormats)) - 1)];
    plot::PlotFileRequest request;
    request.fileName = withSuffix(choice->path, f.suffix);
    request.format = f.format;
    request.view = view.view;
    request.ellipse = view.ellipse;
    request.size = view.side;
    if (f.format != plot::FileFormat::Pdf) {
        const std::optional<int> side =
            dialogs.chooseNumber(parent, "Export plot", "Width and height in pixels:", view.side, 16, 20000);
        if (!side)
            return;
        request.size = *side;
    }
    if (const auto error = plot::WritePlotFile(request, *view.reduction, *view.centre, view.rowCount))
        tell(parent, dialogs, *error);
}

void ExportResults(QWidget* parent, Dialogs& dialogs, const QString& folder,
                   const results::ResultsInput& input) {
    const std::optional<Dialogs::FileChoice> choice = dialogs.chooseFileAndFilter(
        parent, Dialogs::FileRequest::ToSave("Specify file to export the results",
                                             "JSON file (*.json);;Text report (*.txt)", folder));
    if (!choice)
        return;
    const bool json = choice->filter == 0;
    const QString path = withSuffix(choice->path, json ? "json" : "txt");
    const QByteArray bytes = json ? results::ResultsJson(input) : results::ResultsReport(input).toUtf8();
    const common::SaveResult saved = common::SaveWholeFile(path, bytes);
    if (!saved.saved())
        tell(parent, dialogs, QString("The results could not be written to %1: %2").arg(path, saved.error));
}

} // namespace plotexport
