// The platform layer where no POSIX calls exist: what Qt alone can do. Identities have no
// inode (the file's name stands in for it), metadata beyond what the save itself keeps is not
// copied, and a name too long for a temporary beside it cannot be saved.
#include "common/platformfile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>

#include <cerrno>
#include <cstring>

namespace common::platform {

namespace {

// The info follows symlinks, so a dangling link counts as missing and gives ENOENT. Fields not set
// here keep their defaults: device 0, links 1.
FileStatus StatusOf(const QFileInfo& info) {
    FileStatus s;
    if (!info.exists()) {
        s.error = ENOENT;
        return s;
    }
    s.kind = info.isDir() ? FileKind::Folder : info.isFile() ? FileKind::Regular : FileKind::Other;
    s.identity.known = true;
    // Hashing the canonical path gives two spellings of one file the same number. The number
    // belongs to the name, so a replaced file keeps it and a new version shows in the size or the
    // time alone.
    s.identity.inode = qHash(info.canonicalFilePath());
    s.identity.size = info.size();
    // Qt counts in milliseconds: 1500 ms becomes 1500000000 ns, so two saves within one
    // millisecond get the same time.
    s.identity.mtimeNs = info.lastModified().toMSecsSinceEpoch() * 1000000;
    s.permissions = std::uint32_t(info.permissions());
    return s;
}

} // namespace

QString ErrorText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

FileStatus Stat(const FilePath& path) {
    return StatusOf(QFileInfo(path.qtName()));
}

// Qt gives a link's target as an absolute path, so a relative link needs no joining to its folder
// here.
FilePath ResolveLinks(const FilePath& path) {
    const QFileInfo info(path.qtName());
    return info.isSymLink() ? FilePath(info.symLinkTarget()) : path;
}

// Qt answers yes or no without a reason, so a missing folder gives EACCES as well.
int FolderWriteError(const FilePath& folder) {
    return QFileInfo(folder.qtName()).isWritable() ? 0 : EACCES;
}

int FileWriteError(const FilePath& path) {
    return QFileInfo(path.qtName()).isWritable() ? 0 : EACCES;
}

ReadResult ReadRegularFile(const FilePath& path, std::int64_t maxBytes) {
    ReadResult r;
    r.status = Stat(path);
    // StatusOf sets no error but ENOENT, so an error here means that the file is missing.
    if (r.status.error) {
        r.outcome = ReadOutcome::Missing;
        return r;
    }
    if (r.status.kind != FileKind::Regular) {
        r.outcome = ReadOutcome::NotRegular;
        return r;
    }
    if (r.status.identity.size > maxBytes) {
        r.outcome = ReadOutcome::TooLarge;
        return r;
    }
    QFile f(path.qtName());
    if (!f.open(QIODevice::ReadOnly)) {
        r.error = EACCES;
        return r;
    }
    // The one byte beyond the limit reveals a file that grew after Stat: with a limit of 10 and 15
    // bytes now there, 11 are read and the result is TooLarge.
    r.bytes = f.read(maxBytes + 1);
    // Tested before the size, since a failed read can return no bytes, just as an empty file does.
    if (f.error() != QFileDevice::NoError) {
        r.error = EIO;
        r.bytes.clear();
    } else if (r.bytes.size() > maxBytes) {
        r.outcome = ReadOutcome::TooLarge;
        r.bytes.clear();
    } else {
        r.outcome = ReadOutcome::Read;
    }
    return r;
}

QStringList KeepMetadata(int, const FileStatus&, const FilePath&) {
    return {};
}

int ReplaceThroughShortName(const FilePath& target, const QByteArray& bytes, const FileStatus*,
                            QStringList*) {
    // QSaveFile writes to a temporary and renames it in commit(). When an earlier step fails,
    // commit() is not reached and the target keeps its content.
    QSaveFile f(target.qtName());
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        return EIO;
    return 0;
}

int WriteNewFileSynced(const FilePath& path, const QByteArray& bytes) {
    QFile f(path.qtName());
    // Tested on its own so that an existing file is told apart as EEXIST; the steps below report
    // EIO.
    if (f.exists())
        return EEXIST;
    if (!f.open(QIODevice::NewOnly) || f.write(bytes) != bytes.size() || !f.flush()) {
        f.remove();
        return EIO;
    }
    return 0;
}

bool RemoveFileSynced(const FilePath& path) {
    return RemoveFile(path);
}

int OverwriteInPlace(const FilePath& path, const QByteArray& bytes, std::uint64_t) {
    QFile f(path.qtName());
    // ReadWrite, because WriteOnly alone would make Qt empty the file on opening. The resize
    // follows the write: 40 bytes over an old 100 leave 60 stale ones to cut off.
    if (!f.open(QIODevice::ReadWrite) || f.write(bytes) != bytes.size() || !f.resize(bytes.size()) ||
        !f.flush())
        return EIO;
    return 0;
}

std::vector<FilePath> FolderEntries(const FilePath& folder, int* error) {
    const QDir dir(folder.qtName());
    if (!dir.exists()) {
        *error = ENOENT;
        return {};
    }
    std::vector<FilePath> entries;
    // Without Hidden and System, Qt would leave out hidden entries and special files.
    for (const QString& name :
         dir.entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name))
        entries.push_back(FilePath(dir.filePath(name)));
    *error = 0;
    return entries;
}

bool RemoveFile(const FilePath& path) {
    // A failed removal still counts as success when the file is not there afterwards.
    return QFile::remove(path.qtName()) || !QFile::exists(path.qtName());
}

int RunProgram(const FilePath& program, const QList<QByteArray>& args, QString* error) {
    QStringList texts;
    for (const QByteArray& arg : args)
        texts << QFile::decodeName(arg);
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.setInputChannelMode(QProcess::ForwardedInputChannel);
    process.start(program.qtName(), texts);
    // The -1 turns off Qt's default limit of 30 seconds, so a long-running program is waited for
    // to its end.
    if (!process.waitForStarted(-1) || !process.waitForFinished(-1) ||
        process.exitStatus() != QProcess::NormalExit) {
        *error = process.errorString();
        return -1;
    }
    return process.exitCode();
}

} // namespace common::platform
