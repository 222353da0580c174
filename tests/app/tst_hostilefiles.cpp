// Hostile files through the recording window: strange files chosen for Open, a data root without
// its series folders when the plot window reduces, and saving onto a folder or file system that
// refuses the write. Each ends in its defined result or a clear message, and the window keeps
// its data and stays usable. Big files are made at run time in the fixture's scratch folder.
#include "recordwindowfixture.h"

#include "obsfile/details.h"

#include "app/plotwindow.h"

#include "astro/astro.h"
#include "obsfile/records.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStatusBar>
#include <QTest>

#include <cmath>
#include <optional>

#include <unistd.h>

using L = RecordWindowFixture;

namespace {

const QString CrLf = QStringLiteral("\r\n");

QString Header() {
    obsfile::EventHeader h;
    h.Asteroid = "(704) Interamnia";
    h.Year = "2002";
    h.Month = "7";
    h.Day = "14";
    h.Star = "TYC5678";
    h.RAH = "18";
    h.RAM = "23";
    h.RAS = "45.678";
    h.DD = "-5";
    h.DM = "30";
    h.DS = "12.3";
    h.DRA = "2.345";
    h.DDec = "-12.34";
    h.Parallax = "4.41";
    return obsfile::EncodeHeader(h);
}

// Two observers with both times, from the reduction's example event.
const QStringList Records = {
    QStringLiteral("  1Anna Berg         113412.5 48 845.0 5202115 7.32211512.87"),
    QStringLiteral("  2Carl Dorn         12 133.2 475510.412102115 6.95211513.40"),
};

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

bool WriteAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray HostileBytes(const QString& kind) {
    const QByteArray header = Header().toLatin1() + "\r\n";
    if (kind == "header only")
        return header;
    if (kind == "1 byte")
        return "7";
    if (kind == "1 byte, a line end")
        return "\n";
    if (kind == "20 MB of one line")
        return QByteArray(20 << 20, 'x');
    if (kind == "20 MB record line")
        return header + QByteArray(20 << 20, '9') + "\r\n" + Records[1].toLatin1() + "\r\n";
    // Windows-1252 letters (invalid as UTF-8), bytes the code page leaves undefined, and line
    // ends of all three kinds; the last line has none.
    return header + "  1Ren\xe9 Ga\xdf" + "\n" + Records[1].toLatin1() + "\r" + "\x81\x8d\x8f\x90\x9d\xff" +
           "\r\n" + Records[0].toLatin1();
}

// The character the test expects for each byte of `bytes` read as Windows-1252. The code page
// leaves five bytes undefined; they are read as the C1 control of the same value.
QString Cp1252(const QByteArray& bytes) {
    QString text = QString::fromLatin1(bytes);
    const QString high = QStringLiteral("\u20ac\u0081\u201a\u0192\u201e\u2026\u2020\u2021\u02c6\u2030\u0160"
                                        "\u2039\u0152\u008d\u017d\u008f\u0090\u2018\u2019\u201c\u201d\u2022"
                                        "\u2013\u2014\u02dc\u2122\u0161\u203a\u0153\u009d\u017e\u0178");
    for (QChar& c : text)
        if (c.unicode() >= 0x80 && c.unicode() < 0xa0)
            c = high[c.unicode() - 0x80];
    return text;
}

// The state a test compares before and after a command that must not change it.
struct WindowState {
    QStringList lines;
    QStringList boxes;
    bool dataChanged;
    QString fileName, caption;
    bool operator==(const WindowState&) const = default;
};

WindowState StateOf(const RecordWindowFixture& f) {
    QStringList boxes;
    for (QLineEdit* box : f.window->findChildren<QLineEdit*>())
        boxes << box->objectName() + '=' + box->text();
    return {f.lines(), boxes, f.document.isModified(), f.document.filePath(), f.title()};
}

// Adds a record, saves under a new name and reads the file back: the window works with what it
// holds.
void CheckStillUsable(RecordWindowFixture& f) {
    // Save keeps what follows the header's fixed columns.
    const QString header = obsfile::WithTail(obsfile::EncodeHeader(f.document.eventTexts()),
                                             f.document.data().headerLine(), obsfile::HeaderDetailColumn);
    f.addObserver("After", "12");
    QVERIFY(f.document.isModified());
    const QStringList lines = f.lines();
    f.dialogs.choose(f.path("again.OBS"));
    QVERIFY(f.window->files()->saveFileAs());
    QVERIFY(!f.document.isModified());
    f.dialogs.choose(f.path("again.OBS"));
    f.window->files()->openFile();
    QCOMPARE(f.lines(), lines);
    QCOMPARE(f.document.data().headerLine(), header);
}

// Mounts a small tmpfs on a folder and unmounts it when it goes.
class SmallFileSystem {
public:
    explicit SmallFileSystem(const QString& folder) : folder_(folder) {
        QDir().mkpath(folder);
        mounted_ = Run({"-t", "tmpfs", "-o", "size=64k", "tmpfs", folder});
    }
    ~SmallFileSystem() {
        if (mounted_)
            Run({"-o", "remount,rw", folder_}), QProcess::execute("umount", {folder_});
    }
    bool mounted() const { return mounted_; }
    bool remountReadOnly(bool ro) { return Run({"-o", ro ? "remount,ro" : "remount,rw", folder_}); }

private:
    static bool Run(const QStringList& args) {
        QProcess p;
        p.start("mount", args);
        return p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }
    QString folder_;
    bool mounted_ = false;
};

// Fills the file system of `folder` with `filler`, then frees `spare` bytes of it.
bool Fill(const QString& filler, qint64 spare) {
    QFile f(filler);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    const QByteArray block(4096, 'f');
    while (f.write(block) == block.size()) {
    }
    f.close();
    return QFile::resize(filler, std::max<qint64>(0, QFileInfo(filler).size() - spare));
}

} // namespace

