// tessarc-reduce's outputs under hostile conditions: standard output on /dev/full, plot files
// onto pipes, device nodes (made here, never the real ones), the observation file itself, a
// full tmpfs (mounted here as root), names that are not UTF-8, and inputs that are no regular
// file or too large. Nothing may be lost, nothing may hang, and every failure exits 1 (2 for a
// wrong command line) with its reason.
#include "common/scratchfilesystem.h"
#include "reducecli.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <sys/sysmacros.h>

using reducecli::Run;
using reducecli::Shell;
using scratch::ReadAll;
using scratch::WriteAll;

// Runs the built program as a child process on a small observation file and checks its exit
// status, its messages and what is left on disk. The event is loaded once and kept in memory, so a
// later comparison with a.OBS shows whether the input survived byte for byte. Qt Test calls init()
// before each test function and each data row, so a row finds a new folder and no leftovers of the
// row before. Shell() is used where a redirection or raw bytes are needed; Reduce() passes an
// argument list with no shell between.
class TestHostileOutput : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void standardOutputFull_data();
    void standardOutputFull();
    void emptyOutputName();
    void plotFileIsTheInput_data();
    void plotFileIsTheInput();
    void importOverItsInputs();
    void sortInPlace();
    void specialOutputs_data();
    void specialOutputs();
    void specialOrHugeInputs_data();
    void specialOrHugeInputs();
    void namesNotUtf8();
    void plotFileOnFullDisk_data();
    void plotFileOnFullDisk();

private:
    // Absolute name in the current test's folder; usable only after init() has set dir_.
    QString path(const QString& name) const { return dir_->filePath(name); }
    QByteArray event_;
    std::unique_ptr<QTemporaryDir> dir_;
};

// A skip here skips the whole class, so a build without the program does not count as failed.
void TestHostileOutput::initTestCase() {
    if (!QFile::exists(reducecli::Program()))
        QSKIP("tessarc-reduce is not built");
    event_ = ReadAll(qEnvironmentVariable("TESSARC_TEST_DATA") + "/reduce/event4.OBS");
    // Stops the run if the event was not read; otherwise later comparisons could match one empty
    // content with another.
    QVERIFY(event_.startsWith("("));
}

void TestHostileOutput::init() {
    // Assigning the new folder destroys the previous QTemporaryDir, which removes its folder and
    // content.
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    QVERIFY(WriteAll(path("a.OBS"), event_));
}

// The rows differ in what is printed; a sort without --output writes the sorted file to standard
// output.
void TestHostileOutput::standardOutputFull_data() {
    QTest::addColumn<QByteArray>("args");
    QTest::newRow("table") << QByteArray("a.OBS");
    QTest::newRow("JSON") << QByteArray("--json a.OBS");
    QTest::newRow("sorted file") << QByteArray("--sort name a.OBS");
    QTest::newRow("help") << QByteArray("--help");
}

void TestHostileOutput::standardOutputFull() {
    QFETCH(QByteArray, args);
    // /dev/full opens normally and fails only when data is written. Short output such as the help
    // may sit in a buffer until the final flush, so that flush has to be checked too for the
    // status to be 1.
    const Run r = Shell(dir_->path(), args + " > /dev/full");
    QCOMPARE(r.status, 1);
    QCOMPARE(r.err, QByteArray("tessarc-reduce: cannot write to standard output: No space left on device\n"));
}

void TestHostileOutput::emptyOutputName() {
    // An empty name must not be taken for a missing --output, which would print the sorted file
    // and exit 0. The argument list carries the empty string without any quoting.
    const Run r = reducecli::Reduce({"--sort", "name", "--output", "", path("a.OBS")});
    QCOMPARE(r.status, 2);
    QCOMPARE(r.err, QByteArray("tessarc-reduce: --output needs a file name\n"));
    QCOMPARE(ReadAll(path("a.OBS")), event_);
}

void TestHostileOutput::plotFileIsTheInput_data() {
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("name"); // relative to the folder; the links to a.OBS are made first
    QTest::addColumn<QString>("what");
    QTest::newRow("plot, same name") << "--png"
                                     << "a.OBS"
                                     << "plot file";
    QTest::newRow("plot, other spelling") << "--svg"
                                          << "./sub/../a.OBS"
                                          << "plot file";
    QTest::newRow("plot, symlink") << "--pdf"
                                   << "link.pdf"
                                   << "plot file";
    // A hard link has a path of its own that resolves to nothing else, so comparing resolved paths
    // cannot find it; only the identity of the file on disk can.
    QTest::newRow("plot, hard link") << "--bmp"
                                     << "hard.bmp"
                                     << "plot file";
    QTest::newRow("report, same name") << "--report"
                                       << "a.OBS"
                                       << "report file";
    // Reuses the symlink made for the PDF row; its suffix plays no part in this case.
    QTest::newRow("table, symlink") << "--export-table"
                                    << "link.pdf"
                                    << "table file";
}

