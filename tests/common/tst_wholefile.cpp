// Reading and saving whole files against what a hostile or unlucky system offers: pipes and
// device nodes in place of files (made here with mkfifo and mknod, never the real ones), links,
// names at the length limit and not in UTF-8, another writer, a full or read-only tmpfs mounted
// here as root, and the permission cases, as root and as the user "nobody" through setpriv.
#include "common/wholefile.h"

#include "scratchfilesystem.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/xattr.h>
#include <unistd.h>

using namespace common;
using scratch::ReadAll;
using scratch::WriteAll;

namespace {

const QByteArray Old("old content\r\n");
const QByteArray New("the new, longer content\r\n");

mode_t ModeOf(const QString& path) {
    struct stat st;
    return stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode : 0;
}

// Makes the special file `kind` ("FIFO", "character device") at `path`.
bool MakeSpecial(const QString& kind, const QString& path) {
    const QByteArray p = QFile::encodeName(path);
    if (kind == "FIFO")
        return mkfifo(p.constData(), 0644) == 0;
    if (kind == "character device") // the numbers of a null device, in our own folder
        return mknod(p.constData(), S_IFCHR | 0666, makedev(1, 3)) == 0;
    return QDir().mkdir(path);
}

QStringList Entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

bool IsRoot() {
    return geteuid() == 0;
}

} // namespace

class TestWholeFile : public QObject {
    Q_OBJECT
private slots:
    void init();
    void readKinds_data();
    void readKinds();
    void saveRefusesSpecialFiles_data();
    void saveRefusesSpecialFiles();
    void saveKeepsMetadata();
    void saveThroughSymlink();
    void saveHardLinked();
    void leftoverBackup_data();
    void leftoverBackup();
    void saveLongNames_data();
    void saveLongNames();
    void nameNotUtf8();
    void changedByAnotherProgram();
    void fullDisk_data();
    void fullDisk();
    void readOnlyFileSystem();
    void unprivileged();

private:
    QString path(const QString& name) const { return dir_->filePath(name); }
    std::unique_ptr<QTemporaryDir> dir_;
};

void TestWholeFile::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
}

void TestWholeFile::readKinds_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("error"); // empty: the file reads
    QTest::newRow("regular") << "regular"
                             << "";
    QTest::newRow("missing") << "missing"
                             << "The file does not exist.";
    QTest::newRow("folder") << "folder"
                            << "It is a folder, not a file.";
    QTest::newRow("FIFO") << "FIFO"
                          << "It is a FIFO (named pipe), not a regular file: only regular files are read.";
    QTest::newRow("character device") << "character device"
                                      << "It is a character device, not a regular file";
    QTest::newRow("above 256 MiB") << "large"
                                   << "The file is larger than 256 MiB: it is not read.";
    QTest::newRow("symlink to a FIFO") << "link to FIFO"
                                       << "It is a FIFO (named pipe)";
}

// No special file is ever opened: a FIFO without a writer would block here for good.
void TestWholeFile::readKinds() {
    QFETCH(QString, kind);
    QFETCH(QString, error);
    const QString file = path("file");
    if (kind == "regular") {
        QVERIFY(WriteAll(file, Old));
    } else if (kind == "large") { // sparse: costs no disk
        QVERIFY(WriteAll(file, "x") && QFile::resize(file, LargestReadableFile + 1));
    } else if (kind == "link to FIFO") {
        QVERIFY(MakeSpecial("FIFO", path("fifo")) && QFile::link("fifo", file));
    } else if (kind != "missing" && !MakeSpecial(kind, file)) {
        QSKIP("mknod needs root: no device node can be made here.");
    }
    QString reason;
    const std::optional<WholeFile> read = ReadWholeFile(file, LargestReadableFile, &reason);
    QCOMPARE(read.has_value(), error.isEmpty());
    if (read) {
        QCOMPARE(read->bytes, Old);
        QVERIFY(read->identity == IdentityOf(file));
        QCOMPARE(read->identity.size, Old.size());
    } else {
        QVERIFY2(reason.startsWith(error), qPrintable(reason));
    }
}

