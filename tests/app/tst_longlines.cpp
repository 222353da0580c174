// A record line of megabytes through the recording window: the list shows its beginning and an
// ellipsis, while Replace, the sorts and Save work on the whole line.
#include "recordwindowfixture.h"

#include "app/detailcontrols.h"
#include "document/linelistmodel.h"

#include <QComboBox>

#include <QFile>
#include <QTest>

using L = RecordWindowFixture;

namespace {

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

QString ShownText(const RecordWindowFixture& f, int row) {
    return f.list()->model()->index(row, 0).data(Qt::DisplayRole).toString();
}

} // namespace

class TestLongLines : public QObject {
    Q_OBJECT

private slots:
    void displayText_data();
    void displayText();
    void hugeLineStaysWhole();
    void hugeDetailTail();
};

void TestLongLines::displayText_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("shown");
    const QString a300(300, u'a');
    const QString pair = QString::fromUtf8("\xf0\x9d\x84\x9e"); // one character, two UTF-16 units
    QTest::newRow("300 characters: whole") << a300 << a300;
    QTest::newRow("301 characters: cut") << a300 + "b" << a300 + QChar(0x2026);
    QTest::newRow("pair across the cut: kept out whole")
        << QString(299, u'a') + pair + "b" << QString(299, u'a') + QChar(0x2026);
    QTest::newRow("pair before the cut: kept")
        << QString(298, u'a') + pair + "b" << QString(298, u'a') + pair + QChar(0x2026);
}

void TestLongLines::displayText() {
    QFETCH(QString, line);
    QFETCH(QString, shown);
    QCOMPARE(LineListModel::DisplayText(line), shown);
}

// 20 MB in one record line: the list's display text is 301 characters, the line itself (the
// document's, the model's LineRole) stays whole through a sort and Replace, and Save writes the
// file back byte for byte.
void TestLongLines::hugeLineStaysWhole() {
    RecordWindowFixture f;
    const QString tail(20 << 20, u'x');
    const QString huge = L::line("  1", "Zoe") + tail;
    const QString anna = L::line("  2", "Anna");
    obsfile::EventHeader event;
    event.Asteroid = "(704) Interamnia";
    event.Year = "2002";
    event.Parallax = "4.41";
    f.open({huge, anna}, obsfile::EncodeHeader(event));
    const QByteArray saved = ReadAll(f.path("event.OBS"));
    QCOMPARE(f.lines().first(), huge);

    QCOMPARE(ShownText(f, 0).size(), 301);
    QCOMPARE(ShownText(f, 0), huge.left(300) + QChar(0x2026));
    QCOMPARE(f.list()->model()->index(0, 0).data(LineListModel::LineRole).toString(), huge);
    QCOMPARE(ShownText(f, 1), anna);

    f.window->listEditing()->sortByName();
    QCOMPARE(f.lines(), (QStringList{anna, huge}));
    QCOMPARE(ShownText(f, 1).size(), 301);

    f.selectRow(1);
    QCOMPARE(f.box("txtName")->text().trimmed(), QString("Zoe"));
    f.dialogs.answer(Dialogs::Yes);
    f.window->listEditing()->replaceRecord();
    QVERIFY(f.dialogs.allAnswersUsed());
    QCOMPARE(f.lines(), (QStringList{anna, huge}));

    f.window->listEditing()->sortByNumber();
    QCOMPARE(f.lines(), (QStringList{huge, anna}));
    QVERIFY(f.window->files()->saveFile());
    QCOMPARE(ReadAll(f.path("event.OBS")), saved);
}

// A detail tail of megabytes: a value that does not read and a million unknown items. Open's
// message shows the beginning of the value, the controls show the keys' last values, and Replace
// and Save write the line back as it was.
void TestLongLines::hugeDetailTail() {
    RecordWindowFixture f;
    const QString junk(4 << 20, u'j');
    QString tail = "|sigmaD=" + junk + " result=unsure";
    for (int i = 0; i < 1000000; ++i)
        tail += " k=v";
    const QString huge = L::line("  1", "Zoe") + tail + " exposure=0.5";
    f.dialogs.answer(Dialogs::Ok);
    f.open({huge}, obsfile::EncodeHeader({}));
    const QByteArray saved = ReadAll(f.path("event.OBS"));
    QCOMPARE(f.dialogs.messages.size(), 1);
    const QString& message = f.dialogs.messages.first().text;
    QVERIFY2(message.size() < 2000, qPrintable(message.left(2000)));
    QVERIFY(message.contains(QStringLiteral("(%1 characters in all)").arg(junk.size())));
    QVERIFY(message.contains("Line 2: k is given more than once"));

    DetailControls* details = f.window->detailControls();
    QCOMPARE(details->result()->currentData().toString(), QString("unsure"));
    QCOMPARE(details->box(obsfile::RecordKey::Exposure)->text(), QString("0.5"));
    QVERIFY(junk.startsWith(details->box(obsfile::RecordKey::SigmaD)->text()));
    f.dialogs.answer(Dialogs::Yes);
    f.window->listEditing()->replaceRecord();
    QCOMPARE(f.lines().first(), huge);
    QVERIFY(f.window->files()->saveFile());
    QCOMPARE(ReadAll(f.path("event.OBS")), saved);
}

QTEST_MAIN(TestLongLines)
#include "tst_longlines.moc"