// --png a.OBS a.OBS once overwrote the observations with a picture.
void TestHostileOutput::plotFileIsTheInput() {
    QFETCH(QString, option);
    QFETCH(QString, name);
    QFETCH(QString, what);
    // The folder must exist for ./sub/../a.OBS to resolve.
    QVERIFY(QDir().mkdir(path("sub")));
    // The link stores the relative text a.OBS, which is resolved from the link's own folder.
    QVERIFY(QFile::link("a.OBS", path("link.pdf")));
    QVERIFY(QFile::copy(path("a.OBS"), path("copy")));
    // QFile offers no hard links, hence the system call, with the name encoded to the file
    // system's bytes.
    QVERIFY(::link(QFile::encodeName(path("a.OBS")).constData(),
                   QFile::encodeName(path("hard.bmp")).constData()) == 0);
    // The names in the rows are relative, and the expected message repeats them as typed. The
    // setting holds for the whole process and is not put back, so other tests use absolute names,
    // set it themselves or give Shell() a folder.
    QDir::setCurrent(dir_->path());
    const Run r = reducecli::Reduce({option, name, "a.OBS"});
    QCOMPARE(r.status, 2);
    QCOMPARE(r.err, "tessarc-reduce: the " + what.toUtf8() + ' ' + name.toUtf8() +
                        " is the input file a.OBS: it is not overwritten\n");
    QCOMPARE(ReadAll(path("a.OBS")), event_);
    // Another file of the same content is not the input.
    QCOMPARE(reducecli::Reduce({option, "copy", "a.OBS"}).status, 0);
}

// An import may write its event over the --into file, but never over a table it reads.
void TestHostileOutput::importOverItsInputs() {
    QDir::setCurrent(dir_->path());
    // Exporting first gives a table the program itself wrote, so the refusal below is not about
    // its content. The two spellings, ./t.csv and t.csv, must still be recognised as one file.
    QVERIFY(reducecli::Reduce({"--export-table", "t.csv", "a.OBS"}).status == 0);
    const QByteArray table = ReadAll(path("t.csv"));
    const Run r = reducecli::Reduce({"--import-table", "t.csv", "--output", "./t.csv"});
    QCOMPARE(r.status, 2);
    QCOMPARE(r.err, QByteArray("tessarc-reduce: the output file ./t.csv is the input file t.csv: it is not "
                               "overwritten\n"));
    QCOMPARE(ReadAll(path("t.csv")), table);
}

// A sorted .OBS may replace its own input: that save is atomic.
void TestHostileOutput::sortInPlace() {
    const Run r = reducecli::Reduce({"--sort", "name", "--output", path("a.OBS"), path("a.OBS")});
    QCOMPARE(r.status, 0);
    // Sorts the already sorted file once more, to standard output: equal bytes show that sorting
    // again changes nothing and that both destinations get the same content. The line count below
    // then shows that no line was lost.
    const Run sorted = reducecli::Reduce({"--sort", "name", path("a.OBS")});
    QCOMPARE(ReadAll(path("a.OBS")), sorted.out);
    QCOMPARE(ReadAll(path("a.OBS")).count('\n'), event_.count('\n'));
}

void TestHostileOutput::specialOutputs_data() {
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("words");
    QTest::newRow("PNG onto a FIFO") << "--png"
                                     << "FIFO" << QByteArray("It is a FIFO (named pipe), not a regular file");
    QTest::newRow("sorted file onto a FIFO") << "--output"
                                             << "FIFO" << QByteArray("It is a FIFO (named pipe)");
    QTest::newRow("SVG onto a null device") << "--svg"
                                            << "device" << QByteArray("It is a character device");
    QTest::newRow("sorted file onto a null device") << "--output"
                                                    << "device" << QByteArray("It is a character device");
}

