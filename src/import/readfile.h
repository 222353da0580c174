#pragma once

#include "import/batch.h"

#include "common/platformfile.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

// How every import reads its files: as Open reads an observation file (common::ReadWholeFile:
// regular files only, refused before any read otherwise, and no larger than
// common::LargestReadableFile, before and while reading), names that are not UTF-8 included.
namespace import {

/// The bytes of the file `path` (a name as common::FilePath takes it), or nothing and a problem
/// of the file, marked unreadable, in `batch`.
std::optional<QByteArray> ReadImportFile(const QString& path, ImportBatch& batch);

/// The files of the folder `path` to read, in name order: its regular files (and links to them).
/// Its folders are passed over; any other entry (a FIFO, a device) is left out with a warning,
/// never opened. A folder that cannot be listed is an unreadable problem.
std::vector<QString> FolderFiles(const QString& path, ImportBatch& batch);

/// Whether `path` names a folder (its links followed).
bool IsFolder(const QString& path);

} // namespace import
