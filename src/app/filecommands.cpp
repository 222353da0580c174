// Open, Save, Save As and Exit of the recording window.
#include "app/filechooser.h"
#include "app/recordwindow.h"

#include "app/detailview.h"

#include "document/eventdocument.h"

#include <QDir>
#include <QListView>

namespace {

const QString CrLf = QStringLiteral("\r\n");
const QString CaptionPrefix = QStringLiteral("Record Observations - ");

QString Shown(const QString& path) {
    return QDir::toNativeSeparators(path);
}

} // namespace

// Typed work is never thrown away unasked: Yes saves first and goes on only when that worked.
bool RecordWindow::askToSaveChanges() {
    if (!document_.isModified())
        return true;
    switch (ask(Dialogs::Icon::Question, QStringLiteral("Do you want to save the data"),
                Dialogs::Yes | Dialogs::No | Dialogs::Cancel, Dialogs::Yes)) {
    case Dialogs::Yes:
        return saveFile();
    case Dialogs::No:
        return true;
    default:
        return false;
    }
}

void RecordWindow::openFile() {
    commitTyping();
    if (!askToSaveChanges())
        return;
    if (!chooser_.show(this, FileChooser::Use::OpenObservations))
        return;
    const QString path = chooser_.fileName();
    const QString title = chooser_.fileTitle();

    // The document changes only once the whole file has been read.
    QString error;
    bool opened = false;
    editingList_ = true; // the list is replaced as a whole: no selection handler on the way
    opened = document_.open(path, &error);
    editingList_ = false;
    if (!opened) {
        refuse(QStringLiteral("Cannot open the file") + CrLf + Shown(path) + CrLf + CrLf + error);
        return;
    }
    loaded_ = QPersistentModelIndex();
    if (document_.lineCount() > 0)
        selectRow(0);
    lstObs->setFocus();
    setWindowTitle(CaptionPrefix + title);

    if (const QString problems = DetailProblemsMessage(document_.data().detailProblems());
        !problems.isEmpty())
        ask(Dialogs::Icon::Exclamation, problems, Dialogs::Ok, Dialogs::Ok);
}

// With no file named yet there is nowhere to write: Save then asks for a name.
bool RecordWindow::saveFile() {
    commitTyping();
    if (document_.filePath().isEmpty())
        return saveFileAs();
    return writeFile(document_.filePath());
}

// The new name is kept only when the file has been written under it.
bool RecordWindow::saveFileAs() {
    commitTyping();
    if (!chooser_.show(this, FileChooser::Use::SaveObservations))
        return false;
    const QString path = chooser_.fileName();
    const QString title = chooser_.fileTitle();
    if (!writeFile(path))
        return false;
    setWindowTitle(CaptionPrefix + title);
    return true;
}

// Writes the header and every list line. The save is atomic: when anything fails on the way the
// old file stays whole and the document keeps its data and its unsaved state.
bool RecordWindow::writeFile(const QString& path) {
    if (!confirmCuts(obsfile::HeaderCuts(document_.eventTexts()), true))
        return false;
    QString error;
    if (!document_.saveAs(path, &error)) {
        refuse(QStringLiteral("Cannot save the file") + CrLf + Shown(path) + CrLf + CrLf + error + CrLf +
               CrLf + QStringLiteral("The data have not been saved."));
        return false;
    }
    return true;
}

// Returns whether the window has gone. It stays when the user cancels, and when Yes did not
// end in a written file.
bool RecordWindow::exitProgram() {
    commitTyping();
    if (document_.isModified()) {
        switch (ask(Dialogs::Icon::Question, QStringLiteral("Do you want to save the data"),
                    Dialogs::Yes | Dialogs::No | Dialogs::Cancel, Dialogs::Yes)) {
        case Dialogs::Yes:
            if (!saveFileAs())
                return false;
            break;
        case Dialogs::No:
            break;
        default:
            return false;
        }
    }
    exiting_ = true;
    hide();
    emit exited();
    return true;
}
