/*
 * Reads the files of an import and lists its folders, recording failures in the batch instead of
 * stopping, so that the remaining paths can still be read. FolderFiles returns names in the text
 * form that ReadImportFile takes back. An empty result from either has its reason in the batch,
 * except for a folder that simply holds no files to read.
 */
#include "import/readfile.h"

#include <QCoreApplication>

#include "common/wholefile.h"

namespace import {

namespace {

QString NameOf(const common::FilePath& path) {
    // The text that names the file again (common::ArgumentText keeps bytes that are not UTF-8).
    return common::ArgumentText(path.native());
}

} // namespace

std::optional<QByteArray> ReadImportFile(const QString& path, ImportBatch& batch) {
    QString error;
    std::optional<common::WholeFile> file =
        common::ReadWholeFile(common::FilePath(path), common::LargestReadableFile, &error);
    if (file)
        return std::move(file->bytes);
    Problem p{path, 0, QCoreApplication::translate("import", "cannot be read: %1").arg(error)};
    p.unreadable = true;
    batch.AddProblem(std::move(p));
    return std::nullopt;
}

bool IsFolder(const QString& path) {
    return common::platform::Stat(common::FilePath(path)).kind == common::FileKind::Folder;
}

std::vector<QString> FolderFiles(const QString& path, ImportBatch& batch) {
    int error = 0;
    const std::vector<common::FilePath> entries =
        common::platform::FolderEntries(common::FilePath(path), &error);
    // An unlistable folder gives a problem and an empty list, so the caller's loop simply does
    // nothing.
    if (error) {
        Problem p{path, 0,
                  QCoreApplication::translate("import", "the folder cannot be read: %1")
                      .arg(common::platform::ErrorText(error))};
        p.unreadable = true;
        batch.AddProblem(std::move(p));
        return {};
    }
    std::vector<QString> files;
    for (const common::FilePath& entry : entries) {
        const common::FileStatus status = common::platform::Stat(entry);
        // Each entry is examined before its name is returned. Folders fall through both branches
        // in silence; for other kinds, a failed status reports its error text, and a successful
        // one names the kind.
        if (status.kind == common::FileKind::Regular)
            files.push_back(NameOf(entry));
        else if (status.kind != common::FileKind::Folder)
            batch.warnings.push_back({NameOf(entry), 0,
                                      status.error ? QCoreApplication::translate("import", "left out: %1")
                                                         .arg(common::platform::ErrorText(status.error))
                                                   : QCoreApplication::translate(
                                                         "import", "left out: it is %1, not a regular file")
                                                         .arg(common::KindName(status.kind))});
    }
    return files;
}

} // namespace import
