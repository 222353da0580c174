#include "reducecli.h"

#include "common/columns.h"
#include "obsfile/obsfile.h"
#include "obsfile/records.h"

#include <QTemporaryDir>
#include <QTest>

using namespace obsfile;

// Observation files that users receive or damage, read as Open reads them and reduced by
// tessarc-reduce: each gives its defined result (a header, the lines, a warning when lines were
// left out) or a clear message, and nothing crashes. The large files are made here.
class TestHostileRead : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void observationFile_data();
    void observationFile();

private:
    QByteArray header_, record_;
    QTemporaryDir dir_;
};

void TestHostileRead::initTestCase() {
    QFile f(qEnvironmentVariable("TESSARC_TEST_DATA") + "/reduce/event4.OBS");
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = f.readAll().split('\n');
    header_ = lines[0].chopped(1); // without CR LF
    record_ = lines[1].chopped(1);
    QCOMPARE(header_.size(), HeaderLength);
    QCOMPARE(record_.size(), ListLineLength);
    QVERIFY(dir_.isValid());
}

void TestHostileRead::observationFile_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("readable");
    QTest::addColumn<qsizetype>("headerChars");
    QTest::addColumn<int>("lines");
    QTest::addColumn<QByteArray>("message"); // on tessarc-reduce's standard error; empty: none
    const QByteArray crlf("\r\n");
    const QByteArray mb20(20 * 1024 * 1024, '7');

    QTest::newRow("empty file") << QByteArray() << false << qsizetype(0) << 0
                                << QByteArray("The file is empty: it has no header line.");
    QTest::newRow("header only") << header_ + crlf << true << qsizetype(76) << 0 << QByteArray();
    // A header without a parallax: the motions are taken as 0, and tessarc-reduce says so.
    const QByteArray noParallax("warning: the asteroid's parallax must be greater than 0");
    QTest::newRow("1 byte") << QByteArray("x") << true << qsizetype(1) << 0 << noParallax;
    QTest::newRow("1 byte, a line end") << QByteArray("\n") << true << qsizetype(0) << 0 << noParallax;
    QTest::newRow("1 byte, not UTF-8") << QByteArray("\xff") << true << qsizetype(1) << 0 << noParallax;
    QTest::newRow("20 MB of one line") << mb20 << true << qsizetype(mb20.size()) << 0 << QByteArray();
    QTest::newRow("20 MB record line")
        << header_ + crlf + record_ + crlf + mb20 << true << qsizetype(76) << 2 << QByteArray();
    QTest::newRow("NUL bytes") << header_ + crlf + record_.left(20) + QByteArray(4, '\0') + record_.mid(24) +
                                      crlf + QByteArray(60, '\0')
                               << true << qsizetype(76) << 2 << QByteArray();
    // A Windows-1252 name among lines ended by LF, CR and CR LF, the last without an end.
    QByteArray mixed = record_;
    mixed[4] = '\xe9';
    QTest::newRow("invalid UTF-8, mixed line ends")
        << header_ + "\n" + mixed + "\r" + record_ + "\r\n" + record_ << true << qsizetype(76) << 3
        << QByteArray();
    QByteArray many = header_ + crlf;
    for (int i = 0; i < 40000; ++i)
        many += record_ + crlf;
    QTest::newRow("40000 lines") << many << true << qsizetype(76) << 40000 << QByteArray();
}

void TestHostileRead::observationFile() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, readable);
    QFETCH(qsizetype, headerChars);
    QFETCH(int, lines);
    QFETCH(QByteArray, message);
    const QString path = dir_.filePath(QString(QTest::currentDataTag()).replace(u' ', u'_') + ".OBS");
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
    f.close();

    QString error;
    const std::optional<ObservationFile> file = ReadObservationFile(path, &error);
    QCOMPARE(file.has_value(), readable);
    if (file) {
        QCOMPARE(common::CharCount(file->headerLine), headerChars);
        QCOMPARE(file->lines.size(), lines);
    } else {
        QCOMPARE(error.toUtf8(), message);
    }

    if (!QFile::exists(reducecli::Program()))
        QSKIP("tessarc-reduce is not built");
    const reducecli::Run r = reducecli::Reduce({"--json", path});
    if (!readable) {
        QCOMPARE(r.status, 1);
        QCOMPARE(r.err, "tessarc-reduce: cannot read " + path.toUtf8() + ": " + message + "\n");
        return;
    }
    QCOMPARE(r.status, 0);
    QCOMPARE(r.err.isEmpty(), message.isEmpty());
    QVERIFY2(r.err.contains(message), r.err.constData());
    qsizetype rows = -1;
    QVERIFY(reducecli::AllNumbersFinite(r.out, &rows));
    QCOMPARE(rows, lines);
}

QTEST_GUILESS_MAIN(TestHostileRead)
#include "tst_hostileread.moc"
