/*
 * Checks that observation files are split into a header line and record lines, decoded as UTF-8 or
 * Windows-1252, and turned back into bytes. Some tests stay in memory, passing bytes to
 * ParseObservationFile and its result to SerializeObservationFile. Others use ReadObservationFile
 * and WriteObservationFile on fixtures or temporary folders, which brings in permissions, missing
 * paths and the replacing of existing files. Each _data slot fills the table for the test of the
 * same name. The fixtures are found through an environment variable, which has to be set before
 * the tests that open them.
 */
#include "obsfile/obsfile.h"
#include "support/testsupport.h"

#include "obsfile/records.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

using namespace obsfile;

// QTest table columns and QFETCH pass values through Qt's meta-type system, so the enum is
// registered here, at global scope and with its full name.
Q_DECLARE_METATYPE(obsfile::TextEncoding)

namespace {

// With TESSARC_TEST_DATA unset the path starts at "/obsfile/" in the file system root, so tests
// that open a fixture fail there.
QString fixture(const char* name) {
    return qEnvironmentVariable("TESSARC_TEST_DATA") + "/obsfile/" + QString::fromLatin1(name);
}

// 3 + 57 = 60 characters: a record line that already has its number, so parsing leaves it alone.
// The number 12 differs from the line's real position in the tests below, which shows that it is
// not renumbered.
const QByteArray rec60 = " 12" + QByteArray(57, 'a');
// The bare form without a number, which parsing widens to 60 characters.
const QByteArray rec57(57, 'b');

} // namespace

// Qt Test runs the private slots as tests and calls a slot ending in _data first, once for its
// test. A failing QVERIFY or QCOMPARE returns from the function at once, so later lines may rely
// on what was checked before them.
class TestObsFile : public QObject {
    Q_OBJECT
private slots:
    void lines_data();
    void lines();
    void numbering_data();
    void numbering();
    void noHeaderLine_data();
    void noHeaderLine();
    void roundTrip_data();
    void roundTrip();
    void everyCp1252Byte();
    void cp1252CannotHoldCharacter();
    void newFileIsUtf8();
    void manyRecordLines();
    void anyContent_data();
    void anyContent();
    void readErrors();
    void unreadableFile();
    void writeFailureKeepsOldFile();
    void writeIntoReadOnlyFolder();
};

// The three kinds of line end, mixed ends, blank lines and a missing final line end.
void TestObsFile::lines_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("header");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("CR LF") << QByteArray("H\r\nA\r\nB\r\n") << "H" << QStringList{"A", "B"};
    QTest::newRow("LF") << QByteArray("H\nA\nB\n") << "H" << QStringList{"A", "B"};
    QTest::newRow("CR") << QByteArray("H\rA\rB\r") << "H" << QStringList{"A", "B"};
    QTest::newRow("no final line end") << QByteArray("H\r\nA\r\nB") << "H" << QStringList{"A", "B"};
    QTest::newRow("mixed") << QByteArray("H\nA\r\nB\rC") << "H" << QStringList{"A", "B", "C"};
    // The first CR ends the header and the following CR LF counts as one end, which leaves a
    // single blank line before A. Treating CR CR LF as one end would lose that line.
    QTest::newRow("CR CR LF is two ends") << QByteArray("H\r\r\nA") << "H" << QStringList{"", "A"};
    QTest::newRow("LF CR is two ends") << QByteArray("H\n\rA") << "H" << QStringList{"", "A"};
    QTest::newRow("blank line kept") << QByteArray("H\r\n\r\nA\r\n") << "H" << QStringList{"", "A"};
    // A line end closes the line before it and does not open another, so the list is empty here
    // rather than holding one blank line.
    QTest::newRow("header only") << QByteArray("H\r\n") << "H" << QStringList{};
    QTest::newRow("header only, no line end") << QByteArray("H") << "H" << QStringList{};
    // A header line may be empty as long as something is there to end it. Input with no bytes at
    // all is refused, see noHeaderLine.
    QTest::newRow("empty header line") << QByteArray("\r\nA") << "" << QStringList{"A"};
}

