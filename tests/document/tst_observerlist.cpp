#include "document/eventdocument.h"
#include "document/observerlistmodel.h"

#include <QSignalSpy>
#include <QTest>

// The plot window's observer list over the document's lines: the last reduction's texts sorted
// as text, each row mapped to its line, a tick for the records the fit uses.
class TestObserverList : public QObject {
    Q_OBJECT
private slots:
    void showsTheReductionSortedAsText();
    void aLineShowsOnceReduced();
    void aTickIsARequest();

private:
    // event4 with fit=no on Gus Hahn, Anna Berg moved last and Carl Dorn twice:
    // lines Carl, Eva, Gus, Anna, Carl.
    void open(EventDocument& document);
};

namespace {

QStringList Names(const ObserverListModel& list) {
    QStringList names;
    for (int i = 0; i < list.rowCount(); ++i)
        names << list.index(i, 0).data().toString().mid(4).trimmed();
    return names;
}

QList<int> LineRows(const ObserverListModel& list) {
    QList<int> rows;
    for (int i = 0; i < list.rowCount(); ++i)
        rows << list.lineRow(list.index(i, 0));
    return rows;
}

} // namespace

void TestObserverList::open(EventDocument& document) {
    QString error;
    QVERIFY2(document.open(qEnvironmentVariable("TESSARC_TEST_DATA") + "/plot/event4-fitno.OBS", &error),
             qPrintable(error));
    const QString anna = document.lines()[0];
    document.deleteLine(0);
    document.addLine(anna);
    document.addLine(document.lines()[0]);
}

// Ties keep their line order; the tick and UsedInFitRole say fit=no alike.
void TestObserverList::showsTheReductionSortedAsText() {
    EventDocument document;
    open(document);
    ObserverListModel list(document);
    QCOMPARE(list.rowCount(), 0); // nothing reduced yet
    document.reduce();
    QCOMPARE(Names(list), (QStringList{"Anna Berg", "Carl Dorn", "Carl Dorn", "Eva Falk", "Gus Hahn"}));
    QCOMPARE(LineRows(list), (QList<int>{3, 0, 4, 1, 2}));
    for (int line = 0; line < document.lineCount(); ++line) {
        const QModelIndex index = list.indexOfLine(line);
        QCOMPARE(index.data().toString(), document.reduction().Observers[line]);
        const bool used = line != 2;
        QCOMPARE(index.data(ObserverListModel::UsedInFitRole).toBool(), used);
        QCOMPARE(index.data(Qt::CheckStateRole).value<Qt::CheckState>(), used ? Qt::Checked : Qt::Unchecked);
        QVERIFY(list.flags(index) & Qt::ItemIsUserCheckable);
    }
    QVERIFY(!list.indexOfLine(-1).isValid());
}

// A removed line leaves at once and the others keep their texts; an added line waits for the
// reduction.
void TestObserverList::aLineShowsOnceReduced() {
    EventDocument document;
    open(document);
    ObserverListModel list(document);
    document.reduce();
    const QPersistentModelIndex eva = list.indexOfLine(1);
    document.deleteLine(0);
    QCOMPARE(list.lineRow(eva), 0);
    QCOMPARE(Names(list), (QStringList{"Anna Berg", "Carl Dorn", "Eva Falk", "Gus Hahn"}));
    QCOMPARE(LineRows(list), (QList<int>{2, 3, 0, 1}));
    document.addLine(document.lines()[2]); // Anna again
    QCOMPARE(list.rowCount(), 4);
    QVERIFY(!list.indexOfLine(4).isValid());
    document.reduce();
    QCOMPARE(Names(list), (QStringList{"Anna Berg", "Anna Berg", "Carl Dorn", "Eva Falk", "Gus Hahn"}));
    QCOMPARE(LineRows(list), (QList<int>{2, 4, 3, 0, 1}));
    QCOMPARE(list.lineRow(eva), 0);
}

// A click on a tick asks for the edit and changes nothing itself; other roles are not editable.
void TestObserverList::aTickIsARequest() {
    EventDocument document;
    open(document);
    ObserverListModel list(document);
    document.reduce();
    QSignalSpy asked(&list, &ObserverListModel::useInFitRequested);
    const QStringList lines = document.lines();
    QVERIFY(!list.setData(list.indexOfLine(3), Qt::Unchecked, Qt::CheckStateRole));
    QVERIFY(!list.setData(list.indexOfLine(2), Qt::Checked, Qt::CheckStateRole));
    QVERIFY(!list.setData(list.indexOfLine(1), QStringLiteral("x"), Qt::EditRole));
    QCOMPARE(asked.count(), 2);
    QCOMPARE(asked[0], (QVariantList{3, false}));
    QCOMPARE(asked[1], (QVariantList{2, true}));
    QCOMPARE(document.lines(), lines);
    QVERIFY(list.indexOfLine(3).data(ObserverListModel::UsedInFitRole).toBool());
}

QTEST_MAIN(TestObserverList)
#include "tst_observerlist.moc"