void TestWholeFile::saveRefusesSpecialFiles_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("error");
    QTest::newRow("FIFO") << "FIFO"
                          << "It is a FIFO (named pipe), not a regular file: only regular files are written.";
    QTest::newRow("character device") << "character device"
                                      << "It is a character device, not a regular file";
    QTest::newRow("folder") << "folder"
                            << "It is a folder, not a file.";
}

// Saving onto a pipe or a device node would replace it with a regular file (as root even a
// null device); it is refused, and the node stays as it was.
void TestWholeFile::saveRefusesSpecialFiles() {
    QFETCH(QString, kind);
    QFETCH(QString, error);
    const QString file = path("node");
    if (!MakeSpecial(kind, file))
        QSKIP("mknod needs root: no device node can be made here.");
    const mode_t before = ModeOf(file);
    const QStringList entries = Entries(dir_->path());
    for (const QString& name : {file, path("link")}) {
        if (name != file)
            QVERIFY(QFile::link("node", name));
        const SaveResult r = SaveWholeFile(name, New);
        QCOMPARE(r.status, SaveStatus::Failed);
        QVERIFY2(r.error.startsWith(error), qPrintable(r.error));
    }
    QCOMPARE(ModeOf(file), before);
    QStringList expected = entries + QStringList{"link"};
    expected.sort();
    QCOMPARE(Entries(dir_->path()), expected);
}

// The new file keeps the old one's permission bits (a read-only file too, which root may save),
// group and extended attributes.
void TestWholeFile::saveKeepsMetadata() {
    if (!IsRoot())
        QSKIP("Giving a file another group needs root; the unprivileged cases are in unprivileged().");
    const QString file = path("meta");
    QVERIFY(WriteAll(file, Old));
    QVERIFY(chown(QFile::encodeName(file).constData(), 0, 65534) == 0);
    const bool xattrs = setxattr(QFile::encodeName(file).constData(), "user.tessarc", "kept", 4, 0) == 0;
    for (const mode_t mode : {mode_t(0444), mode_t(0640), mode_t(02751)}) {
        QVERIFY(chmod(QFile::encodeName(file).constData(), mode) == 0);
        const SaveResult r = SaveWholeFile(file, New + QByteArray::number(mode));
        QVERIFY2(r.saved(), qPrintable(r.error));
        QVERIFY2(r.notKept.isEmpty() && r.notes().isEmpty(), qPrintable(r.notes()));
        QCOMPARE(ModeOf(file) & 07777, mode);
        QCOMPARE(ReadAll(file), New + QByteArray::number(mode));
    }
    struct stat st;
    QVERIFY(stat(QFile::encodeName(file).constData(), &st) == 0);
    QCOMPARE(st.st_gid, gid_t(65534));
    if (xattrs) {
        char value[8] = {};
        QCOMPARE(getxattr(QFile::encodeName(file).constData(), "user.tessarc", value, sizeof value), 4);
        QCOMPARE(QByteArray(value), QByteArray("kept"));
    }
    // A new file gets the usual mode of new files.
    const mode_t mask = umask(0);
    umask(mask);
    QVERIFY(SaveWholeFile(path("fresh"), New).saved());
    QCOMPARE(ModeOf(path("fresh")) & 0777, 0666 & ~mask);
}

void TestWholeFile::saveThroughSymlink() {
    QVERIFY(QDir().mkdir(path("real")));
    QVERIFY(WriteAll(path("real/target"), Old));
    QVERIFY(QFile::link("real/target", path("link")));
    const SaveResult r = SaveWholeFile(path("link"), New);
    QVERIFY2(r.saved(), qPrintable(r.error));
    QVERIFY(QFileInfo(path("link")).isSymLink());
    QCOMPARE(ReadAll(path("real/target")), New);
    QVERIFY(r.identity == IdentityOf(path("real/target")));
    QCOMPARE(Entries(path("real")), QStringList{"target"});
}