void TestObsFile::lines() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, header);
    QFETCH(QStringList, lines);
    QString error;
    const auto file = ParseObservationFile(bytes, &error);
    // The result is tested before it is dereferenced, and the parser's own message is shown when
    // there is none.
    QVERIFY2(file, qPrintable(error));
    QCOMPARE(file->headerLine, header);
    QCOMPARE(file->lines, lines);
}

// A line of exactly 57 characters (not bytes) is a bare record text and gets the number of its
// position among the record lines; every other line is kept as it is.
void TestObsFile::numbering_data() {
    QTest::addColumn<QByteArray>("records");
    QTest::addColumn<QStringList>("lines");
    const QString a60 = QString::fromLatin1(rec60), b57 = QString::fromLatin1(rec57);
    QTest::newRow("all 57") << rec57 + "\r\n" + rec57 + "\r\n" + rec57
                            << QStringList{"  1" + b57, "  2" + b57, "  3" + b57};
    QTest::newRow("57 between 60") << rec60 + "\r\n" + rec57 + "\r\n" + rec60
                                   << QStringList{a60, "  2" + b57, a60};
    QTest::newRow("blank line counts") << "\r\n" + rec57 << QStringList{"", "  2" + b57};
    QTest::newRow("56 and 58 kept") << QByteArray(56, 'c') + "\n" + QByteArray(58, 'd')
                                    << QStringList{QString(56, u'c'), QString(58, u'd')};
    // The first part is 8 characters in 10 bytes, since ü and Ø take two bytes each; 49 blanks
    // bring it to 57 and 59. Counting bytes would leave this line without a number.
    const QByteArray umlauts = "M\xc3\xbcller \xc3\x98" + QByteArray(49, ' '); // 57 characters, 59 bytes
    QTest::newRow("57 characters in UTF-8") << umlauts << QStringList{"  1" + QString::fromUtf8(umlauts)};
    // One character outside the basic plane takes 4 bytes and two UTF-16 units. QString::size()
    // gives 58 for this line, so the length has to be counted in code points for it to be
    // numbered.
    const QByteArray astral = "\xf0\x9f\x98\x80" + QByteArray(56, 'e'); // 57 characters, 58 UTF-16 units
    QTest::newRow("57 with astral character") << astral << QStringList{"  1" + QString::fromUtf8(astral)};
}

void TestObsFile::numbering() {
    QFETCH(QByteArray, records);
    QFETCH(QStringList, lines);
    const auto file = ParseObservationFile("H\r\n" + records, nullptr);
    QVERIFY(file);
    QCOMPARE(file->lines, lines);
}

void TestObsFile::noHeaderLine_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("0 bytes") << QByteArray();
    // These three bytes are the UTF-8 mark itself. Once they are taken off nothing remains, so
    // this counts as an empty file and not as an empty header line.
    QTest::newRow("byte-order mark only") << QByteArray("\xef\xbb\xbf");
}

void TestObsFile::noHeaderLine() {
    QFETCH(QByteArray, bytes);
    QString error;
    QVERIFY(!ParseObservationFile(bytes, &error));
    QVERIFY(!error.isEmpty());
    // The error pointer is optional, so the failing path has to cope with null as well.
    QVERIFY(!ParseObservationFile(bytes, nullptr));
}

