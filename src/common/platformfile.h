#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

// The thin platform layer under the program's file reading and saving: file names as the system
// spells them, a file's kind and identity, and the few operations that need the system's own
// calls (reading without ever blocking on a pipe, keeping a file's metadata, replacing a file
// through a temporary of a short name, writing a hard-linked file in place). The POSIX form is
// platformfile_posix.cpp; platformfile_portable.cpp does what Qt alone can on other systems.
namespace common {

/// The text of a command-line argument. Valid UTF-8 is decoded as such; in other bytes each byte
/// that is not part of valid UTF-8 becomes the lone surrogate U+DC80 + (byte - 0x80), which no
/// decoded text holds otherwise, so that FilePath gets the argument's bytes back exactly.
QString ArgumentText(const QByteArray& bytes);

/// A file name as the system's bytes. Built from a QString (encoded as QFile does; the escapes
/// of ArgumentText turned back into their bytes), so that a name that is not valid UTF-8 still
/// names its file.
class FilePath {
public:
    FilePath() = default;
    FilePath(const QString& path); // implicit: every QString path converts
    static FilePath FromNative(const QByteArray& bytes);

    const QByteArray& native() const { return native_; }
    bool isEmpty() const { return native_.isEmpty(); }
    /// The name for messages (bytes that are not UTF-8 shown as replacement characters).
    QString shown() const;
    /// Whether a QString names exactly this file (false for a name that is not valid UTF-8).
    bool hasQtName() const;
    QString qtName() const;
    /// The folder the file lies in ("." for a bare name) and the last component, as bytes.
    FilePath folder() const;
    QByteArray fileNameBytes() const;

private:
    QByteArray native_;
};

enum class FileKind { Missing, Regular, Folder, Fifo, CharDevice, BlockDevice, Socket, Other };

/// "a FIFO (named pipe)", "a character device", ... for messages; "a file" for a regular one.
QString KindName(FileKind kind);

/// What tells one file from another and one version of it from the next. Two identities of the
/// same file and content have the same fields; a save by anyone changes the size, the
/// modification time or (an atomic save) the inode.
struct FileIdentity {
    bool known = false; ///< false: the file did not exist or could not be examined
    std::uint64_t device = 0, inode = 0;
    std::int64_t size = 0;    ///< bytes
    std::int64_t mtimeNs = 0; ///< modification time, nanoseconds since 1970
    bool operator==(const FileIdentity&) const = default;
    /// The same file (device and inode), whatever its content now.
    bool sameFile(const FileIdentity& other) const {
        return known && other.known && device == other.device && inode == other.inode;
    }
};

/// A file's state, symlinks followed.
struct FileStatus {
    FileKind kind = FileKind::Missing;
    int error = 0; ///< the system's error number when the file could not be examined (0 if it could)
    FileIdentity identity;
    std::uint32_t permissions = 0; ///< the mode's permission bits (07777)
    std::uint32_t owner = 0, group = 0;
    std::uint64_t links = 1;
};

namespace platform {

/// The system's text for an error number ("No space left on device").
QString ErrorText(int error);

/// The state of the file `path` names, following symlinks. Never opens the file.
FileStatus Stat(const FilePath& path);

/// The name of the file that `path` finally names once its symlinks are followed (a dangling
/// link gives where it points); `path` itself when it is no link.
FilePath ResolveLinks(const FilePath& path);

/// Why the folder cannot take a new file (an error number, 0 when it can).
int FolderWriteError(const FilePath& folder);
/// Why the existing file cannot be written (an error number, 0 when it can).
int FileWriteError(const FilePath& path);

enum class ReadOutcome { Read, Missing, NotRegular, TooLarge, Failed };

struct ReadResult {
    ReadOutcome outcome = ReadOutcome::Failed;
    QByteArray bytes;
    FileStatus status; ///< as found when the file was opened
    int error = 0;     ///< for Failed
};

/// Reads a regular file whole. The type is tested before the file is opened, and again on the
/// open file, so a FIFO or device never blocks or streams; a file above `maxBytes` is refused
/// before anything is read (also one that grows past it while being read).
ReadResult ReadRegularFile(const FilePath& path, std::int64_t maxBytes);

/// Gives the open file `fd` the permission bits, owner, group and extended attributes that
/// `old` (the file at `oldPath`) has. Returns what could not be kept, in words ("the group").
QStringList KeepMetadata(int fd, const FileStatus& old, const FilePath& oldPath);

/// Writes `bytes` to a new file of a short name in the folder of `target`, flushes it to disk,
/// gives it `old`'s metadata when `old` is given, and renames it over `target`. On failure
/// nothing is left behind and the error number is returned (0 on success).
int ReplaceThroughShortName(const FilePath& target, const QByteArray& bytes, const FileStatus* old,
                            QStringList* notKept);

/// Writes `bytes` to the new file `path` (readable and writable by its owner only), never over
/// an existing one (EEXIST), and flushes the file and its folder to disk, so that the file is
/// there whole after a crash. Returns 0 or an error number; on failure nothing is left behind.
int WriteNewFileSynced(const FilePath& path, const QByteArray& bytes);

/// Removes a file and flushes its folder to disk; true when it is gone.
bool RemoveFileSynced(const FilePath& path);

/// Overwrites the existing regular file `path` in place with `bytes` (its inode, and so every
/// hard link, keeps), truncates it to their size and flushes it to disk. Returns 0 or an error
/// number; `expectedInode` guards against a file swapped in meanwhile.
int OverwriteInPlace(const FilePath& path, const QByteArray& bytes, std::uint64_t expectedInode);

/// The entries of a folder (every name but "." and ".."), each as the folder's path joined to
/// the entry's name, in the order of their name bytes. Empty, and *error set, when the folder
/// cannot be read.
std::vector<FilePath> FolderEntries(const FilePath& folder, int* error);

/// Removes a file; true when it is gone.
bool RemoveFile(const FilePath& path);

/// Runs `program` with exactly these argument bytes (a file name that is not UTF-8 included),
/// sharing this process's standard input, output and error, and waits for it. Returns its exit
/// status, or -1 when it could not be started or did not end normally (the reason in *error).
int RunProgram(const FilePath& program, const QList<QByteArray>& args, QString* error);

} // namespace platform
} // namespace common