class TestHostileFiles : public QObject {
    Q_OBJECT

private slots:
    void openHostileFile_data();
    void openHostileFile();
    void openUnreadableFile();
    void missingSeriesFolder_data();
    void missingSeriesFolder();
    void saveUnderFaults_data();
    void saveUnderFaults();
    void implausibleRecordTold();
    void leftoverBackup_data();
    void leftoverBackup();
    void commandLineName_data();
    void commandLineName();
    void allocationFailure_data();
    void allocationFailure();
};

// Empty files, folders, NUL bytes, long lines and more than 32767 lines are in tst_filecommands.
void TestHostileFiles::openHostileFile_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("headerChars");
    QTest::addColumn<int>("lineCount");
    QTest::newRow("header only") << "header only" << 76 << 0;
    QTest::newRow("1 byte") << "1 byte" << 1 << 0;
    QTest::newRow("1 byte, a line end") << "1 byte, a line end" << 0 << 0;
    QTest::newRow("20 MB of one line") << "20 MB of one line" << (20 << 20) << 0;
    QTest::newRow("20 MB record line") << "20 MB record line" << 76 << 2;
    QTest::newRow("invalid UTF-8, mixed line ends") << "invalid UTF-8" << 76 << 4;
}

void TestHostileFiles::openHostileFile() {
    QFETCH(QString, kind);
    QFETCH(int, headerChars);
    QFETCH(int, lineCount);
    RecordWindowFixture f;
    QVERIFY(f.showActive());
    f.open(Records, Header());
    f.type("txtName", "typed");
    const QByteArray bytes = HostileBytes(kind);
    QVERIFY(WriteAll(f.path("hostile.OBS"), bytes));

    f.dialogs.choose(f.path("hostile.OBS"));
    f.window->files()->openFile();
    QTest::qWait(50); // the list paints its lines
    QVERIFY(f.dialogs.allAnswersUsed());
    QVERIFY2(f.dialogs.messages.isEmpty(), qPrintable(f.dialogs.messages.value(0).text.left(200)));
    QCOMPARE(f.document.data().headerLine().size(), headerChars);
    QCOMPARE(f.lines().size(), lineCount);
    QCOMPARE(f.box("txtAsteroid")->text(), f.document.data().headerLine().left(20));
    QVERIFY(!f.document.isModified());
    QCOMPARE(f.title(), QString("Record Observations - hostile.OBS"));
    if (lineCount == 0) // no line to select: the observer boxes keep what they held
        QCOMPARE(f.box("txtName")->text(), QString("typed"));
    else
        QCOMPARE(f.box("txtName")->text(), obsfile::DecodeObservation(f.lines().first()).Name);
    if (kind == "invalid UTF-8") {
        QCOMPARE(f.lines(), (QStringList{Cp1252("  1Ren\xe9 Ga\xdf"), Records[1],
                                         Cp1252("\x81\x8d\x8f\x90\x9d\xff"), Records[0]}));
        // Save gives every byte back, each line now ended by CR LF.
        QVERIFY(f.window->files()->saveFile());
        QByteArray expected = bytes;
        expected.replace("\r\n", "\n").replace('\r', '\n').replace("\n", "\r\n");
        QCOMPARE(ReadAll(f.path("hostile.OBS")), expected + "\r\n");
    }
    CheckStillUsable(f);
}