// Open then Save gives back the very bytes, in each encoding. The expected characters come
// from the fixtures' bytes (0xE9 is é in Windows-1252, 0x81 a control character there).
void TestObsFile::roundTrip_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<TextEncoding>("encoding");
    QTest::addColumn<bool>("bom");
    QTest::addColumn<QString>("header");
    QTest::addColumn<QString>("firstLine");
    QTest::newRow("UTF-8") << fixture("interamnia_utf8.obs") << TextEncoding::Utf8 << false
                           << "(704) Interamnia    2024 315TYC 1867-0 51234.567 234512.34-0.123  2.450.0041"
                           << QString::fromUtf8(
                                  "  1Müller            113412.5 48 830.2 5202114 7.252114 12.8");
    // The mark is reported through utf8Bom and must not show up as a first character of the
    // header, which would move its columns by one.
    QTest::newRow("UTF-8 with BOM")
        << fixture("interamnia_utf8_bom.obs") << TextEncoding::Utf8 << true
        << "(704) Interamnia    2024 315TYC 1867-0 51234.567 234512.34-0.123  2.450.0041"
        << QString::fromUtf8("  1Müller            113412.5 48 830.2 5202114 7.252114 12.8");
    // 0x81 and 0x8D have no printable character in Windows-1252. They come through as U+0081 and
    // U+008D, because a replacement character could not be turned back into the original byte.
    QTest::newRow("Windows-1252")
        << fixture("daphne_cp1252.obs") << TextEncoding::Windows1252 << false
        << QString::fromUtf8("(41) Daphné         202311 2HIP 2417   1 5  8.12-12 3 44.1 0.312 -1.050.0102")
        << QString::fromUtf8("  1Déjà Vu Ob\u0081\u008d       220  15 4851  24  35 341 22.5 341 27.1");
}

void TestObsFile::roundTrip() {
    QFETCH(QString, path);
    QFETCH(TextEncoding, encoding);
    QFETCH(bool, bom);
    QFETCH(QString, header);
    QFETCH(QString, firstLine);
    const QByteArray original = testsupport::ReadAll(path);
    // An empty fixture would have no header line to read, so the test stops here with a clearer
    // cause.
    QVERIFY(!original.isEmpty());
    QString error;
    const auto file = ReadObservationFile(path, &error);
    QVERIFY2(file, qPrintable(error));
    QCOMPARE(file->encoding, encoding);
    QCOMPARE(file->utf8Bom, bom);
    QCOMPARE(file->headerLine, header);
    QCOMPARE(file->lines.first(), firstLine);
    QCOMPARE(EncodingForSave(*file), encoding);
    QCOMPARE(SerializeObservationFile(*file), original);

    QTemporaryDir dir;
    const QString copy = dir.filePath("copy.obs");
    // The target exists beforehand, so the write has to replace its contents completely.
    QVERIFY(testsupport::WriteAll(copy, "old contents"));
    // Starts as the encoding that is not expected, so the last comparison passes only if the write
    // really sets it.
    TextEncoding written = encoding == TextEncoding::Utf8 ? TextEncoding::Windows1252 : TextEncoding::Utf8;
    QVERIFY2(WriteObservationFile(copy, *file, &error, &written), qPrintable(error));
    QCOMPARE(testsupport::ReadAll(copy), original);
    QCOMPARE(written, encoding);
}

void TestObsFile::everyCp1252Byte() {
    // Every byte but CR and LF, in a file that is not valid UTF-8: each reads as one character
    // and is written back as the same byte.
    QByteArray header;
    for (int b = 0; b < 256; ++b)
        if (b != '\r' && b != '\n')
            header.append(char(b));
    // The record line has 60 characters on purpose: a bare one of 57 would gain a number and the
    // bytes would no longer match.
    const QByteArray bytes = header + "\r\n" + rec60 + "\r\n";
    const auto file = ParseObservationFile(bytes, nullptr);
    QVERIFY(file);
    QCOMPARE(file->encoding, TextEncoding::Windows1252);
    QCOMPARE(file->headerLine.size(), 254);
    // CR and LF are both left out below 0x80, so byte 0x80 sits at index 126. It is the euro sign
    // in Windows-1252, while Latin-1 would give U+0080.
    QCOMPARE(file->headerLine.at(0x80 - 2), QChar(0x20AC));
    QCOMPARE(SerializeObservationFile(*file), bytes);
}