// Every link sees the new content; the save says that it was not atomic, and no backup stays.
void TestWholeFile::saveHardLinked() {
    QVERIFY(WriteAll(path("one"), Old));
    QVERIFY(link(QFile::encodeName(path("one")).constData(), QFile::encodeName(path("two")).constData()) ==
            0);
    const FileIdentity before = IdentityOf(path("one"));
    for (const QByteArray& content : {New, QByteArray("short")}) {
        const SaveResult r = SaveWholeFile(path("two"), content);
        QVERIFY2(r.saved(), qPrintable(r.error));
        QVERIFY(r.inPlace);
        QVERIFY2(r.notes().contains("not atomic"), qPrintable(r.notes()));
        QCOMPARE(ReadAll(path("one")), content);
        QCOMPARE(IdentityOf(path("one")).inode, before.inode);
    }
    QCOMPARE(Entries(dir_->path()), (QStringList{"one", "two"}));
}

// What a save of a hard-linked file killed midway leaves: the file cut short, its old content in
// the backup named after it. No save overwrites that backup; restoring puts the content back into
// every link; discarding lets saves go on.
void TestWholeFile::leftoverBackup_data() {
    QTest::addColumn<bool>("restore");
    QTest::newRow("restored") << true;
    QTest::newRow("discarded") << false;
}

void TestWholeFile::leftoverBackup() {
    QFETCH(bool, restore);
    QVERIFY(WriteAll(path("one"), Old.left(3)));
    QVERIFY(link(QFile::encodeName(path("one")).constData(), QFile::encodeName(path("two")).constData()) ==
            0);
    QVERIFY(QFile::link("one", path("soft")));
    QCOMPARE(BackupOf(path("soft")).shown(), path(".one.tessarc-backup"));
    QVERIFY(!HasLeftoverBackup(path("one")));
    QVERIFY(WriteAll(path(".one.tessarc-backup"), Old));
    const FileIdentity before = IdentityOf(path("one"));
    QVERIFY(HasLeftoverBackup(path("soft")));
    for (const char* name : {"one", "soft"}) {
        const SaveResult r = SaveWholeFile(path(name), New);
        QCOMPARE(r.status, SaveStatus::BackupLeft);
        QCOMPARE(r.backup.shown(), path(".one.tessarc-backup"));
        QVERIFY2(r.error.contains(path(".one.tessarc-backup")), qPrintable(r.error));
    }
    QCOMPARE(ReadAll(path("one")), Old.left(3));
    QCOMPARE(ReadAll(path(".one.tessarc-backup")), Old);
    if (restore) {
        QCOMPARE(RestoreBackup(path("one")), std::nullopt);
        QCOMPARE(ReadAll(path("two")), Old);
        QCOMPARE(IdentityOf(path("one")).inode, before.inode);
    } else {
        QCOMPARE(DiscardBackup(path("one")), std::nullopt);
    }
    QVERIFY(!HasLeftoverBackup(path("one")));
    QVERIFY(SaveWholeFile(path("one"), New).saved());
    QCOMPARE(ReadAll(path("two")), New);
    QCOMPARE(Entries(dir_->path()), (QStringList{"one", "soft", "two"}));
}

void TestWholeFile::saveLongNames_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("248 bytes") << QString(248, u'a');
    QTest::newRow("249 bytes") << QString(249, u'b');
    QTest::newRow("255 bytes") << QString(255, u'c');
    QTest::newRow("254 bytes of two-byte letters") << QString(127, QChar(0xe9));
}

// QSaveFile's temporary name would not fit beside these; the save still works, keeps the
// mode and leaves nothing behind.
void TestWholeFile::saveLongNames() {
    QFETCH(QString, name);
    const QString file = path(name);
    QVERIFY(!SaveWholeFile(file, Old).error.size());
    QCOMPARE(ReadAll(file), Old);
    QVERIFY(QFile::setPermissions(file,
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup));
    const SaveResult r = SaveWholeFile(file, New);
    QVERIFY2(r.saved(), qPrintable(r.error));
    QCOMPARE(ReadAll(file), New);
    QCOMPARE(ModeOf(file) & 0777, mode_t(0640));
    QCOMPARE(Entries(dir_->path()), QStringList{name});
}

