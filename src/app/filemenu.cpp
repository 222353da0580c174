// The recording window's File menu: what it shows of the file commands (the title, the focus,
// Open Recent) and its items for observers' reports and record tables.
#include "app/importcommands.h"
#include "app/recordwindow.h"

#include "app/filechooser.h"
#include "app/filecontroller.h"
#include "app/listeditcontroller.h"

#include "document/eventdocument.h"

#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QListView>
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
                command(this, dialogs_, document_, files_->chooser().initialFolder());
            });
        });
    };
    add("mnuImportReports", tr("Import reports\u2026"), importcommands::ImportReports);
    add("mnuImportReportFolder", tr("Import report folder\u2026"), importcommands::ImportReportFolder);
    add("mnuImportTable", tr("Import table\u2026"), importcommands::ImportTable);
    add("mnuExportTable", tr("Export table\u2026"),
        [this](QWidget* parent, Dialogs& dialogs, EventDocument& doc, const QString&) {
            using Export = FileChooser::Export;
            FileChooser& chooser = files_->chooser();
            if (const auto written =
                    importcommands::ExportTable(parent, dialogs, doc, chooser.exportFolder(Export::Table)))
                chooser.rememberExport(Export::Table, *written);
        });
}

// What the window shows of the file commands: the title, where the focus goes, the recent files.
void RecordWindow::connectFiles() {
    connect(files_, &FileController::commandStarted, this, &RecordWindow::commitTyping);
    connect(files_, &FileController::titleChanged, this, &RecordWindow::showTitle);
    connect(files_, &FileController::newEventStarted, this,
            [this] { box(obsfile::EventField::Year)->setFocus(); });
    connect(files_, &FileController::opened, this, [this] {
        if (document_.lineCount() > 0)
            listEditing_->selectRow(0);
        list_->setFocus();
    });
    connect(files_, &FileController::headerEntryToEdit, this, [this](obsfile::EventField field) {
        box(field)->setFocus();
        box(field)->selectAll();
    });
    connect(files_, &FileController::recentFilesChanged, this, &RecordWindow::fillRecentMenu);
    connect(files_, &FileController::exited, this, [this] {
        hide();
        emit exited();
    });
}

// The menu lists the files newest first, numbered for the keyboard.
void RecordWindow::fillRecentMenu() {
    recentMenu_->clear();
    const QStringList files = files_->recentFiles();
    for (int i = 0; i < files.size(); ++i) {
        const QString path = files[i];
        QAction* a =
            recentMenu_->addAction(QStringLiteral("&%1  %2").arg(i + 1).arg(QDir::toNativeSeparators(path)));
        connect(a, &QAction::triggered, this, [this, path] {
            RunCommand(this, dialogs_, tr("Open Recent"), [this, path] { files_->openRecent(path); });
        });
    }
    recentMenu_->setEnabled(!files.isEmpty());
}
