// The plot window's Export astrometry (ADES)...: the fitted centre's astrometry as one ADES
// record, with the context asked for once and remembered.
#include "app/plotwindow.h"

#include "app/dialogs.h"
#include "app/filechooser.h"
#include "common/wholefile.h"
#include "document/eventdocument.h"
#include "obsfile/records.h"
#include "results/ades.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSettings>

namespace {

// The form is the plot window's, and so are its words.
struct Words {
    // Context is a free function without a tr() of its own; this gives Words a static one that
    // looks texts up under PlotWindow.
    Q_DECLARE_TR_FUNCTIONS(PlotWindow)
};

// The order is shared by the form's labels, the list of texts and the indices in ContextOf; a new
// entry has to go into all of them at the same place.
const char* const Keys[] = {"ades/submitter", "ades/institution", "ades/measurers",
                            "ades/design",    "ades/aperture",    "ades/detector"};

// QStringList::value gives an empty string past the end, so a short list yields empty fields
// instead of a failed access.
results::AdesContext ContextOf(const QStringList& t) {
    QStringList measurers;
    // SkipEmptyParts drops only parts with no characters at all, so blank ones are tested after
    // trimming: "a; ;b" gives the two measurers a and b.
    for (const QString& m : t.value(2).split(u';', Qt::SkipEmptyParts))
        if (!m.trimmed().isEmpty())
            measurers << m.trimmed();
    return {t.value(0).trimmed(), t.value(1).trimmed(), measurers,
            t.value(3).trimmed(), t.value(4).trimmed(), t.value(5).trimmed()};
}

// The remembered context; asked for (with what is remembered) while it is incomplete. Nothing
// when the user cancels.
std::optional<results::AdesContext> Context(QWidget* parent, Dialogs& dialogs, QSettings* settings) {
    QStringList texts;
    for (const char* key : Keys)
        texts << (settings ? settings->value(QLatin1String(key)).toString() : QString());
    QString problems = results::ContextProblems(ContextOf(texts)).join(u' ');
    // With settings and a complete remembered context the form is skipped. Without settings the
    // condition always holds, so the form appears at least once and the break below is the way
    // out.
    while (!problems.isEmpty() || !settings) {
        const QStringList labels{Words::tr("Submitter"),
                                 Words::tr("Institution (optional)"),
                                 Words::tr("Measurers (separated by ;)"),
                                 Words::tr("Telescope design"),
                                 Words::tr("Aperture (m)"),
                                 Words::tr("Detector")};
        const std::optional<QStringList> answer = dialogs.fillForm(
            parent, Words::tr("ADES context"),
            Words::tr("Who submits the astrometry, who measured it, and with what telescope (asked once)."),
            labels, texts);
        if (!answer)
            return std::nullopt;
        // Keeps what was typed, so that after a complaint the form opens with the user's own texts
        // and not the remembered ones.
        texts = *answer;
        problems = results::ContextProblems(ContextOf(texts)).join(u' ');
        if (problems.isEmpty())
            break;
        dialogs.message(parent, Dialogs::Icon::Exclamation, problems, Dialogs::Ok, Dialogs::Ok);
    }
    // Reached only with a context that has no problems; cancelling returns earlier and leaves the
    // settings as they were. Keys[i] relies on the form giving back one text for each label.
    if (settings)
        for (int i = 0; i < texts.size(); ++i)
            settings->setValue(QLatin1String(Keys[i]), texts[i].trimmed());
    return ContextOf(texts);
}

} // namespace

// Checks run from the fit to the finished bytes, each ending the export on failure, so the file is
// touched last. Failures are told to the user, while cancelling a dialog ends it silently.
void PlotWindow::exportAstrometry() {
    auto tell = [this](const QString& text) {
        dialogs_.message(this, Dialogs::Icon::Exclamation, text, Dialogs::Ok, Dialogs::Ok);
    };
    const std::optional<fit::Report> fitted = shownFit();
    if (!fitted) {
        tell(tr("The astrometry comes from the fitted profile: fit an ellipse first (Fit > Fit ellipse)."));
        return;
    }
    const results::AstrometryReport report =
        results::AstrometryOf(document_.data().dataSet(), document_.data().headerLine(),
                              document_.eventTexts(), document_.lines(), reduction(), fitted->result);
    QString error;
    // Called here only for its verdict and error text: a report that cannot be exported is refused
    // before the user is asked for a context and a file name.
    if (!results::AdesFields(report, document_.eventTexts().Asteroid, &error)) {
        tell(error);
        return;
    }
    const std::optional<results::AdesContext> context = Context(this, dialogs_, settings_);
    if (!context)
        return;
    const std::optional<Dialogs::FileChoice> choice = dialogs_.chooseFileAndFilter(
        this,
        Dialogs::FileRequest::ToSave(tr("Specify file to export the astrometry"),
                                     tr("ADES XML (*.xml);;ADES PSV (*.psv)"), chooser_.initialFolder()));
    if (!choice)
        return;
    // The typed extension chooses the form; a name without .xml or .psv gets the filter's.
    const QString suffix = QFileInfo(choice->path).suffix().toLower();
    // "a.XML" counts as typed because the suffix is lowered first, and "a.psv" gives PSV even
    // under the XML filter. "a.b" with the first filter becomes "a.b.xml".
    const bool typed = suffix == u"xml" || suffix == u"psv";
    const bool xml = typed ? suffix == u"xml" : choice->filter == 0;
    const QString path =
        typed ? choice->path : choice->path + (xml ? QStringLiteral(".xml") : QStringLiteral(".psv"));
    // One name for each record line, in the document's order, with repeated names kept.
    QStringList observers;
    for (const QString& line : document_.lines())
        observers << obsfile::DecodeObservation(line).Name;
    const QString asteroid = document_.eventTexts().Asteroid;
    // The whole file is built in memory first, so a failure here is reported before anything is
    // written to disk.
    const std::optional<QByteArray> bytes =
        xml ? results::AdesXml(report, asteroid, *context, observers, &error)
            : results::AdesPsv(report, asteroid, *context, observers, &error);
    if (!bytes) {
        tell(error);
        return;
    }
    const common::SaveResult saved = common::SaveWholeFile(path, *bytes);
    if (!saved.saved())
        tell(tr("The astrometry could not be written to %1: %2").arg(path, saved.error));
}
