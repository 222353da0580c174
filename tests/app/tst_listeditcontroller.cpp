// The list-editing controller on its own: a document, scripted dialogs, the observer boxes and the
// detail controls, no window. The line a command acts on, what reaches the boxes (and what must
// not: a sort or an undo never reloads them), the captions, and the questions.
#include "scripteddialogs.h"

#include "app/detailcontrols.h"
#include "app/listeditcontroller.h"
#include "document/eventdocument.h"

#include <QItemSelectionModel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QUndoStack>
#include <QVBoxLayout>

#include <memory>

namespace {

using R = obsfile::RecordField;

QString Line(const QString& number, const QString& name, const QString& tail = QString()) {
    obsfile::ObservationRecord r;
    r.Name = name;
    r.LongD = QStringLiteral("16");
    return number + obsfile::EncodeObservation(r) + tail;
}

// The boxes and the detail row in a plain widget, so that focus can be looked at.
struct Editing {
    ScriptedDialogs dialogs;
    EventDocument document;
    QWidget form;
    RecordBoxes boxes{};
    DetailControls* details = new DetailControls;
    std::unique_ptr<ListEditController> lists;

    explicit Editing(const QStringList& lines = {}) {
        auto* layout = new QVBoxLayout(&form);
        for (QLineEdit*& b : boxes) {
            b = new QLineEdit;
            layout->addWidget(b);
        }
        layout->addWidget(details);
        for (const QString& line : lines)
            document.addLine(line);
        document.undoStack()->clear();
        lists = std::make_unique<ListEditController>(document, dialogs, boxes, *details);
    }
    QLineEdit* box(R field) const { return boxes[size_t(field)]; }
    /// Makes `row` current as a click in the list (or on a chord of the plot) does.
    void click(int row) {
        document.lineSelection()->setCurrentIndex(document.linesModel()->index(row, 0),
                                                  QItemSelectionModel::ClearAndSelect);
    }
    QString name(int row) const { return obsfile::DecodeObservation(document.lines()[row]).Name.trimmed(); }
};

} // namespace

class TestListEditController : public QObject {
    Q_OBJECT

private slots:
    void clickLoadsTheLineAndNamesIt();
    void addAppendsTheRecordBeingEntered();
    void replaceFollowsTheLoadedLineThroughASort();
    void replaceWithoutALoadedLineDoesNothing();
    void deleteAsksAndMovesOn_data();
    void deleteAsksAndMovesOn();
    void undoLeavesTheBoxesAsTyped();
    void cutEntryGoesBackToItsBox();
};

void TestListEditController::clickLoadsTheLineAndNamesIt() {
    Editing e({Line("  1", "Adamek"), Line("  2", "Brandt", "|sigmaD=0.2"), Line("  3", "Cole")});
    QCOMPARE(e.lists->captions().replace, QString("Replace selected record"));
    QSignalSpy captions(e.lists.get(), &ListEditController::captionsChanged);
    e.click(1);
    QCOMPARE(e.lists->currentRow(), 1);
    QCOMPARE(e.box(R::Name)->text().trimmed(), QString("Brandt"));
    QCOMPARE(e.box(R::LongD)->text().trimmed(), QString("16"));
    QCOMPARE(e.details->box(obsfile::RecordKey::SigmaD)->text(), QString("0.2"));
    QVERIFY(!captions.isEmpty());
    const ListEditController::Captions c = e.lists->captions();
    QCOMPARE(c.add, QString("Add as Record #4"));
    QCOMPARE(c.replace, QString("Replace Record #2"));
    QCOMPARE(c.remove, QString("Delete Record #2"));
}

void TestListEditController::addAppendsTheRecordBeingEntered() {
    Editing e({Line("  1", "Adamek")});
    e.click(0);
    QList<int> askedBefore;
    connect(e.lists.get(), &ListEditController::commandStarted, this,
            [&] { askedBefore << int(e.dialogs.messages.size()); });
    e.box(R::Name)->setText("Dvorak");
    e.details->box(obsfile::RecordKey::SigmaR)->setText("0.5");
    e.lists->addRecord();
    QCOMPARE(askedBefore, QList<int>{0});
    QCOMPARE(e.document.lineCount(), 2);
    QCOMPARE(e.document.lines()[1], Line("  2", "Dvorak", "|sigmaR=0.5"));
    QCOMPARE(e.lists->currentRow(), 1);
    QCOMPARE(e.lists->captions().add, QString("Add as Record #3"));
    // The next observer starts from the details' defaults and keeps the site.
    QVERIFY(e.details->box(obsfile::RecordKey::SigmaR)->text().isEmpty());
    QCOMPARE(e.box(R::Name)->text().trimmed(), QString("Dvorak"));
    QVERIFY(e.dialogs.messages.isEmpty());
}

