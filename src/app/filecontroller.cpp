#include "app/filecontroller.h"

#include "app/commandline.h"
#include "app/detailview.h"
#include "app/filechooser.h"
#include "app/recentfiles.h"

#include "document/eventdocument.h"

#include "common/wholefile.h"

#include <QDir>
#include <QFileInfo>
#include <QWidget>

namespace {

const QString CrLf = QStringLiteral("\r\n");

QString Shown(const QString& path) {
    return QDir::toNativeSeparators(path);
}

} // namespace

FileController::FileController(EventDocument& document, Dialogs& dialogs, FileChooser& chooser,
                               QWidget* window)
    : QObject(window), document_(document), dialogs_(dialogs), chooser_(chooser), window_(window) {}

Dialogs::Button FileController::ask(Dialogs::Icon icon, const QString& text, int buttons,
                                    Dialogs::Button defaultButton) {
    return dialogs_.message(window_, icon, text, buttons, defaultButton);
}

void FileController::refuse(const QString& text) {
    ask(Dialogs::Icon::Stop, text, Dialogs::Ok, Dialogs::Ok);
}

void FileController::windowActivated() {
    chooser_.setInitialFolder(QDir(dataRoot_).filePath(QStringLiteral("asteroid")));
}

// Typed work is never thrown away unasked: Yes saves first and goes on only when that worked.
bool FileController::askToSaveChanges() {
    if (!document_.isModified())
        return true;
    switch (ask(Dialogs::Icon::Question, tr("Do you want to save the data"),
                Dialogs::Yes | Dialogs::No | Dialogs::Cancel, Dialogs::Yes)) {
    case Dialogs::Yes:
        return saveFile();
    case Dialogs::No:
        return true;
    default:
        return false;
    }
}

void FileController::newFile() {
    emit commandStarted();
    if (!askToSaveChanges())
        return;
    document_.newEvent();
    emit titleChanged(QString());
    emit newEventStarted();
}

void FileController::openFile() {
    emit commandStarted();
    if (!askToSaveChanges())
        return;
    if (!chooser_.show(window_, FileChooser::Use::OpenObservations))
        return;
    openPath(chooser_.fileName());
}

void FileController::setRecentFiles(RecentFiles* recent) {
    recent_ = recent;
    if (recent_ && !recent_->lastFolder().isEmpty())
        chooser_.setLastFolder(recent_->lastFolder());
    emit recentFilesChanged();
}

QStringList FileController::recentFiles() const {
    return recent_ ? recent_->files() : QStringList();
}

void FileController::remember(const QString& path) {
    if (!recent_)
        return;
    recent_->add(path);
    recent_->setLastFolder(chooser_.lastFolder());
    emit recentFilesChanged();
}

void FileController::openRecent(const QString& path) {
    emit commandStarted();
    if (!QFileInfo::exists(path)) {
        if (recent_)
            recent_->remove(path);
        emit recentFilesChanged();
        refuse(tr("The file") + CrLf + Shown(path) + CrLf +
               tr("no longer exists. It has been taken off the list of recent files."));
        return;
    }
    if (!askToSaveChanges())
        return;
    chooser_.setChosen(path);
    openPath(path);
}

void FileController::openCommandLine(const QByteArrayList& args) {
    const FileArgument argument = FileArgumentOf(args);
    if (!argument.refusal.isEmpty()) {
        refuse(argument.refusal);
        return;
    }
    if (argument.path.isEmpty())
        return;
    chooser_.setChosen(argument.path);
    openPath(argument.path);
}

// A save of a hard-linked file that did not end left the file's old content in its backup:
// restored on Yes (and the backup removed), or the file opened as it is, the backup kept.
void FileController::offerBackup(const QString& path) {
    if (!common::HasLeftoverBackup(path))
        return;
    const QString backup = common::BackupOf(path).shown();
    if (ask(Dialogs::Icon::Question,
            tr("A save of the file %1 did not end: its content before that save is in %2.")
                    .arg(Shown(path), QDir::toNativeSeparators(backup)) +
                CrLf + CrLf +
                tr("Restore the file from it? (No opens the file as it is now and keeps the backup.)"),
            Dialogs::Yes | Dialogs::No, Dialogs::Yes) != Dialogs::Yes)
        return;
    if (const std::optional<QString> error = common::RestoreBackup(path))
        refuse(tr("Cannot restore the file") + CrLf + Shown(path) + CrLf + CrLf + *error);
}

