/*
 * Checks the fixed-width text lines of event headers and observation records in both directions:
 * fields typed as strings are encoded into one line, compared column by column, then decoded and
 * compared again. Test rows give the fields as a list in column order, and small helpers spread
 * that list over the members of a struct, so one field index serves the struct, the column tables
 * and the expected result. Further tests cover lines that stop early, the three-character record
 * number, the report of values that lose characters, and the field table from which the layout is
 * read.
 */
#include "obsfile/fields.h"
#include "obsfile/records.h"

#include "common/columns.h"

#include <QTest>

#include <climits>

using namespace obsfile;

namespace {

// The fields in column order, so a test row can give them as a list.
EventHeader makeHeader(const QStringList& f) {
    // Members beyond the end of a short list keep their default empty string, and entries after
    // the fourteenth are ignored. A row can therefore name just the leading fields it cares about,
    // such as asteroid, year and month.
    EventHeader h;
    // The order here must match headerFirst and headerWidth, because the tests use the same index
    // for the member and for its columns. Swapping two entries would make a test look for a value
    // in the wrong place.
    QString* m[] = {&h.Asteroid, &h.Year, &h.Month, &h.Day, &h.Star, &h.RAH,  &h.RAM,
                    &h.RAS,      &h.DD,   &h.DM,    &h.DS,  &h.DRA,  &h.DDec, &h.Parallax};
    for (int i = 0; i < f.size() && i < 14; ++i)
        *m[i] = f[i];
    return h;
}

ObservationRecord makeRecord(const QStringList& f) {
    ObservationRecord r;
    // Same contract as in makeHeader: this order has to agree with recordFirst and recordWidth,
    // index by index.
    QString* m[] = {&r.Name, &r.LongD, &r.LongM, &r.LongS, &r.LatD, &r.LatM, &r.LatS,
                    &r.Alt,  &r.TdH,   &r.TdM,   &r.TdS,   &r.TrH,  &r.TrM,  &r.TrS};
    for (int i = 0; i < f.size() && i < 14; ++i)
        *m[i] = f[i];
    return r;
}

QStringList oneField(int index, const QString& text) {
    // Fourteen empty strings, one per member, so any index from 0 to 13 is valid and the other
    // fields encode as blanks.
    QStringList f(14);
    f[index] = text;
    return f;
}

// Columns count from 1, and each start is the previous start plus the previous width: 1 + 20 = 21,
// 21 + 4 = 25. The last header field ends at 71 + 6 - 1 = 76. The layout is written out here
// instead of being read from EventFields(), so a shifted column in that table shows up as a
// mismatch.
const int headerFirst[] = {1, 21, 25, 27, 29, 39, 41, 43, 49, 52, 54, 59, 65, 71};
const int headerWidth[] = {20, 4, 2, 2, 10, 2, 2, 6, 3, 2, 5, 6, 6, 6};
// Positions within the record itself, without the three-character number that precedes it in a
// list line. The last field ends at 53 + 5 - 1 = 57.
const int recordFirst[] = {1, 17, 21, 23, 27, 30, 32, 36, 40, 42, 44, 49, 51, 53};
const int recordWidth[] = {16, 4, 2, 4, 3, 2, 4, 4, 2, 2, 5, 2, 2, 5};

// What decoding a line with only one field set gives: that field, and blanks of their width
// in every other box.
QStringList decodedFields(const int* widths, int index, const QString& field) {
    // Decoding does not trim, so an unset month comes back as two blanks and not as an empty
    // string. The set field must likewise be passed in its padded form.
    QStringList f;
    for (int i = 0; i < 14; ++i)
        f << (i == index ? field : QString(widths[i], u' '));
    return f;
}

} // namespace

class TestRecords : public QObject {
    Q_OBJECT
private slots:
    // Qt Test finds these functions because they are private slots, and it runs a slot named like
    // the test plus _data first to fill the table. The two names of a pair must change together,
    // and the column names in QFETCH must match those given to addColumn.
    void headerField_data();
    void headerField();
    void recordField_data();
    void recordField();
    void wholeLines_data();
    void wholeLines();
    void shortLines();
    void recordNumber_data();
    void recordNumber();
    void cuts_data();
    void cuts();
    void cutsInFieldOrder();
    void fieldTableCoversTheLines();
};

