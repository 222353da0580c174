#include "app/eventtyping.h"

#include "document/eventdocument.h"

#include <QLineEdit>
#include <QTest>
#include <QUndoStack>
#include <QWidget>

#include <memory>

// Typing in the event boxes and the document's undo stack, without the recording window.
class TestEventTyping : public QObject {
    Q_OBJECT
private slots:
    void oneCommandPerVisit();
    void aDocumentChangeKeepsOtherTyping();
};

namespace {

constexpr int Asteroid = int(obsfile::EventField::Asteroid);
constexpr int Star = int(obsfile::EventField::Star);

// Fourteen boxes in a window that, shown, lets the focus move between them.
struct Boxes {
    EventDocument document;
    QWidget window;
    EventBoxes boxes{};
    std::unique_ptr<EventTyping> typing;

    Boxes() {
        for (QLineEdit*& b : boxes)
            b = new QLineEdit(&window);
        typing = std::make_unique<EventTyping>(document, boxes);
    }
    bool shown() {
        window.show();
        window.activateWindow();
        return QTest::qWaitForWindowActive(&window);
    }
    void type(int field, const QString& text) {
        QLineEdit* b = boxes[size_t(field)];
        b->setFocus();
        QTest::keyClicks(b, text);
    }
};

} // namespace

// Nothing reaches the document while the box is visited; leaving it hands the typing over as one
// command, typing again in the same visit merges, a new visit is a new command.
void TestEventTyping::oneCommandPerVisit() {
    Boxes b;
    QVERIFY(b.shown());
    QUndoStack& undo = *b.document.undoStack();
    b.type(Asteroid, "Ceres");
    QCOMPARE(undo.count(), 0);
    QVERIFY(b.typing->holdsTyping(b.boxes[Asteroid]));
    QVERIFY(!b.typing->holdsTyping(b.boxes[Star]));
    b.typing->commit(); // a command runs
    QCOMPARE(undo.count(), 1);
    QVERIFY(!b.typing->holdsTyping(b.boxes[Asteroid]));
    QTest::keyClicks(b.boxes[Asteroid], " I");
    b.boxes[Star]->setFocus(); // leaving the box
    QCOMPARE(undo.count(), 1);
    QCOMPARE(b.document.eventText(Asteroid), "Ceres I");
    b.type(Asteroid, "X");
    b.typing->commit();
    QCOMPARE(undo.count(), 2);
    undo.undo();
    QCOMPARE(b.boxes[Asteroid]->text(), "Ceres I");
    undo.undo();
    QCOMPARE(b.boxes[Asteroid]->text(), "");
}

// Undo of one field reaches only its box: the typing in another stays there, not handed over.
void TestEventTyping::aDocumentChangeKeepsOtherTyping() {
    Boxes b;
    QVERIFY(b.shown());
    b.type(Asteroid, "Ceres");
    b.typing->commit();
    b.type(Star, "TYC 1");
    b.document.undoStack()->undo();
    QCOMPARE(b.boxes[Asteroid]->text(), "");
    QCOMPARE(b.boxes[Star]->text(), "TYC 1");
    QVERIFY(b.typing->holdsTyping(b.boxes[Star]));
    QCOMPARE(b.document.eventText(Star), "");
}

QTEST_MAIN(TestEventTyping)
#include "tst_eventtyping.moc"
