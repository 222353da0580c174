/*
 * Asks for a file to open or save and works out the folder in which each chooser starts. show()
 * builds the request for the use, adds the folder, and records an accepted path through
 * setChosen(); workFolder() later draws on that record. Export folders are kept apart, one per
 * kind, and fall back on workFolder() until the first export.
 */
#include "app/filechooser.h"

#include "app/dialogs.h"

#include <QDir>
#include <QFileInfo>

namespace {

QString ObsFilter() {
    return FileChooser::tr("OBS file (*.OBS);;All files (*.*)");
}

Dialogs::FileRequest RequestFor(FileChooser::Use use) {
    Dialogs::FileRequest r;
    switch (use) {
    case FileChooser::Use::OpenObservations:
        r.title = FileChooser::tr("Specify file to read asteroid observations");
        r.filter = ObsFilter();
        r.mustExist = true;
        break;
    case FileChooser::Use::SaveObservations:
        r.title = FileChooser::tr("Specify file to write asteroid observations");
        r.filter = ObsFilter();
        r.forSaving = true;
        r.defaultSuffix = QStringLiteral("OBS"); // the bitmap's name stays as typed
        r.confirmOverwrite = true;               // as the bitmap save asks
        break;
    case FileChooser::Use::SaveBitmap:
        r.title = FileChooser::tr("Specify file to save graphic");
        r.filter = FileChooser::tr("BitMap file (*.bmp)");
        r.forSaving = true;
        r.confirmOverwrite = true;
        break;
    }
    return r;
}

} // namespace

bool FileChooser::show(QWidget* parent, Use use) {
    Dialogs::FileRequest request = RequestFor(use);
    if (use == Use::OpenObservations)
        request.initialFolder = lastFolder_.isEmpty() ? initialFolder_ : lastFolder_;
    else
        request.initialFolder = workFolder();
    const std::optional<QString> chosen = dialogs_.chooseFile(parent, request);
    if (!chosen)
        return false;
    // Each use ends here, the bitmap included, so a plot's path also becomes the last file chosen.
    // It is recorded before the caller has read or written anything.
    setChosen(*chosen);
    return true;
}

QString FileChooser::workFolder() const {
    const QString root = initialFolder_.isEmpty() ? QString() : QFileInfo(initialFolder_).absolutePath();
    const auto usable = [&root](const QString& folder) {
        const QFileInfo info(folder);
        if (folder.isEmpty() || !info.isDir() || !info.isWritable())
            return false;
        const QString path = info.absoluteFilePath();
        // With the initial folder /data/asteroid the root is /data: /data and /data/obs are
        // refused, while /database passes because the comparison includes the slash. Without an
        // initial folder there is no root to keep out of.
        return root.isEmpty() || (path != root && !path.startsWith(root + u'/'));
    };
    const QString ofFile = fileName_.isEmpty() ? QString() : QFileInfo(fileName_).absolutePath();
    // The two can differ, since setLastFolder() changes lastFolder_ alone; the file's own folder
    // is tried first.
    for (const QString& folder : {ofFile, lastFolder_})
        if (usable(folder))
            return folder;
    return QDir::homePath();
}

QString FileChooser::exportFolder(Export kind) const {
    const auto last = exportFolders_.find(kind);
    return last != exportFolders_.end() ? last->second : workFolder();
}

void FileChooser::rememberExport(Export kind, const QString& path) {
    // lastFolder_ stays untouched, so an export does not move where Open starts.
    exportFolders_[kind] = QFileInfo(path).absolutePath();
}

void FileChooser::setChosen(const QString& path) {
    fileName_ = path;
    fileTitle_ = QFileInfo(path).fileName();
    lastFolder_ = QFileInfo(path).absolutePath();
}