// One field set at a time: it must land in its own columns, justified and cut as the formats
// say, with every other column blank.
void TestRecords::headerField_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("field");
    QTest::newRow("asteroid left") << 0 << "(1) Ceres"
                                   << "(1) Ceres           ";
    // Left-justified fields lose their end: 24 characters go into 20 columns, so the last four are
    // dropped.
    QTest::newRow("asteroid cut keeps start") << 0 << "(12345) Abcdefghijklmnop"
                                              << "(12345) Abcdefghijkl";
    QTest::newRow("year 2002") << 1 << "2002"
                               << "2002";
    QTest::newRow("year 02 left") << 1 << "02"
                                  << "02  ";
    QTest::newRow("month 7 right") << 2 << "7"
                                   << " 7";
    // Outer blanks go before the field is justified. Otherwise the four typed characters would be
    // cut to the last two, giving "9 " instead of " 9".
    QTest::newRow("day trimmed") << 3 << "  9 "
                                 << " 9";
    QTest::newRow("star left") << 4 << "TYC 5"
                               << "TYC 5     ";
    // Right-justified fields lose their start: seven characters in six columns drop the leading 1,
    // so a different number is stored.
    QTest::newRow("RA seconds cut") << 7 << "12.3456"
                                    << "2.3456";
    QTest::newRow("dec -5") << 8 << "-5"
                            << " -5";
    QTest::newRow("dec -05") << 8 << "-05"
                             << "-05";
    QTest::newRow("parallax 0.00123") << 13 << "0.00123"
                                      << ".00123";
    // Stores the same text as the row above although the typed number differs. The cuts test tells
    // these two cases apart.
    QTest::newRow("parallax 10.00123") << 13 << "10.00123"
                                       << ".00123";
    QTest::newRow("inner blanks kept") << 11 << "1 2"
                                       << "   1 2";
}

void TestRecords::headerField() {
    QFETCH(int, index);
    QFETCH(QString, typed);
    QFETCH(QString, field);
    const QString line = EncodeHeader(makeHeader(oneField(index, typed)));
    QCOMPARE(line.size(), HeaderLength);
    QCOMPARE(common::Columns(line, headerFirst[index], headerWidth[index]), field);
    QString rest = line;
    // QString positions count from 0, hence the - 1. The blanks have the width of the field, so
    // the length stays the same and a character that spilled into a neighbouring column remains
    // visible to the next comparison.
    rest.replace(headerFirst[index] - 1, headerWidth[index], QString(headerWidth[index], u' '));
    QCOMPARE(rest, QString(HeaderLength, u' '));
    QCOMPARE(DecodeHeader(line), makeHeader(decodedFields(headerWidth, index, field)));
}

void TestRecords::recordField_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("field");
    QTest::newRow("name Smith") << 0 << "Smith"
                                << "Smith           ";
    QTest::newRow("name 20 characters") << 0 << "Abcdefghijklmnopqrst"
                                        << "Abcdefghijklmnop";
    QTest::newRow("longitude -70") << 1 << "-70"
                                   << " -70";
    QTest::newRow("longitude minutes 5") << 2 << "5"
                                         << " 5";
    QTest::newRow("longitude seconds 12.3") << 3 << "12.3"
                                            << "12.3";
    QTest::newRow("latitude -5") << 4 << "-5"
                                 << " -5";
    // Four characters in three columns: the minus is the first to go, so a southern latitude is
    // stored as a positive one.
    QTest::newRow("latitude -123 loses sign") << 4 << "-123"
                                              << "123";
    QTest::newRow("altitude") << 7 << "1250"
                              << "1250";
    QTest::newRow("disappearance second cut") << 10 << "12.345"
                                              << "2.345";
    QTest::newRow("reappearance second") << 13 << "7.5"
                                         << "  7.5";
}

