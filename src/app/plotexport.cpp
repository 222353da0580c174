/*
 * Asks for a file, settles its path and format, and writes the plot or the results there. Both
 * exports run the same way: TargetOf turns the dialog's answer into a path and a format index, the
 * writer runs, and only after it succeeds is the note about an unknown extension shown, because
 * that note says the file was written. A cancelled question or a failed write returns nullopt;
 * otherwise the path returned may be longer than the one typed.
 */
#include "app/plotexport.h"

#include "common/wholefile.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace plotexport {

namespace {

// The words of the exports' questions and messages.
struct Words {
    // Gives the free functions here a tr() in the context "plotexport". PlotFilter is marked with
    // the same context, or its translation would not be found.
    Q_DECLARE_TR_FUNCTIONS(plotexport)
};

// In the order of PlotFilter.
constexpr plot::FileFormat plotFormats[] = {plot::FileFormat::Png, plot::FileFormat::Svg,
                                            plot::FileFormat::Pdf, plot::FileFormat::Bmp};
// TargetOf's index into this list also picks from plotFormats, so a new format needs the same
// place in both and in PlotFilter.
const QStringList plotSuffixes = {QStringLiteral("png"), QStringLiteral("svg"), QStringLiteral("pdf"),
                                  QStringLiteral("bmp")};
// ExportResults takes index 0 for JSON, and its filter string follows this order.
const QStringList resultSuffixes = {QStringLiteral("json"), QStringLiteral("txt")};

void tell(QWidget* parent, Dialogs& dialogs, const QString& text,
          Dialogs::Icon icon = Dialogs::Icon::Exclamation) {
    dialogs.message(parent, icon, text, Dialogs::Ok, Dialogs::Ok);
}

} // namespace

const char* const PlotFilter = QT_TRANSLATE_NOOP(
    "plotexport", "PNG image (*.png);;SVG drawing (*.svg);;PDF page (*.pdf);;Windows bitmap (*.bmp)");

ExportTarget TargetOf(const QString& typed, int filter, const QStringList& suffixes) {
    ExportTarget t;
    // A filter index outside the list, such as -1, is brought to the nearest end. The list must
    // not be empty, or the upper bound would be -1.
    t.format = qBound(0, filter, int(suffixes.size()) - 1);
    t.path = typed;
    // Only what follows the last dot counts. With the PNG filter, "run" becomes "run.png",
    // "run.SVG" stays as typed and selects SVG, and "run.v2" becomes "run.v2.png" with a note.
    const QString suffix = QFileInfo(typed).suffix();
    if (suffix.isEmpty()) {
        t.path += u'.' + suffixes.value(t.format);
        return t;
    }
    for (int i = 0; i < suffixes.size(); ++i)
        if (suffix.compare(suffixes[i], Qt::CaseInsensitive) == 0) {
            t.format = i;
            return t;
        }
    t.path += u'.' + suffixes.value(t.format);
    t.note = Words::tr("\".%1\" is not an extension this export writes: the file was written as %2.")
                 .arg(suffix, QFileInfo(t.path).fileName());
    return t;
}

std::optional<QString> ExportPlot(QWidget* parent, Dialogs& dialogs, const QString& folder,
                                  const PlotView& view) {
    const std::optional<Dialogs::FileChoice> choice = dialogs.chooseFileAndFilter(
        parent, Dialogs::FileRequest::ToSave(Words::tr("Specify file to export the plot"),
                                             Words::tr(PlotFilter), folder));
    if (!choice)
        return std::nullopt;
    const ExportTarget target = TargetOf(choice->path, choice->filter, plotSuffixes);
    plot::PlotFileRequest request;
    request.fileName = target.path;
    request.format = plotFormats[target.format];
    request.view = view.view;
    request.ellipse = view.ellipse;
    request.size = view.side;
    if (request.format != plot::FileFormat::Pdf) {
        const std::optional<int> side = dialogs.chooseNumber(
            parent, Words::tr("Export plot"), Words::tr("Width and height in pixels:"), view.side, 16, 20000);
        if (!side)
            return std::nullopt;
        request.size = *side;
    }
    // Both pointers are null in a fresh PlotView, so the caller must have set them.
    if (const auto error = plot::WritePlotFile(request, *view.reduction, *view.centre, view.rowCount)) {
        tell(parent, dialogs, *error);
        return std::nullopt;
    }
    if (!target.note.isEmpty())
        tell(parent, dialogs, target.note, Dialogs::Icon::Information);
    return target.path;
}

std::optional<QString> ExportResults(QWidget* parent, Dialogs& dialogs, const QString& folder,
                                     const results::ResultsInput& input) {
    const std::optional<Dialogs::FileChoice> choice = dialogs.chooseFileAndFilter(
        parent, Dialogs::FileRequest::ToSave(Words::tr("Specify file to export the results"),
                                             Words::tr("JSON file (*.json);;Text report (*.txt)"), folder));
    if (!choice)
        return std::nullopt;
    const ExportTarget target = TargetOf(choice->path, choice->filter, resultSuffixes);
    const bool json = target.format == 0;
    const QByteArray bytes = json ? results::ResultsJson(input) : results::ResultsReport(input).toUtf8();
    const common::SaveResult saved = common::SaveWholeFile(target.path, bytes);
    if (!saved.saved()) {
        tell(parent, dialogs,
             Words::tr("The results could not be written to %1: %2").arg(target.path, saved.error));
        return std::nullopt;
    }
    if (!target.note.isEmpty())
        tell(parent, dialogs, target.note, Dialogs::Icon::Information);
    return target.path;
}

} // namespace plotexport
