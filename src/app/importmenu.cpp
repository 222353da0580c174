// The recording window's File items for observers' reports and record tables.
#include "app/importcommands.h"
#include "app/recordwindow.h"

#include "app/filechooser.h"

#include <QAction>
#include <QMenu>

void RecordWindow::addImportItems() {
    fileMenu_->addSeparator();
    const auto add = [this](const char* name, const QString& caption, auto command) {
        QAction* a = fileMenu_->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, [this, a, command] {
            RunCommand(this, dialogs_, a->text(), [this, command] {
                // The event as typed so far is the one the reports are checked against and fill.
                commitTyping();
                command(this, dialogs_, document_, chooser_.initialFolder());
            });
        });
    };
    add("mnuImportReports", tr("Import reports\u2026"), importcommands::ImportReports);
    add("mnuImportReportFolder", tr("Import report folder\u2026"), importcommands::ImportReportFolder);
    add("mnuImportTable", tr("Import table\u2026"), importcommands::ImportTable);
    add("mnuExportTable", tr("Export table\u2026"),
        [this](QWidget* parent, Dialogs& dialogs, EventDocument& doc, const QString&) {
            using Export = FileChooser::Export;
            if (const auto written =
                    importcommands::ExportTable(parent, dialogs, doc, chooser_.exportFolder(Export::Table)))
                chooser_.rememberExport(Export::Table, *written);
        });
}