void TestRecords::recordField() {
    QFETCH(int, index);
    QFETCH(QString, typed);
    QFETCH(QString, field);
    const QString text = EncodeObservation(makeRecord(oneField(index, typed)));
    QCOMPARE(text.size(), RecordLength);
    QCOMPARE(common::Columns(text, recordFirst[index], recordWidth[index]), field);
    QString rest = text;
    rest.replace(recordFirst[index] - 1, recordWidth[index], QString(recordWidth[index], u' '));
    QCOMPARE(rest, QString(RecordLength, u' '));
    const ObservationRecord decoded = makeRecord(decodedFields(recordWidth, index, field));
    QCOMPARE(DecodeRecord(text), decoded);
    // DecodeObservation takes a list line, where three characters of record number come before the
    // record. It must give the same fields as DecodeRecord does without them.
    QCOMPARE(DecodeObservation("  1" + text), decoded);
}

// Whole lines, field order included; decoding gives the raw columns and encoding them again
// gives back the same line. Columns count characters, so names with letters outside ASCII
// keep all later columns in place.
void TestRecords::wholeLines_data() {
    QTest::addColumn<bool>("isHeader");
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QString>("line");
    QTest::newRow("empty header") << true << QStringList(14) << QString(76, u' ');
    // Fields have no separators: right ascension 5, 12, 3.4567 becomes " 5", "12", "3.4567" and
    // reads as " 5123.4567" in the line. Only the column positions can split it again.
    QTest::newRow("header") << true
                            << QStringList{"(1) Ceres", "2002", "7", "3",    "TYC 1234", "5",   "12",
                                           "3.4567",    "-5",   "3", "4.56", "-0.123",   "2.5", "0.0032"}
                            << "(1) Ceres           2002 7 3TYC 1234   5123.4567 -5 3 4.56-0.123   2.50.0032";
    // The name has 18 characters and is padded to 20; year and month bring the line to 26, and 50
    // blanks complete 76. Counting UTF-8 bytes instead would make the name 21 long and shift
    // everything after it.
    QTest::newRow("header Ødegård") << true
                                    << QStringList{QString::fromUtf8("(9) Ødegård Müller"), "2024", "12"}
                                    << QString::fromUtf8("(9) Ødegård Müller  202412") + QString(50, u' ');
    QTest::newRow("empty record") << false << QStringList(14) << QString(57, u' ');
    QTest::newRow("record") << false << QStringList{"Smith", "-70", "5",  "12.3", "-5", "30", "1.5",
                                                    "120",   "3",   "14", "7.25", "3",  "14", "9.5"}
                            << "Smith            -70 512.3 -530 1.5 120 314 7.25 314  9.5";
    QTest::newRow("record Müller") << false << QStringList{QString::fromUtf8("Müller"), "11"}
                                   << QString::fromUtf8("Müller            11") + QString(37, u' ');
    // The 11 blanks fill up the name and the 32 cover the ten empty fields from LongD to TdS, so
    // the reappearance time still starts at column 49.
    QTest::newRow("record no disappearance")
        << false << QStringList{"Jones", "", "", "", "", "", "", "", "", "", "", "3", "14", "9.5"}
        << "Jones" + QString(11 + 32, u' ') + " 314  9.5";
}

void TestRecords::wholeLines() {
    QFETCH(bool, isHeader);
    QFETCH(QStringList, fields);
    QFETCH(QString, line);
    if (isHeader) {
        QCOMPARE(EncodeHeader(makeHeader(fields)), line);
        // Works because encoding trims the padded fields that decoding returns before it justifies
        // them again.
        QCOMPARE(EncodeHeader(DecodeHeader(line)), line);
    } else {
        QCOMPARE(EncodeObservation(makeRecord(fields)), line);
        QCOMPARE(EncodeObservation(DecodeRecord(line)), line);
        QCOMPARE(EncodeObservation(DecodeObservation(" 12" + line)), line);
    }
}

void TestRecords::shortLines() {
    // A 28-character header reaches the asteroid and the date only.
    const EventHeader h = DecodeHeader(u"(1) Ceres           2002 7 3");
    // The members not reached stay empty instead of becoming blanks of their width, unlike in a
    // full-length line.
    QCOMPARE(h, makeHeader({"(1) Ceres           ", "2002", " 7", " 3"}));
    // A header cut inside a field gives what exists of it.
    QCOMPARE(DecodeHeader(u"(1) Ceres           20").Year, "20");
    QCOMPARE(DecodeObservation(u"  1"), ObservationRecord{});
    QCOMPARE(DecodeObservation(u""), ObservationRecord{});
    // Three characters of number and 16 of name leave three for the four-column longitude, so "
    // -7" comes back as it stands, without padding.
    QCOMPARE(DecodeObservation(u"  1Smith            -7"), makeRecord({"Smith           ", " -7"}));
}