void TestHostileFiles::openUnreadableFile() {
    RecordWindowFixture f;
    f.open(Records, Header());
    f.type("txtStar", "typed");
    const QString path = f.path("locked.OBS");
    QVERIFY(WriteAll(path, Header().toLatin1() + "\r\n"));
    QVERIFY(QFile::setPermissions(path, QFileDevice::Permissions()));
    if (QFile file(path); file.open(QIODevice::ReadOnly))
        QSKIP("Running as root (or with rights that read any file): no file can be made unreadable.");
    const WindowState before = StateOf(f);
    f.dialogs.choose(path);
    f.dialogs.answer(Dialogs::Ok);
    f.window->files()->openFile();
    const auto& m = f.dialogs.messages.last();
    QCOMPARE(m.icon, Dialogs::Icon::Stop);
    QVERIFY2(m.text.contains(path) && m.text.contains("Permission denied"), qPrintable(m.text));
    QVERIFY(StateOf(f) == before);
    CheckStillUsable(f);
}

// Without moon/ or planets/ the plot window still reduces and draws, and its status line names
// the missing file.
void TestHostileFiles::missingSeriesFolder_data() {
    QTest::addColumn<QString>("kept");
    QTest::addColumn<QString>("missing");
    QTest::newRow("moon/ missing") << "planets/earth.dat"
                                   << "moon/nutation.dat";
    QTest::newRow("planets/ missing") << "moon/nutation.dat"
                                      << "planets/earth.dat";
}

void TestHostileFiles::missingSeriesFolder() {
    QFETCH(QString, kept);
    QFETCH(QString, missing);
    RecordWindowFixture f;
    const QDir root(f.path("root"));
    QVERIFY(root.mkpath(QFileInfo(kept).path()));
    QVERIFY(QFile::copy(qEnvironmentVariable("TESSARC_BIN_DIR") + '/' + kept, root.filePath(kept)));
    f.document.setDataSet(astro::DataSet(root.path().toStdString()));

    f.open(Records, Header());
    f.addObserver("Typed");
    const WindowState before = StateOf(f);
    f.window->plotObservations();
    QCOMPARE(f.plotRequests, 1);
    PlotWindow& w = f.plotWindow();
    f.activatePlot();
    const QString status = w.statusBar()->currentMessage();

    QVERIFY2(status.contains(missing) && !status.contains(kept), qPrintable(status));
    QVERIFY(f.dialogs.messages.isEmpty());
    QCOMPARE(w.reduction().ChordX.size(), size_t(3));
    QVERIFY(std::isfinite(w.reduction().ChordX[0][0]) && w.reduction().ChordX[0][0] != reduce::NoValue);
    int drawn = 0;
    const QImage image = w.plotImage();
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            drawn += image.pixelColor(x, y) != QColor(Qt::black) ? 1 : 0;
    QVERIFY(drawn > 100);
    QVERIFY(StateOf(f) == before);
}

// A save that the system refuses leaves the old file whole, keeps DataChanged, names the file
// and the reason, and leaves nothing behind; once the fault is gone, Save works again.
void TestHostileFiles::saveUnderFaults_data() {
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("reason");
    QTest::newRow("read-only folder") << "read-only folder"
                                      << "The folder FOLDER cannot be written to: Permission denied";
    QTest::newRow("read-only file system") << "read-only file system"
                                           << "The folder FOLDER cannot be written to: Read-only file system";
    QTest::newRow("full file system") << "full file system"
                                      << "No space left on device";
}