// The document changes only once the whole file has been read.
void FileController::openPath(const QString& path) {
    offerBackup(path);
    QString error;
    if (!document_.open(path, &error)) {
        refuse(tr("Cannot open the file") + CrLf + Shown(path) + CrLf + CrLf + error);
        return;
    }
    emit titleChanged(QFileInfo(path).fileName());
    emit opened();
    remember(path);

    if (const QString problems = DetailProblemsMessage(document_.data().detailProblems());
        !problems.isEmpty())
        ask(Dialogs::Icon::Exclamation, problems, Dialogs::Ok, Dialogs::Ok);
    if (const QString missing = MissingCurvesMessage(document::MissingCurves(document_.lines(), path));
        !missing.isEmpty())
        ask(Dialogs::Icon::Exclamation, missing, Dialogs::Ok, Dialogs::Ok);
}

// With no file named yet there is nowhere to write: Save then asks for a name.
bool FileController::saveFile() {
    emit commandStarted();
    if (document_.filePath().isEmpty())
        return saveFileAs();
    return writeFile(document_.filePath());
}

// The new name is kept only when the file has been written under it.
bool FileController::saveFileAs() {
    emit commandStarted();
    if (!chooser_.show(window_, FileChooser::Use::SaveObservations))
        return false;
    const QString path = chooser_.fileName();
    const QString title = chooser_.fileTitle();
    if (!writeFile(path))
        return false;
    emit titleChanged(title);
    remember(path);
    return true;
}

// A Windows-1252 file that now holds characters the code page cannot is saved as UTF-8, which
// a program counting columns in bytes misreads: the user decides first.
bool FileController::confirmEncoding(const QString& path) {
    const QString outside = document_.data().charactersOutsideCodePage();
    if (outside.isEmpty())
        return true;
    QStringList characters;
    for (qsizetype i = 0; i < outside.size(); ++i) {
        const qsizetype n = outside[i].isHighSurrogate() && i + 1 < outside.size() ? 2 : 1;
        characters << outside.mid(i, n);
        i += n - 1;
    }
    return ask(Dialogs::Icon::Question,
               tr("The file %1 is in the Windows-1252 code page, which cannot hold these "
                  "characters: %2")
                       .arg(Shown(path), characters.join(QStringLiteral(", "))) +
                   CrLf + CrLf + tr("Save it as UTF-8? (No goes back without saving.)"),
               Dialogs::Yes | Dialogs::No, Dialogs::Yes) == Dialogs::Yes;
}

// Writes the header and every list line. The save is atomic (but for a file of several hard
// links, which it says): when anything fails on the way the old file stays whole and the
// document keeps its data and its unsaved state. A file another program saved since it was
// opened is not overwritten unasked.
bool FileController::writeFile(const QString& path) {
    const std::vector<obsfile::FieldCut> cuts = obsfile::HeaderCuts(document_.eventTexts());
    if (!ConfirmCuts(window_, dialogs_, cuts)) {
        emit headerEntryToEdit(obsfile::EventField(cuts.front().field));
        return false;
    }
    if (!confirmEncoding(path))
        return false;
    bool overwrite = false;
    common::SaveResult result = document_.saveChecked(path);
    if (result.status == common::SaveStatus::ChangedOnDisk) {
        switch (ask(Dialogs::Icon::Question,
                    tr("The file %1 has been changed by another program since it was opened. "
                       "Overwrite it?")
                        .arg(Shown(path)),
                    Dialogs::Yes | Dialogs::No | Dialogs::SaveAs, Dialogs::No)) {
        case Dialogs::Yes:
            overwrite = true;
            result = document_.saveChecked(path, true);
            break;
        case Dialogs::SaveAs:
            return saveFileAs();
        default:
            return false;
        }
    }
    if (result.status == common::SaveStatus::BackupLeft) {
        // The backup may be the only copy of what the file held: it goes only when the user says so.
        if (ask(Dialogs::Icon::Question,
                tr("The file %1 is not saved: %2").arg(Shown(path), result.error) + CrLf + CrLf +
                    tr("Discard the backup and save? (No keeps the backup and does not save; "
                       "opening the file again offers to restore it.)"),
                Dialogs::Yes | Dialogs::No, Dialogs::No) != Dialogs::Yes)
            return false;
        if (const std::optional<QString> error = common::DiscardBackup(path))
            result.error = *error;
        else
            result = document_.saveChecked(path, overwrite);
    }
    if (!result.saved()) {
        refuse(tr("Cannot save the file") + CrLf + Shown(path) + CrLf + CrLf + result.error + CrLf + CrLf +
               tr("The data have not been saved."));
        return false;
    }
    if (const QString notes = result.notes(); !notes.isEmpty())
        ask(Dialogs::Icon::Exclamation,
            tr("The file %1 has been saved.").arg(Shown(path)) + CrLf + CrLf + notes, Dialogs::Ok,
            Dialogs::Ok);
    return true;
}

// It goes on only when the user does not cancel and Yes ends in a written file.
bool FileController::exitProgram() {
    emit commandStarted();
    if (!askToSaveChanges())
        return false;
    exited_ = true;
    emit exited();
    return true;
}