void TestRecords::recordNumber_data() {
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("text");
    QTest::newRow("1") << 1 << "  1";
    QTest::newRow("7") << 7 << "  7";
    QTest::newRow("42") << 42 << " 42";
    QTest::newRow("99") << 99 << " 99";
    QTest::newRow("999") << 999 << "999";
    // The number keeps its last three characters, so 1000 gives "000" and different records can
    // show the same text.
    QTest::newRow("1000") << 1000 << "000";
    QTest::newRow("32767") << 32767 << "767";
    QTest::newRow("int max") << INT_MAX << "647";
    QTest::newRow("zero") << 0 << "  0";
    QTest::newRow("negative") << -5 << " -5";
    // INT_MIN is -2147483648; the same cut removes the sign along with the leading digits.
    QTest::newRow("int min") << INT_MIN << "648";
}

void TestRecords::recordNumber() {
    QFETCH(int, n);
    QFETCH(QString, text);
    QCOMPARE(RecordNumberText(n), text);
}

// Which cut entries get listed: every cut of a text field; a cut of a number only when the
// stored form reads as another number or its minus sign comes or goes (a degrees field is
// negative when a minus sign stands anywhere in it).
void TestRecords::cuts_data() {
    QTest::addColumn<bool>("isHeader");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("field"); // its name; empty: not listed
    QTest::addColumn<QString>("stored");
    QTest::newRow("fits") << true << 7 << "12.345"
                          << ""
                          << "";
    QTest::newRow("RA seconds moves star") << true << 7 << "52.7641"
                                           << "RAS"
                                           << "2.7641";
    // ".00123" still reads as 0.00123, so the lost zero changes nothing and is not reported.
    QTest::newRow("parallax same number") << true << 13 << "0.00123"
                                          << ""
                                          << "";
    QTest::newRow("parallax other number") << true << 13 << "10.00123"
                                           << "Parallax"
                                           << ".00123";
    QTest::newRow("leading zeros") << true << 2 << "007"
                                   << ""
                                   << "";
    QTest::newRow("asteroid cut") << true << 0 << "(12345) Abcdefghijklmnop"
                                  << "Asteroid"
                                  << "(12345) Abcdefghijkl";
    QTest::newRow("star cut") << true << 4 << "TYC 1234-5678"
                              << "Star"
                              << "TYC 1234-5";
    QTest::newRow("year cut") << true << 1 << "20021"
                              << "Year"
                              << "2002";
    QTest::newRow("spaces trimmed first") << true << 2 << "  7  "
                                          << ""
                                          << "";
    QTest::newRow("name cut") << false << 0 << "Abcdefghijklmnopqrst"
                              << "Name"
                              << "Abcdefghijklmnop";
    QTest::newRow("name of 16 fits") << false << 0 << "Abcdefghijklmnop"
                                     << ""
                                     << "";
    QTest::newRow("second cut") << false << 10 << "12.345"
                                << "TdS"
                                << "2.345";
    QTest::newRow("second same number") << false << 10 << "0012.5"
                                        << ""
                                        << "";
    QTest::newRow("latitude loses sign") << false << 4 << "-123"
                                         << "LatD"
                                         << "123";
    // Both forms read as zero, so comparing the numbers would miss this one; the lost minus alone
    // gets it listed.
    QTest::newRow("minus zero loses sign") << false << 4 << "-000"
                                           << "LatD"
                                           << "000";
    QTest::newRow("minus inside degrees lost") << false << 4 << "-a12"
                                               << "LatD"
                                               << "a12";
    QTest::newRow("gains a minus") << false << 1 << "12-34"
                                   << "LongD"
                                   << "2-34";
    QTest::newRow("text reads as 0 both") << false << 7 << "abcdef"
                                          << ""
                                          << "";
}

