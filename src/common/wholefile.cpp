/*
 * Reads whole regular files and replaces them so that a failed save leaves the old content in the
 * file or in a backup. SaveWholeFile checks the file's identity, the permissions and a leftover
 * backup before it writes. It then hands the bytes to Atomically, or to InPlace when the file has
 * several hard links. An in-place save that cannot put the old content back leaves its backup,
 * which blocks further saves until RestoreBackup or DiscardBackup removes it. Failures travel as
 * text for the user, not as exceptions.
 */
#include "common/wholefile.h"

#include <QSaveFile>

#include <cerrno>
#include <limits>

namespace common {

namespace {

using platform::ErrorText;

// The longest last component QSaveFile can save: its temporary name adds 7 bytes, and most
// file systems allow 255.
constexpr qsizetype LongestQSaveFileName = 255 - 7;

// `verb` completes the sentence as a participle: "written" from a save, "read" from ReadWholeFile.
QString NotRegular(FileKind kind, const char* verb) {
    if (kind == FileKind::Folder)
        return QStringLiteral("It is a folder, not a file.");
    return QStringLiteral("It is %1, not a regular file: only regular files are %2.")
        .arg(KindName(kind), QLatin1String(verb));
}

// The shift rounds down: a limit of 256 << 20 bytes shows as 256, and one under 1 MiB as 0.
QString Mebibytes(std::int64_t bytes) {
    return QString::number(bytes >> 20);
}

// The status is not set here because a new SaveResult starts as Failed.
SaveResult Failure(const QString& error) {
    SaveResult r;
    r.error = error;
    return r;
}

// `old` is null when the file is being created; there is no metadata to carry over then. Until
// commit() the bytes go to QSaveFile's temporary file, so each earlier return leaves the target as
// it was.
SaveResult ThroughQSaveFile(const FilePath& target, const QByteArray& bytes, const FileStatus* old) {
    SaveResult r;
    QSaveFile f(target.qtName());
    // Unbuffered: each write reaches the system at once, so its failure comes with the system's
    // reason ("No space left on device") rather than a later flush's "Unknown error".
    if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return Failure(f.errorString());
    // The handle is the temporary file's, so the metadata is in place before commit() gives that
    // file the target's name.
    if (old)
        r.notKept = platform::KeepMetadata(f.handle(), *old, target);
    // On a full disk a write can take only part of the bytes and give no reason; the reason
    // comes with the next write or the flush, which commit() would do without telling it.
    for (qint64 done = 0; done < bytes.size();) {
        // Goes on where the last write stopped: if 4 of 10 bytes were taken, the next call offers
        // the 6 from offset 4.
        const qint64 n = f.write(bytes.constData() + done, bytes.size() - done);
        if (n <= 0) {
            // Read before cancelWriting(), which sets an error text of its own.
            const QString reason = f.errorString();
            f.cancelWriting();
            return Failure(reason);
        }
        done += n;
    }
    if (!f.flush()) {
        const QString reason = f.errorString();
        f.cancelWriting();
        return Failure(reason);
    }
    if (!f.commit())
        return Failure(f.errorString());
    r.status = SaveStatus::Saved;
    return r;
}

// The length is counted in bytes, not characters: a name of 125 two-byte letters has 250 bytes,
// over the limit of 248, and takes the short-name way.
SaveResult Atomically(const FilePath& target, const QByteArray& bytes, const FileStatus* old) {
    if (target.hasQtName() && target.fileNameBytes().size() <= LongestQSaveFileName)
        return ThroughQSaveFile(target, bytes, old);
    SaveResult r;
    if (const int error = platform::ReplaceThroughShortName(target, bytes, old, &r.notKept))
        return Failure(ErrorText(error));
    r.status = SaveStatus::Saved;
    return r;
}

// Several hard links: every link must see the new content, so the file itself is rewritten,
// with the old content in its backup, on disk before the file is touched.
SaveResult InPlace(const FilePath& target, const QByteArray& bytes, const FileStatus& old) {
    // The bound is far above LargestReadableFile, because the backup must hold the old content
    // whatever its size.
    const platform::ReadResult before =
        platform::ReadRegularFile(target, std::numeric_limits<qsizetype>::max() / 2);
    if (before.outcome != platform::ReadOutcome::Read)
        return Failure(QStringLiteral("The file could not be read for its backup copy: %1")
                           .arg(ErrorText(before.error ? before.error : EIO)));
    const FilePath backup = BackupOf(target);
    // A failure up to this point returns with the target not yet written to.
    if (const int error = platform::WriteNewFileSynced(backup, before.bytes))
        return Failure(
            QStringLiteral("No backup copy %1 could be written: %2").arg(backup.shown(), ErrorText(error)));
    int error = platform::OverwriteInPlace(target, bytes, old.identity.inode);
    QString reason = error ? ErrorText(error) : QString();
    if (!error) {
        // With the new size as the bound, a file that is now longer comes back as TooLarge and
        // counts as a mismatch, just as different bytes do.
        const platform::ReadResult check = platform::ReadRegularFile(target, bytes.size());
        if (check.outcome != platform::ReadOutcome::Read || check.bytes != bytes)
            reason = QStringLiteral("The file did not read back as it was written.");
    }
    if (reason.isEmpty()) {
        platform::RemoveFileSynced(backup);
        SaveResult r;
        r.status = SaveStatus::Saved;
        r.inPlace = true;
        return r;
    }
    // The backup goes only once the old content is written back; otherwise it stays as the one
    // full copy and its name is put into the error.
    if (platform::OverwriteInPlace(target, before.bytes, old.identity.inode) == 0) {
        platform::RemoveFileSynced(backup);
        return Failure(reason + QStringLiteral(" The file has been put back as it was."));
    }
    return Failure(
        reason +
        QStringLiteral(" The file could not be put back; its old content is in %1.").arg(backup.shown()));
}

// Why the save cannot even begin, or nothing.
std::optional<QString> Refusal(const FileStatus& now, const FilePath& target) {
    // ENOENT is no refusal, since a save may create the file. The later checks of kind and file
    // permission are skipped for it.
    if (now.error && now.error != ENOENT)
        return ErrorText(now.error);
    if (!now.error && now.kind != FileKind::Regular)
        return NotRegular(now.kind, "written");
    const FilePath folder = target.folder();
    // The folder must be writable for an in-place save too, as the backup is created beside the
    // target.
    if (const int error = platform::FolderWriteError(folder))
        return QStringLiteral("The folder %1 cannot be written to: %2").arg(folder.shown(), ErrorText(error));
    if (!now.error) {
        // Replacing a file by rename needs rights on the folder only, so without this check a
        // read-only file would be replaced.
        if (const int error = platform::FileWriteError(target))
            return QStringLiteral("The file cannot be written: %1").arg(ErrorText(error));
    }
    return std::nullopt;
}

} // namespace

// `error` may be null and is left untouched on success.
std::optional<WholeFile> ReadWholeFile(const FilePath& path, std::int64_t maxBytes, QString* error) {
    platform::ReadResult r = platform::ReadRegularFile(path, maxBytes);
    QString reason;
    switch (r.outcome) {
    case platform::ReadOutcome::Read:
        // The identity comes from the read itself, not from a second look at the path, so it
        // belongs to these bytes.
        return WholeFile{std::move(r.bytes), r.status.identity};
    case platform::ReadOutcome::Missing:
        reason = QStringLiteral("The file does not exist.");
        break;
    case platform::ReadOutcome::NotRegular:
        reason = NotRegular(r.status.kind, "read");
        break;
    case platform::ReadOutcome::TooLarge:
        reason = QStringLiteral("The file is larger than %1 MiB: it is not read.").arg(Mebibytes(maxBytes));
        break;
    case platform::ReadOutcome::Failed:
        reason = ErrorText(r.error ? r.error : EIO);
        break;
    }
    if (error)
        *error = reason;
    return std::nullopt;
}

FileIdentity IdentityOf(const FilePath& path) {
    return platform::Stat(path).identity;
}

// At most two lines, the in-place note first; notKept is joined into one sentence.
QString SaveResult::notes() const {
    QStringList lines;
    if (inPlace)
        lines << QStringLiteral("The file has several hard links, so it was written in place to keep "
                                "them all: this save was not atomic.");
    if (!notKept.isEmpty())
        lines << QStringLiteral("The new file could not keep %1 of the old one.")
                     .arg(notKept.join(QStringLiteral(", ")));
    return lines.join(u'\n');
}

SaveResult SaveWholeFile(const FilePath& path, const QByteArray& bytes, const SaveOptions& options) {
    if (path.isEmpty())
        return Failure(QStringLiteral("No file name given."));
    const FileStatus now = platform::Stat(path);
    // An expected identity that is not known skips this check, so the file is then overwritten
    // whatever it has become.
    if (options.expected.known && !(now.identity == options.expected)) {
        SaveResult r;
        r.status = SaveStatus::ChangedOnDisk;
        r.error = QStringLiteral("The file has been changed by another program since it was opened.");
        return r;
    }
    // From here on the link's target is used: a rename over `path` itself would replace the
    // symlink and leave its target old.
    const FilePath target = platform::ResolveLinks(path);
    if (const std::optional<QString> refusal = Refusal(now, target))
        return Failure(*refusal);
    // Checked for atomic saves as well: restoring an old backup after a new save would overwrite
    // the newer content.
    if (HasLeftoverBackup(target)) {
        SaveResult r;
        r.status = SaveStatus::BackupLeft;
        r.backup = BackupOf(target);
        r.error = QStringLiteral("The backup %1 of a save that did not end is still there; it holds the file "
                                 "as it was before that save. Restore it or discard it first.")
                      .arg(r.backup.shown());
        return r;
    }
    // Refusal has turned away errors other than ENOENT, so an error here means that the file is
    // missing.
    const bool exists = !now.error;
    // A rename would give the new content to this name only and leave the other links on the old
    // file, so two or more links go through InPlace.
    SaveResult r = exists && now.links > 1 ? InPlace(target, bytes, now)
                                           : Atomically(target, bytes, exists ? &now : nullptr);
    // Taken after the write, so that the caller can pass it as `expected` to its next save.
    if (r.saved())
        r.identity = IdentityOf(target);
    return r;
}

// Resolving the links first gives a symlink and its target the same backup. For /data/a.txt the
// name begins /data/.a.txt, followed by the suffix.
FilePath BackupOf(const FilePath& path) {
    const FilePath target = platform::ResolveLinks(path);
    return FilePath::FromNative(target.folder().native() + "/." + target.fileNameBytes() + ".tessarc-backup");
}

bool HasLeftoverBackup(const FilePath& path) {
    // Anything but "no such file" may be a backup: it is not passed over. A name too long for
    // a backup beside it cannot have one.
    const int error = platform::Stat(BackupOf(path)).error;
    return error != ENOENT && error != ENAMETOOLONG;
}

// The backup is read whole before the file is touched and removed last, so a failure on the way
// leaves it there. The file must still exist: a missing one is not created again.
std::optional<QString> RestoreBackup(const FilePath& path) {
    const FilePath backup = BackupOf(path);
    QString error;
    const std::optional<WholeFile> old =
        ReadWholeFile(backup, std::numeric_limits<qsizetype>::max() / 2, &error);
    if (!old)
        return QStringLiteral("The backup %1 cannot be read: %2").arg(backup.shown(), error);
    const FilePath target = platform::ResolveLinks(path);
    const FileStatus now = platform::Stat(target);
    // In place, as the save that left it would have written, so that every hard link gets it back.
    const int failed = now.error ? EIO
                       : now.kind == FileKind::Regular
                           ? platform::OverwriteInPlace(target, old->bytes, now.identity.inode)
                           : EINVAL;
    // After a failed Stat, `failed` is only a marker; the message takes the real reason from
    // now.error.
    if (failed)
        return QStringLiteral("The file cannot be restored: %1")
            .arg(ErrorText(now.error ? now.error : failed));
    // A returned text does not always mean that the content was not restored: here it was, and
    // only the backup remains.
    if (!platform::RemoveFileSynced(backup))
        return QStringLiteral("The file is restored, but its backup %1 cannot be removed.")
            .arg(backup.shown());
    return std::nullopt;
}

std::optional<QString> DiscardBackup(const FilePath& path) {
    const FilePath backup = BackupOf(path);
    if (!platform::RemoveFileSynced(backup))
        return QStringLiteral("The backup %1 cannot be removed: %2").arg(backup.shown(), ErrorText(errno));
    return std::nullopt;
}

} // namespace common