// A name that is not UTF-8, given as bytes (as a command-line argument is), reads and saves.
void TestWholeFile::nameNotUtf8() {
    const QByteArray bytes = QFile::encodeName(dir_->path()) + "/n\xff\xe9.OBS";
    const QString argument = ArgumentText(bytes);
    QCOMPARE(FilePath(argument).native(), bytes);
    QVERIFY(!FilePath(argument).hasQtName());
    QVERIFY(SaveWholeFile(argument, Old).saved());
    QVERIFY(SaveWholeFile(argument, New).saved());
    QString error;
    const auto read = ReadWholeFile(FilePath::FromNative(bytes), 100, &error);
    QVERIFY2(read, qPrintable(error));
    QCOMPARE(read->bytes, New);
    QVERIFY(Entries(dir_->path()).isEmpty()); // no temporary beside it (QDir cannot list the file)
    QVERIFY(unlink(bytes.constData()) == 0);  // nor can QTemporaryDir remove it
    // Valid UTF-8 stays plain text; a lone 0xC3 at the end is one escape.
    QCOMPARE(ArgumentText("caf\xc3\xa9"), QString::fromUtf8("caf\xc3\xa9"));
    // Bytes cut or stray after a character beyond U+FFFF, whose second half lies in the escapes' range.
    for (const QByteArray& argument : {QByteArray("caf\xc3"), QByteArray("\xf0\xa2\xa2\xa2\xa2\xf5"),
                                       QByteArray("\x82\xf1\xf1\xf1\xf1\x82")})
        QCOMPARE(FilePath(ArgumentText(argument)).native(), argument);
}

// A second writer saves first: the first one's save is held back, whatever the second changed.
void TestWholeFile::changedByAnotherProgram() {
    const QString file = path("shared");
    QVERIFY(WriteAll(file, Old));
    QString error;
    const FileIdentity opened = ReadWholeFile(file, 1000, &error)->identity;
    const auto stale = [&](const QString& change) {
        const SaveResult r = SaveWholeFile(file, New, {opened});
        return r.status == SaveStatus::ChangedOnDisk && r.error.contains("changed by another program")
                   ? QString()
                   : change + ": " + r.error;
    };
    // The same size and content, only a new modification time (file times are as coarse as the
    // kernel's clock tick, so the rewrite waits for the next one).
    QTest::qSleep(30);
    QVERIFY(WriteAll(file, Old));
    QCOMPARE(stale("rewritten"), QString());
    QVERIFY(WriteAll(file, "other"));
    QCOMPARE(stale("other content"), QString());
    QVERIFY(QFile::remove(file));
    QCOMPARE(stale("deleted"), QString());
    QVERIFY(WriteAll(file, "theirs"));
    // With the identity of its own last save, the next save goes through.
    const FileIdentity now = IdentityOf(file);
    const SaveResult mine = SaveWholeFile(file, New, {now});
    QVERIFY(mine.saved());
    QVERIFY(SaveWholeFile(file, Old, {mine.identity}).saved());
}

void TestWholeFile::fullDisk_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("hardLinked");
    QTest::newRow("usual name") << "event.OBS" << false;
    QTest::newRow("name of 252 bytes") << QString(252, u'n') << false;
    QTest::newRow("hard-linked") << "event.OBS" << true;
}

// A save that does not fit leaves the old file whole, says why, and leaves nothing behind.
void TestWholeFile::fullDisk() {
    QFETCH(QString, name);
    QFETCH(bool, hardLinked);
    const QString folder = path("small");
    scratch::SmallFileSystem fs(folder, 64);
    if (!fs.mounted())
        QSKIP("Cannot mount a small tmpfs here (needs root and the mount command).");
    const QString file = folder + '/' + name;
    QVERIFY(WriteAll(file, Old));
    if (hardLinked)
        QVERIFY(QFile::link(file, folder + "/soft") &&
                link(QFile::encodeName(file).constData(), QFile::encodeName(folder + "/hard").constData()) ==
                    0);
    QVERIFY(fs.fill(folder + "/filler", 2048));
    const QStringList entries = Entries(folder);
    const SaveResult r = SaveWholeFile(file, QByteArray(32 << 10, 'n'));
    QCOMPARE(r.status, SaveStatus::Failed);
    QVERIFY2(r.error.contains("No space left on device"), qPrintable(r.error));
    QCOMPARE(ReadAll(file), Old);
    QCOMPARE(Entries(folder), entries);
}