void TestObsFile::cp1252CannotHoldCharacter() {
    auto file = ReadObservationFile(fixture("daphne_cp1252.obs"), nullptr);
    QVERIFY(file);
    ObservationRecord record;
    record.Name = QString::fromUtf8("Łukasz 観測");
    record.LongD = "19";
    // Number and encoded record make 60 characters, so reading the line again does not number it a
    // second time.
    const QString added = "  3" + EncodeObservation(record);
    file->lines.append(added);
    // Windows-1252 has neither Ł nor the Japanese characters, so the save moves the whole file to
    // UTF-8 instead of losing them. The accented header is re-encoded along with it.
    QCOMPARE(EncodingForSave(*file), TextEncoding::Utf8);
    const QByteArray bytes = SerializeObservationFile(*file);
    const auto reread = ParseObservationFile(bytes, nullptr);
    QVERIFY(reread);
    QCOMPARE(reread->encoding, TextEncoding::Utf8);
    QVERIFY(!reread->utf8Bom);
    QCOMPARE(reread->headerLine, file->headerLine);
    QCOMPARE(reread->lines, file->lines);

    QTemporaryDir dir;
    TextEncoding written = TextEncoding::Windows1252;
    QString error;
    QVERIFY2(WriteObservationFile(dir.filePath("added.obs"), *file, &error, &written), qPrintable(error));
    QCOMPARE(written, TextEncoding::Utf8);
}

void TestObsFile::newFileIsUtf8() {
    ObservationFile file;
    file.headerLine = QString::fromUtf8("(1) Cérès");
    ObservationRecord record;
    record.Name = QString::fromUtf8("Ødegård");
    file.lines = {"  1" + EncodeObservation(record)};
    // All characters here would fit Windows-1252, yet a file that was not read from disk is saved
    // as UTF-8, without a mark and with CR LF ends.
    QCOMPARE(EncodingForSave(file), TextEncoding::Utf8);
    // The literal is split after \x98 because a hex escape takes in all hex digits that follow,
    // and "de" would become part of it. The 7-letter name leaves 57 - 7 = 50 blanks.
    const QByteArray expected = "(1) C\xc3\xa9r\xc3\xa8s\r\n  1\xc3\x98"
                                "deg\xc3\xa5rd" +
                                QByteArray(50, ' ') + "\r\n";
    QCOMPARE(SerializeObservationFile(file), expected);
}

// Every line is read, beyond any 16-bit count; the numbers of bare record texts keep their last
// three digits, and the file writes back whole.
void TestObsFile::manyRecordLines() {
    QByteArray bytes = "H\r\n";
    for (int i = 0; i < 40000; ++i)
        bytes += rec57 + "\r\n";
    const auto file = ParseObservationFile(bytes, nullptr);
    QVERIFY(file);
    QCOMPARE(file->lines.size(), 40000);
    // Index 32767 is record 32768, the first number past a signed 16-bit range; its last three
    // digits are 768. Index 999 is record 1000 and gives "000".
    QCOMPARE(file->lines.at(32767), "768" + QString::fromLatin1(rec57));
    QCOMPARE(file->lines.at(999), "000" + QString::fromLatin1(rec57));
    QCOMPARE(file->lines.last(), "000" + QString::fromLatin1(rec57));
    // The bare lines come back with their numbers, so the expected output is three bytes longer
    // per record than the input.
    QByteArray numbered = "H\r\n";
    for (int i = 0; i < 40000; ++i)
        numbered += RecordNumberText(i + 1).toLatin1() + rec57 + "\r\n";
    QCOMPARE(SerializeObservationFile(*file), numbered);
}

// NUL bytes, bytes that are not UTF-8 and very long lines are read and written back as they are.
void TestObsFile::anyContent_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<TextEncoding>("encoding");
    // The length is given because a QByteArray made from a plain C string would end at the first
    // NUL. NUL is valid UTF-8, so the encoding stays UTF-8.
    QTest::newRow("NUL bytes") << QByteArray("H\0X\r\n  1\0\0\r\n", 12) << TextEncoding::Utf8;
    // 0xFF never occurs in UTF-8, C3 28 lacks its second byte and ED A0 80 encodes a surrogate.
    // Being invalid as UTF-8, the bytes are read one by one as Windows-1252.
    QTest::newRow("binary junk") << QByteArray("H\r\n\xff\xfe\x00\xc3\x28\xed\xa0\x80\x1a\r\n", 14)
                                 << TextEncoding::Windows1252;
    // C3 announces a second byte but a CR follows. The line end must still be seen as one and not
    // be swallowed by the broken sequence.
    QTest::newRow("cut UTF-8 sequence at the end")
        << QByteArray("H\r\nM\xc3\r\n") << TextEncoding::Windows1252;
    QTest::newRow("20 MB line") << "H\r\n" + QByteArray(20 * 1024 * 1024, 'x') + "\r\n" << TextEncoding::Utf8;
}

