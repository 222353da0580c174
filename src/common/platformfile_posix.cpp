// The POSIX form of the platform layer (Linux, macOS, the BSDs).
#include "common/platformfile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#if defined(__linux__)
#include <sys/xattr.h>
#endif

// POSIX leaves this declaration to the program; RunProgram hands the variable to posix_spawn so
// that the child gets this process's environment.
extern char** environ;

namespace common::platform {

namespace {

FileKind KindOf(mode_t mode) {
    if (S_ISREG(mode))
        return FileKind::Regular;
    if (S_ISDIR(mode))
        return FileKind::Folder;
    if (S_ISFIFO(mode))
        return FileKind::Fifo;
    if (S_ISCHR(mode))
        return FileKind::CharDevice;
    if (S_ISBLK(mode))
        return FileKind::BlockDevice;
    if (S_ISSOCK(mode))
        return FileKind::Socket;
    return FileKind::Other;
}

// Serves both stat and fstat results, so an identity taken by name and one taken from an open file
// can be compared field by field.
FileStatus StatusOf(const struct stat& st) {
    FileStatus s;
    s.kind = KindOf(st.st_mode);
    s.identity.known = true;
    s.identity.device = std::uint64_t(st.st_dev);
    s.identity.inode = std::uint64_t(st.st_ino);
    s.identity.size = std::int64_t(st.st_size);
#if defined(__APPLE__)
    const struct timespec& m = st.st_mtimespec;
#else
    const struct timespec& m = st.st_mtim;
#endif
    // Seconds and nanoseconds join into one count: 2 s and 5 ns give 2000000005. The cast comes
    // first so that the product is computed in 64 bits.
    s.identity.mtimeNs = std::int64_t(m.tv_sec) * 1000000000 + m.tv_nsec;
    s.permissions = std::uint32_t(st.st_mode & 07777);
    s.owner = std::uint32_t(st.st_uid);
    s.group = std::uint32_t(st.st_gid);
    s.links = std::uint64_t(st.st_nlink);
    return s;
}

// ENOTDIR arises when a part of the path before the last is not a folder, so no such file can
// exist either.
bool IsMissingError(int error) {
    return error == ENOENT || error == ENOTDIR;
}

// Writes all of `bytes` from `offset` on, retrying after interruptions and partial writes.
int WriteAll(int fd, const QByteArray& bytes, off_t offset) {
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t n = pwrite(fd, bytes.constData() + done, size_t(bytes.size() - done), offset + done);
        if (n < 0 && errno == EINTR)
            continue;
        // A write of 0 bytes sets no errno; it is reported as ENOSPC, since retrying it could loop
        // forever.
        if (n <= 0)
            return n < 0 ? errno : ENOSPC;
        done += n;
    }
    return 0;
}

// Reads until the end of the file; more than `maxBytes` gives EFBIG.
int ReadAll(int fd, std::int64_t expected, std::int64_t maxBytes, QByteArray& out) {
    // One byte more than expected leaves room for the read that finds the end. For 100 expected
    // bytes the buffer has 101: one read can fill 100, the next returns 0, and no growth is
    // needed.
    out.resize(qsizetype(std::min(expected, maxBytes)) + 1);
    qsizetype done = 0;
    for (;;) {
        // The buffer must have room before each read, as a read of 0 bytes returns 0 and would
        // pass for the end of the file. Growth goes by 1 MiB up to maxBytes + 1; a buffer filled
        // to that size proves the file too large.
        if (done == out.size()) {
            if (done > maxBytes)
                return EFBIG;
            out.resize(qsizetype(std::min<std::int64_t>(done + (1 << 20), maxBytes + 1)));
        }
        const ssize_t n = read(fd, out.data() + done, size_t(out.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        if (n == 0)
            break;
        done += n;
    }
    if (done > maxBytes)
        return EFBIG;
    out.resize(done);
    return 0;
}

// The umask can be read just by setting it, so it is set to 0 and put back at once. A mask of 022
// gives the mode 0644.
mode_t NewFileMode() {
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// Flushes `fd` to the disk unless `error` already holds, then closes it: the first error, or 0.
int SyncAndClose(int fd, int error) {
    // Skipped after an earlier error: the content is incomplete then, and the first error is the
    // one to report.
    if (!error && fsync(fd) != 0)
        error = errno;
    // The descriptor is closed whatever came before. Some file systems report a delayed write
    // error only here, so the result counts.
    if (close(fd) != 0 && !error)
        error = errno;
    return error;
}

// A new file of a short name in `folder`, open for writing; its name in *name.
int MakeTemporary(const FilePath& folder, const char* stem, QByteArray* name) {
    // mkstemp replaces the six X in this buffer with the characters it chose, so afterwards the
    // buffer holds the real name. On failure *name stays as it was.
    QByteArray pattern = folder.native() + '/' + stem + "XXXXXX";
    const int fd = mkstemp(pattern.data());
    if (fd >= 0) {
        // Keeps the descriptor from being inherited by a program started while the file is open.
        fcntl(fd, F_SETFD, FD_CLOEXEC);
        *name = pattern;
    }
    return fd;
}

// Fills a new file, gives it its metadata and flushes it; closes `fd` in any case.
int FillAndClose(int fd, const QByteArray& bytes, const FileStatus* old, const FilePath& oldPath,
                 QStringList* notKept) {
    // The content goes in before the metadata, because writing to a file can clear its set-user-ID
    // and set-group-ID bits.
    int error = WriteAll(fd, bytes, 0);
    if (!error) {
        // Metadata that cannot be kept is a note for the caller and does not fail the save.
        // Without an old file the mode must be set here, as mkstemp creates files with 0600,
        // whatever the umask allows.
        if (old) {
            const QStringList lost = KeepMetadata(fd, *old, oldPath);
            if (notKept)
                *notKept += lost;
        } else if (fchmod(fd, NewFileMode()) != 0) {
            error = errno;
        }
    }
    return SyncAndClose(fd, error);
}

// A new, renamed or removed name is an entry of the folder, so flushing the file itself does not
// make that entry last through a crash.
void SyncFolder(const FilePath& folder) {
    const int fd = open(folder.native().constData(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd); // a folder that cannot be synced still holds the renamed file
        close(fd);
    }
}

#if defined(__linux__)
// Copies every extended attribute of `from` to the open file; returns the names not copied.
QStringList CopyAttributes(const FilePath& from, int fd) {
    QStringList lost;
    const char* path = from.native().constData();
    // The first call, with no buffer, asks for the size alone; the second fetches the names, each
    // ended by a zero byte. If the list has grown in between, the second fails and the attributes
    // are reported as a whole.
    ssize_t size = listxattr(path, nullptr, 0);
    if (size <= 0)
        return lost; // none, or a file system without them
    QByteArray names(qsizetype(size), '\0');
    size = listxattr(path, names.data(), size_t(size));
    if (size < 0)
        return {QStringLiteral("the extended attributes")};
    for (const QByteArray& name : names.left(size).split('\0')) {
        if (name.isEmpty())
            continue;
        const ssize_t length = getxattr(path, name.constData(), nullptr, 0);
        QByteArray value(qsizetype(std::max<ssize_t>(length, 0)), '\0');
        // A value whose length changed since it was measured counts as not copied, so that no cut
        // or padded value is set. An empty value passes: 0 equals 0.
        if (length < 0 || getxattr(path, name.constData(), value.data(), size_t(length)) != length ||
            fsetxattr(fd, name.constData(), value.constData(), size_t(length), 0) != 0)
            lost << QStringLiteral("the extended attribute %1").arg(QString::fromUtf8(name));
    }
    return lost;
}
#else
QStringList CopyAttributes(const FilePath&, int) {
    return {};
}
#endif

} // namespace

QString ErrorText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// The kind stays Missing after any failure, a denied access included, so callers look at the error
// to learn whether the file is really absent.
FileStatus Stat(const FilePath& path) {
    struct stat st;
    if (stat(path.native().constData(), &st) != 0) {
        FileStatus s;
        s.error = errno;
        return s;
    }
    return StatusOf(st);
}

FilePath ResolveLinks(const FilePath& path) {
    FilePath p = path;
    // The limit ends a cycle of links: with a pointing to b and b to a, the loop stops after 40
    // steps and returns one of the two names.
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st;
        // A name that does not exist ends the walk too, which is how a dangling link gives the
        // place it points to.
        if (lstat(p.native().constData(), &st) != 0 || !S_ISLNK(st.st_mode))
            return p;
        // Some file systems report a link's size as 0, hence the 4096. The extra byte exposes a
        // cut target: 5 bytes go into a buffer of 6, and a full buffer means that the link may be
        // longer.
        QByteArray target(qsizetype(st.st_size > 0 ? st.st_size : 4096) + 1, '\0');
        const ssize_t n = readlink(p.native().constData(), target.data(), size_t(target.size()));
        if (n <= 0 || n >= target.size())
            return p;
        target.resize(n);
        // A relative target counts from the link's own folder: /a/b pointing to c gives /a/c. Any
        // ".." is left for the system to resolve, since removing it as text would go wrong where
        // the folder before it is a link.
        p = FilePath::FromNative(target.startsWith('/') ? target : p.folder().native() + '/' + target);
    }
    return p;
}

int FolderWriteError(const FilePath& folder) {
    // Creating an entry takes search permission on the folder (X_OK) besides write permission.
    // access() tests the real user and group, not the effective ones.
    return access(folder.native().constData(), W_OK | X_OK) == 0 ? 0 : errno;
}

int FileWriteError(const FilePath& path) {
    return access(path.native().constData(), W_OK) == 0 ? 0 : errno;
}

ReadResult ReadRegularFile(const FilePath& path, std::int64_t maxBytes) {
    ReadResult r;
    r.status = Stat(path);
    if (r.status.error) {
        r.outcome = IsMissingError(r.status.error) ? ReadOutcome::Missing : ReadOutcome::Failed;
        r.error = r.status.error;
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
    // O_NONBLOCK: should a FIFO have taken the file's place since the test, opening it does not
    // wait for a writer; the test on the open file then refuses it.
    const int fd = open(path.native().constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        r.error = errno;
        r.outcome = IsMissingError(r.error) ? ReadOutcome::Missing : ReadOutcome::Failed;
        return r;
    }
    struct stat st;
    // From here on the status describes the opened file, so the identity returned belongs to the
    // file the bytes came from, even if the name now leads elsewhere. The outcome is still Failed,
    // which is what an fstat or read error leaves.
    if (fstat(fd, &st) != 0) {
        r.error = errno;
    } else {
        r.status = StatusOf(st);
        if (r.status.kind != FileKind::Regular)
            r.outcome = ReadOutcome::NotRegular;
        else if (r.status.identity.size > maxBytes)
            r.outcome = ReadOutcome::TooLarge;
        else if ((r.error = ReadAll(fd, r.status.identity.size, maxBytes, r.bytes)) == EFBIG)
            r.outcome = ReadOutcome::TooLarge;
        else if (r.error == 0)
            r.outcome = ReadOutcome::Read;
    }
    close(fd);
    // Bytes read before an error or the limit are dropped, so a caller cannot take a part for the
    // whole.
    if (r.outcome != ReadOutcome::Read)
        r.bytes.clear();
    return r;
}

QStringList KeepMetadata(int fd, const FileStatus& old, const FilePath& oldPath) {
    QStringList lost;
    // The owner and group first: changing them may clear the set-user-ID and set-group-ID bits,
    // which the permissions then restore.
    if (fchown(fd, old.owner, old.group) != 0) {
        // Giving a file away usually needs privileges, so the group is tried alone; uid_t(-1)
        // leaves the owner unchanged. When a user saves root's file whose group they belong to,
        // the group is kept and only the owner is reported.
        if (old.group != getegid() && fchown(fd, uid_t(-1), old.group) != 0)
            lost << QStringLiteral("the group");
        if (old.owner != geteuid())
            lost << QStringLiteral("the owner");
    }
    if (fchmod(fd, mode_t(old.permissions)) != 0)
        lost << QStringLiteral("the permissions");
    lost += CopyAttributes(oldPath, fd);
    return lost;
}

int ReplaceThroughShortName(const FilePath& target, const QByteArray& bytes, const FileStatus* old,
                            QStringList* notKept) {
    QByteArray temporary;
    // The temporary lies in the target's folder because rename works within one file system. Its
    // own name takes 15 bytes, however long the target's is.
    const int fd = MakeTemporary(target.folder(), ".tessarc-", &temporary);
    if (fd < 0)
        return errno;
    int error = FillAndClose(fd, bytes, old, target, notKept);
    // The rename swaps the whole file in one step, after its content was flushed: a reader finds
    // the old content or the new. A symlink at the target would itself be replaced, so links have
    // to be resolved beforehand.
    if (!error && rename(temporary.constData(), target.native().constData()) != 0)
        error = errno;
    if (error) {
        unlink(temporary.constData());
        return error;
    }
    SyncFolder(target.folder());
    return 0;
}

int WriteNewFileSynced(const FilePath& path, const QByteArray& bytes) {
    // O_EXCL makes the test and the creation one step, so an existing file or symlink gives EEXIST
    // and is left untouched.
    const int fd = open(path.native().constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0600);
    if (fd < 0)
        return errno;
    const int error = SyncAndClose(fd, WriteAll(fd, bytes, 0));
    if (error) {
        // Reached only after the open above created the file, so the file removed is this call's
        // own.
        unlink(path.native().constData());
        return error;
    }
    SyncFolder(path.folder());
    return 0;
}

bool RemoveFileSynced(const FilePath& path) {
    // A file already absent counts as removed, and the folder is still flushed, in case an earlier
    // removal has not reached the disk.
    if (unlink(path.native().constData()) != 0 && errno != ENOENT)
        return false;
    SyncFolder(path.folder());
    return true;
}

int OverwriteInPlace(const FilePath& path, const QByteArray& bytes, std::uint64_t expectedInode) {
    // O_TRUNC is left out on purpose: the content must stay until the inode is checked. With
    // O_NONBLOCK, a FIFO in the file's place does not make the open wait for a reader.
    const int fd = open(path.native().constData(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    struct stat st;
    int error = 0;
    if (fstat(fd, &st) != 0)
        error = errno;
    else if (!S_ISREG(st.st_mode) || std::uint64_t(st.st_ino) != expectedInode)
        error = ESTALE; // another file has taken its place meanwhile
    if (!error)
        error = WriteAll(fd, bytes, 0);
    // Cut after writing: 40 new bytes over an old 100 leave 60 stale ones behind. An error before
    // this point skips the cut.
    if (!error && ftruncate(fd, off_t(bytes.size())) != 0)
        error = errno;
    return SyncAndClose(fd, error);
}

std::vector<FilePath> FolderEntries(const FilePath& folder, int* error) {
    std::vector<QByteArray> names;
    DIR* dir = opendir(folder.native().constData());
    if (!dir) {
        *error = errno;
        return {};
    }
    while (const dirent* entry = readdir(dir)) {
        // The name is copied because the next readdir may overwrite the entry.
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names.push_back(name);
    }
    closedir(dir);
    // readdir gives no order of its own.
    std::sort(names.begin(), names.end());
    std::vector<FilePath> entries;
    // Avoids a doubled slash: the folder "/" and the name "etc" give "/etc".
    const QByteArray prefix = folder.native().endsWith('/') ? folder.native() : folder.native() + '/';
    for (const QByteArray& name : names)
        entries.push_back(FilePath::FromNative(prefix + name));
    *error = 0;
    return entries;
}

bool RemoveFile(const FilePath& path) {
    return unlink(path.native().constData()) == 0 || errno == ENOENT;
}

int RunProgram(const FilePath& program, const QList<QByteArray>& args, QString* error) {
    // The pointers lead into the bytes of `program` and `args`, which both outlive the call. The
    // list starts with the program's own name and must end with a null pointer.
    std::vector<char*> argv{const_cast<char*>(program.native().constData())};
    for (const QByteArray& arg : args)
        argv.push_back(const_cast<char*>(arg.constData()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawn returns its error number instead of setting errno. It does not search PATH, so a
    // bare name is looked for in the current folder. With no file actions given, the child shares
    // the standard streams.
    if (const int failed = posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ)) {
        *error = ErrorText(failed);
        return -1;
    }
    int status = 0;
    // A signal handled by this process can interrupt the wait; it is then resumed, or the child's
    // status would be lost.
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            *error = ErrorText(errno);
            return -1;
        }
    }
    // A child ended by a signal has no exit status, so it gives -1, which cannot be mistaken for a
    // status of 0 to 255.
    if (!WIFEXITED(status)) {
        *error = QStringLiteral("it ended abnormally");
        return -1;
    }
    return WEXITSTATUS(status);
}

} // namespace common::platform
