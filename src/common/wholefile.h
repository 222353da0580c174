#pragma once

#include "common/platformfile.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

// Reading and saving whole files, as every file command of the program does: only regular files
// are read or written (a FIFO never blocks, a device is never replaced), reads are bounded, and
// a save either replaces the file whole or leaves the old one as it was, keeping its metadata
// and telling why when it cannot.
namespace common {

/// The largest file the program reads (and so the largest observation file it writes).
inline constexpr std::int64_t LargestReadableFile = std::int64_t(256) << 20;

struct WholeFile {
    QByteArray bytes;
    FileIdentity identity; ///< of the file as it was read
};

/// Reads the regular file `path` whole, following symlinks, if it holds at most `maxBytes`.
/// Returns nothing, with a reason in *error that does not repeat the name, when the file is
/// missing, a folder, a special file (its kind named: "a FIFO (named pipe)"), larger than
/// `maxBytes` (said before anything is read), or cannot be read (the system's reason).
std::optional<WholeFile> ReadWholeFile(const FilePath& path, std::int64_t maxBytes, QString* error);

/// The identity of the file `path` names now (not known when it does not exist).
FileIdentity IdentityOf(const FilePath& path);

enum class SaveStatus {
    Saved,
    ChangedOnDisk, ///< the file is not what SaveOptions::expected says: nothing was written
    BackupLeft,    ///< the backup of an earlier in-place save is still there: nothing was written
    Failed,        ///< nothing was written (or the old content was put back); see error
};

struct SaveOptions {
    /// When known: the identity the caller last saw (at its read or its last save). A file that
    /// differs from it now is not overwritten (SaveStatus::ChangedOnDisk).
    FileIdentity expected;
};

struct SaveResult {
    SaveStatus status = SaveStatus::Failed;
    QString error;         ///< why it failed, naming the folder or file at fault where not the target
    QStringList notKept;   ///< metadata of the old file the new one could not keep ("the group")
    bool inPlace = false;  ///< written in place (several hard links): the one save that is not atomic
    FilePath backup;       ///< with BackupLeft: the backup found
    FileIdentity identity; ///< of the file as saved
    bool saved() const { return status == SaveStatus::Saved; }
    /// What the user should be told after a successful save (empty when nothing): the metadata
    /// not kept and an in-place write.
    QString notes() const;
};

/// Saves `bytes` as the whole content of the regular file `path` (created when missing). A
/// symlink is followed and its target replaced. The new file keeps the old one's permission
/// bits, owner and group where allowed, and extended attributes; what it cannot keep is listed.
/// - Atomic in general (QSaveFile): on any failure the old file stays whole.
/// - A file name too long for QSaveFile's temporary name (or not expressible as a QString) goes
///   through a temporary of a short name in the same folder, renamed over it.
/// - A file with several hard links is rewritten in place so that every link sees the new
///   content, guarded by a backup: the old content goes to BackupOf(path), flushed to disk
///   before the file is touched, then the file is rewritten and read back, and only then is the
///   backup removed. On failure the old content is put back (or, if even that fails, the backup
///   is kept and named). Should the program die meanwhile, the backup stays for the next open.
/// - Refused without writing: an empty name, a folder or special file, a read-only folder (the
///   folder named) or file, a file that differs from options.expected, and a file whose backup
///   is left from an earlier in-place save (SaveStatus::BackupLeft): that backup is never
///   overwritten, and the file is not saved until the backup is restored or discarded.
SaveResult SaveWholeFile(const FilePath& path, const QByteArray& bytes, const SaveOptions& options = {});

/// The backup an in-place save of `path` keeps while it rewrites the file: `.NAME.tessarc-backup`
/// beside the file that `path` names once its symlinks are followed.
FilePath BackupOf(const FilePath& path);

/// Whether the backup of an in-place save of `path` was left behind (a save that did not end).
bool HasLeftoverBackup(const FilePath& path);

/// Puts the content of the leftover backup back into the file (in place, so that every hard
/// link sees it), then removes the backup. The reason when it cannot (the backup then stays).
std::optional<QString> RestoreBackup(const FilePath& path);

/// Removes the leftover backup of `path`; the reason when it cannot.
std::optional<QString> DiscardBackup(const FilePath& path);

} // namespace common