void TestObsFile::anyContent() {
    QFETCH(QByteArray, bytes);
    QFETCH(TextEncoding, encoding);
    const auto file = ParseObservationFile(bytes, nullptr);
    QVERIFY(file);
    QCOMPARE(file->encoding, encoding);
    QCOMPARE(file->lines.size(), 1);
    QCOMPARE(SerializeObservationFile(*file), bytes);
}

void TestObsFile::readErrors() {
    QTemporaryDir dir;
    QString error;
    QVERIFY(!ReadObservationFile(dir.filePath("missing.obs"), &error));
    QVERIFY(!error.isEmpty());
    // Cleared between cases so that a message left from the one before cannot satisfy the next
    // check.
    error.clear();
    QVERIFY(!ReadObservationFile(dir.path(), &error));
    QVERIFY(!error.isEmpty());
    error.clear();
    const QString empty = dir.filePath("empty.obs");
    QVERIFY(testsupport::WriteAll(empty, {}));
    QVERIFY(!ReadObservationFile(empty, &error));
    QVERIFY(!error.isEmpty());
}

void TestObsFile::unreadableFile() {
    // Root bypasses the permission bits, so the read would succeed and the test would fail for no
    // fault of the reader.
    if (geteuid() == 0)
        QSKIP("running as root: a file without read permission is still readable");
    QTemporaryDir dir;
    QString error;
    const QString locked = dir.filePath("locked.obs");
    QVERIFY(testsupport::WriteAll(locked, "H\r\n"));
    QVERIFY(QFile::setPermissions(locked, QFile::WriteOwner));
    QVERIFY(!ReadObservationFile(locked, &error));
    QVERIFY(!error.isEmpty());
}

void TestObsFile::writeFailureKeepsOldFile() {
    ObservationFile file;
    file.headerLine = "new header";
    QTemporaryDir dir;
    QString error;
    // A folder that does not exist: nothing is created.
    const QString inMissing = dir.filePath("no such folder/new.obs");
    QVERIFY(!WriteObservationFile(inMissing, file, &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!QFile::exists(inMissing));
    // The message has to name the folder, since that is the part of the path the user must
    // correct.
    QVERIFY2(error.contains(dir.filePath("no such folder")), qPrintable(error));
    // A name too long for a temporary file named after it is saved through a short one.
    const QString old = dir.filePath(QString(250, u'o'));
    QVERIFY(testsupport::WriteAll(old, "old header\r\n"));
    QVERIFY(WriteObservationFile(old, file, &error));
    QCOMPARE(testsupport::ReadAll(old), "new header\r\n");
    // One entry means no temporary file stayed behind; Hidden is included so that one starting
    // with a dot would be counted too.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

void TestObsFile::writeIntoReadOnlyFolder() {
    if (geteuid() == 0)
        QSKIP("running as root: a read-only folder is still writable");
    QTemporaryDir dir;
    const QString old = dir.filePath("event.obs");
    QVERIFY(testsupport::WriteAll(old, "old header\r\n"));
    // Without write permission no new file can be made in the folder, although the old file itself
    // stays writable. The write is expected to fail rather than overwrite that file in place.
    QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
    ObservationFile file;
    file.headerLine = "new header";
    QString error;
    const bool written = WriteObservationFile(old, file, &error);
    // Restored before the checks, because a failing check returns at once and QTemporaryDir could
    // then not remove its contents.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY(!written);
    QCOMPARE(error, "The folder " + dir.path() + " cannot be written to: Permission denied");
    QCOMPARE(testsupport::ReadAll(old), "old header\r\n");
}

// The tests need no event loop, so no application object is created. The moc output is included
// below because the Q_OBJECT class is defined in this source file.
QTEST_APPLESS_MAIN(TestObsFile)
#include "tst_obsfile.moc"