// Saving onto a pipe or device node once replaced it with a regular file.
void TestHostileOutput::specialOutputs() {
    QFETCH(QString, option);
    QFETCH(QString, kind);
    QFETCH(QByteArray, words);
    const QByteArray node = QFile::encodeName(path("node"));
    // Any user can make a FIFO, but a device node needs root, so without it only the device rows
    // are skipped.
    if (kind == "FIFO")
        QVERIFY(mkfifo(node.constData(), 0644) == 0);
    else if (mknod(node.constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
        QSKIP("mknod needs root: no device node can be made here.");
    QStringList args{option, path("node"), path("a.OBS")};
    // --output is tested here with a sort, so the list becomes --sort number --output node a.OBS;
    // the plot options need no such addition.
    if (option == "--output")
        args.prepend("--sort"), args.insert(1, "number");
    const Run r = reducecli::Reduce(args);
    QCOMPARE(r.status, 1);
    QVERIFY2(r.err.contains(path("node").toUtf8()) && r.err.contains(words), r.err.constData());
    struct stat st;
    // A save that writes a temporary file and renames it over the target would leave a regular
    // file here, even though the name still exists.
    QVERIFY(stat(node.constData(), &st) == 0);
    QVERIFY(kind == "FIFO" ? S_ISFIFO(st.st_mode) : S_ISCHR(st.st_mode));
}

void TestHostileOutput::specialOrHugeInputs_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("words");
    QTest::newRow("FIFO")
        << "FIFO"
        << QByteArray("It is a FIFO (named pipe), not a regular file: only regular files are read.");
    QTest::newRow("above 256 MiB") << "huge"
                                   << QByteArray("The file is larger than 256 MiB: it is not read.");
}

// A FIFO as the observation file once blocked for ever, a huge file was read without limit.
void TestHostileOutput::specialOrHugeInputs() {
    QFETCH(QString, kind);
    QFETCH(QByteArray, words);
    const QString input = path("input.OBS");
    // Opening a FIFO for reading normally waits for a writer, and none comes here. The other file
    // starts with a real event and is extended to 268435457 bytes, one more than 256 MiB, so only
    // its size can be the reason for the refusal.
    if (kind == "FIFO")
        QVERIFY(mkfifo(QFile::encodeName(input).constData(), 0644) == 0);
    else
        QVERIFY(WriteAll(input, event_) && QFile::resize(input, (qint64(256) << 20) + 1)); // sparse
    const Run r = reducecli::Reduce({"--json", input});
    QCOMPARE(r.status, 1);
    QCOMPARE(r.err, "tessarc-reduce: cannot read " + input.toUtf8() + ": " + words + "\n");
}

// The arguments' bytes are used as given.
void TestHostileOutput::namesNotUtf8() {
    QVERIFY(WriteAll(path("plain.OBS"), event_));
    // printf in the shell turns \377 into the single byte 0xff, which is never valid in UTF-8 and
    // which a QString argument could not carry reliably.
    const Run copy = Shell(dir_->path(), "--sort number --output \"$(printf 'n\\377.OBS')\" plain.OBS");
    QCOMPARE(copy.status, 0);
    // One run covers both directions: it reads the name with 0xff and writes the one with 0xfe.
    const Run r = Shell(dir_->path(), "--png \"$(printf 'p\\376.png')\" --json \"$(printf 'n\\377.OBS')\"");
    QVERIFY2(r.status == 0, r.err.constData());
    QVERIFY(r.out.contains("\"rows\""));
    QProcess ls;
    ls.setWorkingDirectory(dir_->path());
    // The listing must come before the removal in the same script, as it is the evidence checked
    // below.
    ls.start("/bin/sh", {"-c", "ls; rm -f ./n?.OBS ./p?.png"}); // QTemporaryDir cannot remove them
    QVERIFY(ls.waitForFinished());
    const QByteArray listed = ls.readAllStandardOutput();
    QVERIFY2(listed.contains("n\xff.OBS\n") && listed.contains("p\xfe.png\n"), listed.constData());
}

void TestHostileOutput::plotFileOnFullDisk_data() {
    QTest::addColumn<QString>("option");
    QTest::newRow("PNG") << "--png";
    QTest::newRow("BMP") << "--bmp";
    QTest::newRow("SVG") << "--svg";
    QTest::newRow("PDF") << "--pdf";
}

// A plot file on a full disk once became empty or truncated, and the exit status said success.
void TestHostileOutput::plotFileOnFullDisk() {
    QFETCH(QString, option);
    const QString folder = path("small");
    // Mounting hides whatever the folder held, so the old plot and the filler are written only
    // afterwards.
    scratch::SmallFileSystem fs(folder, 256);
    if (!fs.mounted())
        QSKIP("Cannot mount a small tmpfs here (needs root and the mount command).");
    const QString plot = folder + "/plot";
    const QByteArray old("the old plot, whole");
    // Written while there is still room; the filler then takes the space that a new plot would
    // need.
    QVERIFY(WriteAll(plot, old));
    QVERIFY(fs.fill(folder + "/filler", 4096));
    const Run r = reducecli::Reduce({option, plot, "--size", "600", path("a.OBS")});
    QCOMPARE(r.status, 1);
    QVERIFY2(r.err.contains("Cannot write " + plot.toUtf8()) && r.err.contains("No space left on device"),
             r.err.constData());
    // A failed plot must not be followed by the normal table on standard output.
    QVERIFY(r.out.isEmpty());
    QCOMPARE(ReadAll(plot), old);
    // The two files are the old plot and the filler. Hidden files are counted as well, so a
    // temporary file left by the failed save would make three.
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

// The guiless main needs no display; the plots are drawn in the child process.
QTEST_GUILESS_MAIN(TestHostileOutput)
#include "tst_hostileoutput.moc"