void TestHostileFiles::saveUnderFaults() {
    QFETCH(QString, fault);
    QFETCH(QString, reason);
    RecordWindowFixture f;
    const QString folder = f.path("target");
    reason.replace("FOLDER", QDir::toNativeSeparators(folder));
    std::optional<SmallFileSystem> fs;
    if (fault == "read-only folder") {
        QVERIFY(QDir().mkpath(folder));
    } else {
        fs.emplace(folder);
        if (!fs->mounted())
            QSKIP("Cannot mount a small tmpfs here (needs root and the mount command).");
    }
    const QString path = folder + "/event.OBS";
    const QByteArray old = (Header() + CrLf + Records.join(CrLf) + CrLf).toLatin1();
    QVERIFY(WriteAll(path, old));
    f.dialogs.choose(path);
    f.window->files()->openFile();
    // About 18 KB to write: more than the 8 KiB the full file system has left.
    for (int i = 0; i < 300; ++i)
        f.addObserver(QString("Observer %1").arg(i), "12");
    const WindowState before = StateOf(f);

    const QString filler = folder + "/filler";
    if (fault == "read-only folder") {
        QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        if (QFile probe(folder + "/probe"); probe.open(QIODevice::WriteOnly)) {
            probe.remove();
            QFile::setPermissions(folder,
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            QSKIP("Running as root, which writes into read-only folders; the read-only file system row "
                  "makes the same fault for root.");
        }
    } else if (fault == "read-only file system") {
        QVERIFY(fs->remountReadOnly(true));
    } else {
        QVERIFY(Fill(filler, 8192));
    }
    QStringList entries = QDir(folder).entryList(QDir::Files | QDir::Hidden);

    f.dialogs.answer(Dialogs::Ok);
    QVERIFY(!f.window->files()->saveFile());
    const auto& m = f.dialogs.messages.last();
    QCOMPARE(m.icon, Dialogs::Icon::Stop);
    QVERIFY2(m.text.contains(QDir::toNativeSeparators(path)) && m.text.contains(reason), qPrintable(m.text));
    QCOMPARE(ReadAll(path), old);
    QVERIFY(StateOf(f) == before);
    QVERIFY(f.document.isModified());
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), entries); // no temporary file left

    if (fault == "read-only folder")
        QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                  QFileDevice::ExeOwner));
    else if (fault == "read-only file system")
        QVERIFY(fs->remountReadOnly(false));
    else
        QVERIFY(QFile::remove(filler));
    QVERIFY(f.window->files()->saveFile());
    QVERIFY(!f.document.isModified());
    QCOMPARE(ReadAll(path),
             (f.document.data().headerLine() + CrLf + before.lines.join(CrLf) + CrLf).toLatin1());
}

// A clock correction beyond a day is told in the plot window, with the record left out of the fit.
void TestHostileFiles::implausibleRecordTold() {
    RecordWindowFixture f;
    f.open({Records[0], Records[1] + "|offset=100000000"}, Header());
    f.window->plotObservations();
    f.activatePlot();
    const QString status = f.plotWindow().statusBar()->currentMessage();
    QVERIFY2(status.contains(
                 "Record 2 is left out of the fit: its clock correction offset=1e+08 s is beyond a day."),
             qPrintable(status));
}

// A save of a hard-linked file killed midway: the file cut short, its old content in the backup.
// Open offers to restore it; kept, the backup stops every save until the user discards it.
void TestHostileFiles::leftoverBackup_data() {
    QTest::addColumn<bool>("restore");
    QTest::newRow("restored on open") << true;
    QTest::newRow("kept, then discarded on save") << false;
}

void TestHostileFiles::leftoverBackup() {
    QFETCH(bool, restore);
    RecordWindowFixture f;
    const QString path = f.path("event.OBS"), backup = f.path(".event.OBS.tessarc-backup");
    const QByteArray whole = (Header() + CrLf + Records.join(CrLf) + CrLf).toLatin1();
    const QByteArray cut = whole.left(Header().size() + 2 + 20);
    QVERIFY(WriteAll(path, cut) && WriteAll(backup, whole));
    QVERIFY(::link(QFile::encodeName(path).constData(), QFile::encodeName(f.path("link.OBS")).constData()) ==
            0);

    f.dialogs.choose(path);
    f.dialogs.answer(restore ? Dialogs::Yes : Dialogs::No);
    f.window->files()->openFile();
    QVERIFY(f.dialogs.allAnswersUsed());
    const auto& offer = f.dialogs.messages.first();
    QVERIFY2(offer.text.contains(QDir::toNativeSeparators(backup)) && offer.text.contains("Restore"),
             qPrintable(offer.text));
    if (restore) {
        QCOMPARE(f.list()->model()->rowCount(), Records.size());
        QCOMPARE(ReadAll(f.path("link.OBS")), whole);
        QVERIFY(!QFile::exists(backup));
        return;
    }
    QCOMPARE(ReadAll(path), cut);
    f.addObserver("Eva Falk", "12");
    f.dialogs.answer(Dialogs::No);
    QVERIFY(!f.window->files()->saveFile());
    QVERIFY2(f.dialogs.messages.last().text.contains("Discard the backup"),
             qPrintable(f.dialogs.messages.last().text));
    QCOMPARE(ReadAll(path), cut);
    QCOMPARE(ReadAll(backup), whole);
    f.dialogs.answer(Dialogs::Yes);
    f.dialogs.answer(Dialogs::Ok); // the note that the save was not atomic
    QVERIFY(f.window->files()->saveFile());
    QVERIFY(!QFile::exists(backup));
    QVERIFY(ReadAll(f.path("link.OBS")).contains("Eva Falk"));
}