// The sort moves the loaded line and reloads nothing: the typed name stays in the box, and Replace
// acts on the line the boxes came from, not on the one that took its row.
void TestListEditController::replaceFollowsTheLoadedLineThroughASort() {
    Editing e({Line("  1", "Cole"), Line("  2", "Adamek"), Line("  3", "Brandt")});
    e.click(0);
    e.box(R::Name)->setText("Cole-Evans");
    e.lists->sortByName();
    QCOMPARE(e.name(2), QString("Cole"));
    QCOMPARE(e.box(R::Name)->text(), QString("Cole-Evans"));
    QSignalSpy focus(e.lists.get(), &ListEditController::listFocusWanted);
    e.dialogs.answer(Dialogs::Yes);
    e.lists->replaceRecord();
    QCOMPARE(e.dialogs.messages.size(), 1);
    QCOMPARE(e.dialogs.messages[0].text, QString("Do you want to replace observation #  1"));
    QCOMPARE(e.dialogs.messages[0].record,
             "Old: " + Line("  1", "Cole") + "\r\nNew: " + Line("  1", "Cole-Evans"));
    QCOMPARE(e.document.lines(),
             QStringList({Line("  2", "Adamek"), Line("  3", "Brandt"), Line("  1", "Cole-Evans")}));
    QCOMPARE(focus.size(), 1);
}

// The boxes were loaded from no line (none clicked yet, or the event replaced since): Replace has
// nothing to act on, and asks nothing.
void TestListEditController::replaceWithoutALoadedLineDoesNothing() {
    Editing e({Line("  1", "Adamek"), Line("  2", "Brandt")});
    e.box(R::Name)->setText("Cole");
    e.lists->replaceRecord();
    e.click(1);
    e.document.newEvent();
    e.document.addLine(Line("  1", "Dvorak"));
    e.lists->replaceRecord();
    QCOMPARE(e.document.lines(), QStringList{Line("  1", "Dvorak")});
    QVERIFY(e.dialogs.messages.isEmpty());
}

void TestListEditController::deleteAsksAndMovesOn_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("left");
    QTest::addColumn<int>("current");
    QTest::newRow("middle, Ok") << 1 << int(Dialogs::Ok) << QStringList{"Adamek", "Cole"} << 0;
    QTest::newRow("first, Ok") << 0 << int(Dialogs::Ok) << QStringList{"Brandt", "Cole"} << 0;
    QTest::newRow("Cancel") << 2 << int(Dialogs::Cancel) << QStringList{"Adamek", "Brandt", "Cole"} << 2;
}

void TestListEditController::deleteAsksAndMovesOn() {
    QFETCH(int, row);
    QFETCH(int, answer);
    QFETCH(QStringList, left);
    QFETCH(int, current);
    Editing e({Line("  1", "Adamek"), Line("  2", "Brandt"), Line("  3", "Cole")});
    e.click(row);
    e.dialogs.answer(Dialogs::Button(answer));
    e.lists->deleteRecord();
    QCOMPARE(e.dialogs.messages.size(), 1);
    const QStringList all{"Adamek", "Brandt", "Cole"};
    QCOMPARE(e.dialogs.messages[0].record, Line(QString("  %1").arg(row + 1), all[row]));
    QStringList names;
    for (int i = 0; i < e.document.lineCount(); ++i)
        names << e.name(i);
    QCOMPARE(names, left);
    QCOMPARE(e.lists->currentRow(), current);
    // The boxes show the line that is current now.
    QCOMPARE(e.box(R::Name)->text().trimmed(), left[current]);
}

void TestListEditController::undoLeavesTheBoxesAsTyped() {
    Editing e({Line("  1", "Adamek")});
    e.click(0);
    e.box(R::Name)->setText("Brandt");
    e.lists->addRecord();
    e.box(R::Name)->setText("Cole");
    QSignalSpy captions(e.lists.get(), &ListEditController::captionsChanged);
    e.lists->undo();
    QCOMPARE(e.document.lineCount(), 1);
    QCOMPARE(e.box(R::Name)->text(), QString("Cole"));
    QVERIFY(!captions.isEmpty());
    QCOMPARE(e.lists->captions().add, QString("Add as Record #2"));
    e.lists->redo();
    QCOMPARE(e.document.lineCount(), 2);
    QCOMPARE(e.box(R::Name)->text(), QString("Cole"));
}

void TestListEditController::cutEntryGoesBackToItsBox() {
    Editing e;
    e.form.show();
    e.form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&e.form));
    e.box(R::Name)->setText("A name far longer than its field");
    e.box(R::Alt)->setFocus();
    e.dialogs.answer(Dialogs::No);
    e.lists->addRecord();
    QCOMPARE(e.document.lineCount(), 0);
    QCOMPARE(QApplication::focusWidget(), e.box(R::Name));
    QCOMPARE(e.box(R::Name)->selectedText(), e.box(R::Name)->text());

    e.dialogs.answer(Dialogs::Yes);
    e.lists->addRecord();
    QCOMPARE(e.document.lineCount(), 1);
    QCOMPARE(e.name(0), QString("A name far longe"));
}

QTEST_MAIN(TestListEditController)
#include "tst_listeditcontroller.moc"
