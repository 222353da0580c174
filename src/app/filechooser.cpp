/*
 * Asks for a file through the Dialogs interface and keeps the answer for later questions. Each
 * call of show() builds a fresh request for its use, adds the start folder and passes a choice on
 * to setChosen. Path, bare name and folder are set together there, so they describe the same file.
 */
#include "app/filechooser.h"

#include "app/dialogs.h"

#include <QFileInfo>

namespace {

const QString ObsFilter = QStringLiteral("OBS file (*.OBS);;All files (*.*)");

Dialogs::FileRequest RequestFor(FileChooser::Use use) {
    Dialogs::FileRequest r;
    switch (use) {
    case FileChooser::Use::OpenObservations:
        r.title = QStringLiteral("Specify file to read asteroid observations");
        r.filter = ObsFilter;
        r.mustExist = true;
        break;
    case FileChooser::Use::SaveObservations:
        r.title = QStringLiteral("Specify file to write asteroid observations");
        r.filter = ObsFilter;
        r.forSaving = true;
        r.defaultSuffix = QStringLiteral("OBS"); // the bitmap's name stays as typed
        r.confirmOverwrite = true;               // as the bitmap save asks
        break;
    case FileChooser::Use::SaveBitmap:
        r.title = QStringLiteral("Specify file to save graphic");
        r.filter = QStringLiteral("BitMap file (*.bmp)");
        r.forSaving = true;
        r.confirmOverwrite = true;
        break;
    }
    return r;
}

} // namespace

bool FileChooser::show(QWidget* parent, Use use) {
    Dialogs::FileRequest request = RequestFor(use);
    // Read at each call: a new initial folder has an effect only while no last folder is known.
    request.initialFolder = lastFolder_.isEmpty() ? initialFolder_ : lastFolder_;
    const std::optional<QString> chosen = dialogs_.chooseFile(parent, request);
    if (!chosen)
        return false;
    // Reached only with a choice, so a cancelled dialog leaves the previous one in place.
    setChosen(*chosen);
    return true;
}

void FileChooser::setChosen(const QString& path) {
    fileName_ = path;
    fileTitle_ = QFileInfo(path).fileName();
    lastFolder_ = QFileInfo(path).absolutePath();
}