// The file named on the command line, given as bytes and relative to the current folder. A name
// with a byte that is not UTF-8 is refused even where the name its text would give exists:
// "ev\xff.OBS" must not open "ev\uFFFD.OBS".
void TestHostileFiles::commandLineName_data() {
    QTest::addColumn<QByteArrayList>("args");
    QTest::addColumn<QString>("opened");
    QTest::addColumn<QString>("message");
    QTest::newRow("a name") << QByteArrayList{"-x", "ev.OBS"} << "ev.OBS"
                            << "";
    QTest::newRow("a name after --") << QByteArrayList{"--", "-ev.OBS"} << "-ev.OBS"
                                     << "";
    QTest::newRow("options only") << QByteArrayList{"-x"} << ""
                                  << "";
    QTest::newRow("byte 0xff in the name")
        << QByteArrayList{"ev\xff.OBS"} << ""
        << "Cannot open the file\r\nev\uFFFD.OBS\r\n\r\nIts name is not valid in the system's character "
           "encoding (the characters shown as \uFFFD), so the program cannot use it. Rename the file, then "
           "open it.";
    QTest::newRow("two names")
        << QByteArrayList{"ev.OBS", "ev.OBS"} << ""
        << "Only one observation file can be opened at a time; no file has been opened.";
}

void TestHostileFiles::commandLineName() {
    QFETCH(QByteArrayList, args);
    QFETCH(QString, opened);
    QFETCH(QString, message);
    RecordWindowFixture f;
    obsfile::ObservationFile file;
    file.headerLine = Header();
    file.lines = Records;
    for (const QString name : {"ev.OBS", "-ev.OBS", "ev\uFFFD.OBS"})
        QVERIFY(obsfile::WriteObservationFile(f.path(name), file, nullptr));
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(f.scratch.path()));
    if (!message.isEmpty())
        f.dialogs.answer(Dialogs::Ok);
    f.window->files()->openCommandLine(args);
    QDir::setCurrent(before);
    QVERIFY(f.dialogs.allAnswersUsed());
    QCOMPARE(f.dialogs.messages.value(0).text, message);
    QCOMPARE(f.document.filePath(), opened.isEmpty() ? QString() : f.path(opened));
    QCOMPARE(f.lines(), opened.isEmpty() ? QStringList() : Records);
}

// An allocation that fails inside a command (faked where the command asks for a file, or in the
// plot window's start) ends the command with a message; the program, the typed record and the
// unsaved list stay.
void TestHostileFiles::allocationFailure_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("inChooser");  // else in the plot window's start
    QTest::addColumn<bool>("asksToSave"); // Open asks about the unsaved list first: No
    QTest::newRow("Open") << "mnuOpen"
                          << "Open" << true << true;
    QTest::newRow("Save As") << "mnuSaveAs"
                             << "Save As" << true << false;
    QTest::newRow("Import table") << "mnuImportTable"
                                  << "Import table" << true << false;
    QTest::newRow("Export table") << "mnuExportTable"
                                  << "Export table" << true << false;
    QTest::newRow("Plot") << "mnuPlot"
                          << "Plot" << false << false;
}

void TestHostileFiles::allocationFailure() {
    QFETCH(QString, command);
    QFETCH(QString, name);
    QFETCH(bool, inChooser);
    QFETCH(bool, asksToSave);
    RecordWindowFixture f;
    QVERIFY(f.showActive());
    f.open(Records, Header());
    f.addObserver("Unsaved", "12");
    f.type("txtName", "typed");
    const WindowState before = StateOf(f);
    if (inChooser)
        f.dialogs.failChooserAllocation();
    else
        QObject::connect(f.window.get(), &RecordWindow::plotRequested, [] { throw std::bad_alloc(); });
    if (asksToSave)
        f.dialogs.answer(Dialogs::No);
    f.dialogs.answer(Dialogs::Ok);
    QAction* action = f.window->findChild<QAction*>(command);
    QVERIFY(action);
    action->trigger();
    QVERIFY(f.dialogs.allAnswersUsed());
    QCOMPARE(f.dialogs.messages.size(), asksToSave ? 2 : 1);
    QCOMPARE(
        f.dialogs.messages.last().text,
        QStringLiteral("There is not enough memory to complete \"%1\". The command has been stopped; the "
                       "data are as they were before it.")
            .arg(name));
    QCOMPARE(StateOf(f), before);
    CheckStillUsable(f);
}

QTEST_MAIN(TestHostileFiles)
#include "tst_hostilefiles.moc"
