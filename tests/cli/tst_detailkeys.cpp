#include "cli/detailsjson.h"
#include "import/csvtable.h"
#include "import/tablerow.h"
#include "obsfile/details.h"
#include "support/testsupport.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

// Walks the key tables and checks that every reader and writer of the details knows every key:
// a key added to a table and forgotten by one of them fails here, not in a user's file.
namespace {

using namespace obsfile;

const QString fixedColumns = QStringLiteral("  1Observer        ").leftJustified(ListLineLength, u' ');

QJsonObject json(const QByteArray& bytes) {
    return QJsonDocument::fromJson(bytes).object();
}

QByteArray manPage() {
    QFile f(QStringLiteral(TESSARC_MAN_DIR "/tessarc-reduce.1.in"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The columns the manual names for --import-table: "... the columns no, name, ... and other."
QStringList manColumns() {
    const QString man = QString::fromUtf8(manPage()).simplified();
    const qsizetype from = man.indexOf("names the columns ") + 18;
    const QString list = man.mid(from, man.indexOf(" and other.", from) - from);
    return list.split(", ");
}

} // namespace

class TestDetailKeys : public QObject {
    Q_OBJECT
private slots:
    void recordKeys_data();
    void recordKeys();
    void headerKeys_data();
    void headerKeys();
};

void TestDetailKeys::recordKeys_data() {
    QTest::addColumn<int>("key");
    for (const RecordKeyEntry& e : RecordKeys)
        QTest::newRow(e.name.data()) << int(e.key);
}

void TestDetailKeys::recordKeys() {
    QFETCH(int, key);
    const RecordKeyEntry& e = RecordKeys[size_t(key)];
    const QString name = KeyName(e.key), item = name + u'=' + QString(e.example);

    // The reader takes its example as a known key that reads.
    const QString line = fixedColumns + u'|' + item;
    const RecordDetails d = ParseRecordDetails(line);
    QVERIFY(d.problems.empty());
    QVERIFY(d.unknown.empty());
    QVERIFY(DetailValueReads(name, QString(e.example)));
    QCOMPARE(LastRecordValues(line)[size_t(key)], QString(e.example));

    // The writer puts it on a line that has none.
    QString error;
    QCOMPARE(EditRecordDetails(fixedColumns, {{name, QString(e.example)}}, &error), line);

    // The table has a column of its name, which holds the value (a datum by its name), and
    // reads it back.
    const int column = import::DetailColumn(e.key);
    QCOMPARE(import::TableColumns()[column], name);
    QCOMPARE(import::TableCells(line)[column],
             e.key == RecordKey::Datum ? QString("NAD1927") : QString(e.example));
    const import::ImportBatch batch = import::ReadTable(import::WriteTable({line}), "keys.csv");
    QVERIFY(batch.problems.empty());
    QCOMPARE(batch.records.size(), size_t(1));
    QCOMPARE(batch.records[0].details, QStringList{item});

    // The JSON names it.
    common::JsonWriter w;
    cli::WriteRecordDetails(w, d);
    QVERIFY2(json(w.take()).contains(name), qPrintable(name));

    // The manual names the key and, among the table's columns, its column.
    const QByteArray man = manPage();
    QVERIFY2(man.contains((name + u'=').toUtf8()), qPrintable(name));
    QVERIFY2(manColumns().contains(name), qPrintable(name));

    // tessarc-reduce's help lists its column among those of --import-table.
    const testsupport::Run help = testsupport::RunProgram(testsupport::ReduceProgram(), {"--help"});
    QVERIFY2(help.out.simplified().contains(" " + name.toUtf8() + ','), qPrintable(name));
}

void TestDetailKeys::headerKeys_data() {
    QTest::addColumn<int>("key");
    for (const HeaderKeyEntry& e : HeaderKeys)
        QTest::newRow(e.name.data()) << int(e.key);
}

void TestDetailKeys::headerKeys() {
    QFETCH(int, key);
    const HeaderKeyEntry& e = HeaderKeys[size_t(key)];
    const QString name = KeyName(e.key), item = name + u'=' + QString(e.example);
    const QString fixed(HeaderLength, u' ');
    const QString line = fixed + u'|' + item;

    const HeaderDetails d = ParseHeaderDetails(line);
    QVERIFY(d.problems.empty());
    QVERIFY(d.unknown.empty());
    QVERIFY(DetailValueReads(name, QString(e.example)));
    QString error;
    QCOMPARE(EditHeaderDetails(fixed, {{name, QString(e.example)}}, &error), line);

    common::JsonWriter w;
    cli::WriteHeaderDetails(w, d);
    QVERIFY2(json(w.take()).contains(name), qPrintable(name));
    QVERIFY2(manPage().contains((name + u'=').toUtf8()), qPrintable(name));
}

QTEST_GUILESS_MAIN(TestDetailKeys)
#include "tst_detailkeys.moc"
