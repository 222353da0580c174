// Open, Save, Save As and Exit of the recording window.
#include "app/filechooser.h"
#include "app/recordwindow.h"

#include <QDir>
#include <QFileInfo>
#include <QListWidget>

namespace {

const QString CrLf = QStringLiteral("\r\n");
const QString CaptionPrefix = QStringLiteral("Record Observations - ");

QString Shown(const QString& path) {
    return QDir::toNativeSeparators(path);
}

} // namespace

// Typed work is never thrown away unasked: Yes saves first and goes on only when that worked.
bool frmRecordObservation::askToSaveBeforeOpen() {
    if (!dataChanged_)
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

void frmRecordObservation::openFile() {
    if (!askToSaveBeforeOpen())
        return;
    if (!chooser_.show(this, FileChooser::Use::OpenObservations))
        return;
    const QString path = chooser_.fileName();
    const QString title = chooser_.fileTitle();

    // The window changes only once the whole file has been read.
    QString error;
    const std::optional<obsfile::ObservationFile> file = obsfile::ReadObservationFile(path, &error);
    if (!file) {
        refuse(QStringLiteral("Cannot open the file") + CrLf + Shown(path) + CrLf + CrLf + error);
        return;
    }

    obsFileName_ = path;
    encoding_ = file->encoding;
    utf8Bom_ = file->utf8Bom;
    {
        const QSignalBlocker block(lstObs);
        lstObs->clear();
        lstObs->addItems(file->lines);
    }
    headerLine_ = file->headerLine;
    setEventTexts(obsfile::DecodeHeader(headerLine_));
    if (lstObs->count() > 0)
        selectRow(0);
    lstObs->setFocus();
    dataChanged_ = false;
    setWindowTitle(CaptionPrefix + title);

    if (file->truncated) {
        ask(Dialogs::Icon::Exclamation,
            QStringLiteral("The file %1 holds more than %2 observations.")
                    .arg(Shown(path))
                    .arg(obsfile::MaxRecordLines) +
                CrLf + QStringLiteral("Only the first %1 have been read.").arg(obsfile::MaxRecordLines),
            Dialogs::Ok, Dialogs::Ok);
    }
}

// With no file named yet there is nowhere to write: Save then asks for a name.
bool frmRecordObservation::saveFile() {
    if (obsFileName_.isEmpty())
        return saveFileAs();
    return writeFile(obsFileName_);
}

// The new name is kept only when the file has been written under it.
bool frmRecordObservation::saveFileAs() {
    if (!chooser_.show(this, FileChooser::Use::SaveObservations))
        return false;
    const QString path = chooser_.fileName();
    const QString title = chooser_.fileTitle();
    if (!writeFile(path))
        return false;
    obsFileName_ = path;
    setWindowTitle(CaptionPrefix + title);
    return true;
}

// Writes the header and every list line. QSaveFile leaves the old file whole when anything
// fails on the way; the window then keeps its data and DataChanged.
bool frmRecordObservation::writeFile(const QString& path) {
    const obsfile::EventHeader header = eventTexts();
    if (!confirmCuts(obsfile::HeaderCuts(header)))
        return false;
    headerLine_ = obsfile::EncodeHeader(header);

    obsfile::ObservationFile file;
    file.headerLine = headerLine_;
    file.lines = observationLines();
    file.encoding = encoding_;
    file.utf8Bom = utf8Bom_;
    QString error;
    if (!obsfile::WriteObservationFile(path, file, &error, &encoding_)) {
        refuse(QStringLiteral("Cannot save the file") + CrLf + Shown(path) + CrLf + CrLf + error + CrLf +
               CrLf + QStringLiteral("The data have not been saved."));
        return false;
    }
    dataChanged_ = false;
    return true;
}

// Returns whether the window has gone. It stays when the user cancels, and when Yes did not
// end in a written file.
bool frmRecordObservation::exitProgram() {
    if (dataChanged_) {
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