void TestWholeFile::readOnlyFileSystem() {
    const QString folder = path("ro");
    scratch::SmallFileSystem fs(folder, 64);
    if (!fs.mounted())
        QSKIP("Cannot mount a small tmpfs here (needs root and the mount command).");
    QVERIFY(WriteAll(folder + "/event.OBS", Old));
    QVERIFY(fs.setReadOnly(true));
    for (const QString name : {"event.OBS", "new.OBS"}) {
        const SaveResult r = SaveWholeFile(folder + '/' + name, New);
        QCOMPARE(r.status, SaveStatus::Failed);
        QCOMPARE(r.error, "The folder " + folder + " cannot be written to: Read-only file system");
    }
    QCOMPARE(ReadAll(folder + "/event.OBS"), Old);
}

// As an unprivileged user: a read-only folder is named, an unreadable file is not called
// missing, a read-only file is not replaced, and a group the user may not give is reported. As
// root the test runs itself as "nobody" on files root has prepared.
void TestWholeFile::unprivileged() {
    const QString given = qEnvironmentVariable("TESSARC_UNPRIVILEGED_FOLDER");
    if (IsRoot()) {
        const QString setpriv = QStandardPaths::findExecutable("setpriv");
        if (setpriv.isEmpty())
            QSKIP("Running as root without setpriv: the unprivileged cases cannot be run.");
        const QString folder = path("nobody");
        QVERIFY(QDir().mkdir(folder));
        QVERIFY(chmod(QFile::encodeName(dir_->path()).constData(), 0711) == 0);
        QVERIFY(chown(QFile::encodeName(folder).constData(), 65534, 65534) == 0);
        QVERIFY(WriteAll(folder + "/grouped", Old));
        QVERIFY(chown(QFile::encodeName(folder + "/grouped").constData(), 65534, 0) == 0);
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("TESSARC_UNPRIVILEGED_FOLDER", folder);
        child.setProcessEnvironment(env);
        child.start(setpriv, {"--reuid=65534", "--regid=65534", "--clear-groups", "--",
                              QCoreApplication::applicationFilePath(), "unprivileged"});
        QVERIFY(child.waitForFinished(60000));
        QVERIFY2(child.exitCode() == 0, child.readAllStandardOutput().constData());
        return;
    }
    const QString folder = given.isEmpty() ? dir_->path() : given;
    const QString sub = folder + "/readonly";
    QVERIFY(QDir().mkdir(sub) && WriteAll(sub + "/event.OBS", Old));
    QVERIFY(chmod(QFile::encodeName(sub).constData(), 0555) == 0);
    for (const QString name : {"event.OBS", "new.OBS"})
        QCOMPARE(SaveWholeFile(sub + '/' + name, New).error,
                 "The folder " + sub + " cannot be written to: Permission denied");

    QVERIFY(WriteAll(folder + "/locked", Old) &&
            chmod(QFile::encodeName(folder + "/locked").constData(), 0) == 0);
    QString error;
    QVERIFY(!ReadWholeFile(folder + "/locked", 100, &error));
    QCOMPARE(error, QString("Permission denied"));

    QVERIFY(WriteAll(folder + "/ro", Old) && chmod(QFile::encodeName(folder + "/ro").constData(), 0444) == 0);
    QCOMPARE(SaveWholeFile(folder + "/ro", New).error,
             QString("The file cannot be written: Permission denied"));
    QCOMPARE(ReadAll(folder + "/ro"), Old);

    if (given.isEmpty())
        QSKIP("No file of a group this user is not in was prepared (that needs root).");
    const SaveResult r = SaveWholeFile(folder + "/grouped", New);
    QVERIFY2(r.saved(), qPrintable(r.error));
    QCOMPARE(r.notKept, QStringList{"the group"});
    QVERIFY(r.notes().contains("could not keep the group"));
}

QTEST_GUILESS_MAIN(TestWholeFile)
#include "tst_wholefile.moc"