void TestRecords::cuts() {
    QFETCH(bool, isHeader);
    QFETCH(int, index);
    QFETCH(QString, typed);
    QFETCH(QString, field);
    QFETCH(QString, stored);
    const std::vector<FieldCut> list = isHeader ? HeaderCuts(makeHeader(oneField(index, typed)))
                                                : RecordCuts(makeRecord(oneField(index, typed)));
    if (field.isEmpty()) {
        QVERIFY(list.empty());
        // An empty list has no first entry, so the checks below must not be reached.
        return;
    }
    // QCOMPARE leaves the test function on failure, which keeps the accesses to list[0] below from
    // running on an empty list.
    QCOMPARE(list.size(), size_t(1));
    const char* named =
        isHeader ? EventFields()[size_t(list[0].field)].name : RecordFields()[size_t(list[0].field)].name;
    QCOMPARE(QString::fromLatin1(named), field);
    QVERIFY(!list[0].label.isEmpty());
    QCOMPARE(list[0].typed, common::TrimSpaces(typed).toString());
    QCOMPARE(list[0].stored, stored);
}

void TestRecords::cutsInFieldOrder() {
    // Three fields are too long: the name has 20 characters for 16 columns, "-123" has four for
    // three and "123.45" has six for five. The empty fields between them must add no entries.
    const auto list = RecordCuts(
        makeRecord({"Abcdefghijklmnopqrst", "", "", "", "-123", "", "", "", "", "", "", "", "", "123.45"}));
    QCOMPARE(list.size(), size_t(3));
    QCOMPARE(list[0].field, int(RecordField::Name));
    QCOMPARE(list[1].field, int(RecordField::LatD));
    QCOMPARE(list[1].label, "Latitude degrees");
    QCOMPARE(list[2].field, int(RecordField::TrS));
    QCOMPARE(list[2].stored, "23.45");
}

// Every user iterates the field table, so a gap, an overlap or a wrong total there would move
// columns everywhere at once.
template <typename Layout, size_t N> void CheckTable(const std::array<Layout, N>& table, int length) {
    // The column where the next field has to start. For the header it runs 1, 21, 25 and so on,
    // and ends one past the last column at 77, which is why the total is compared with next - 1. A
    // failing check returns from this helper only, so the caller carries on, though the test is
    // still marked as failed.
    int next = 1;
    for (const Layout& f : table) {
        QCOMPARE(f.firstColumn, next);
        QVERIFY(f.width > 0);
        next = f.lastColumn() + 1;
        QVERIFY(*f.label);
    }
    QCOMPARE(next - 1, length);
}

void TestRecords::fieldTableCoversTheLines() {
    CheckTable(EventFields(), HeaderLength);
    CheckTable(RecordFields(), RecordLength);
    // Looking up the last enumerator of each kind and comparing the member shows whether enum and
    // table still run in step at their ends.
    QCOMPARE(LayoutOf(EventField::Parallax).member, &EventHeader::Parallax);
    QCOMPARE(LayoutOf(RecordField::TrS).member, &ObservationRecord::TrS);
    // TdH starts at column 40 of the record, and the three characters of record number move it to
    // 43 in the list line.
    QCOMPARE(ListLineColumn(LayoutOf(RecordField::TdH)), 43);
    // The list line's fields by character, a name outside the Basic Multilingual Plane included.
    ObservationRecord r;
    // The last letter takes two UTF-16 units, so the QString size is 9 for 8 visible characters.
    // NameField and the encoder must agree on where the 16 columns of the name end.
    r.Name = QStringLiteral("M\u00fcller \U0001D538");
    const QString line = QStringLiteral(" 12") + EncodeObservation(r);
    QCOMPARE(RecordNumberField(line), QStringLiteral(" 12"));
    QCOMPARE(NameField(line), common::LeftField(r.Name, 16));
    QCOMPARE(DecodeObservation(line).TdH, QStringLiteral("  "));
    // A line shorter than the number field gives what there is, unpadded, and a line that ends
    // after the number has an empty name.
    QCOMPARE(RecordNumberField(u"7"), QStringLiteral("7"));
    QVERIFY(NameField(u" 12").isEmpty());
}

// No application object is created; the tests work on strings and plain values and need no event
// loop. The moc output is included below because the Q_OBJECT class is defined in a source file.
QTEST_APPLESS_MAIN(TestRecords)
#include "tst_records.moc"
