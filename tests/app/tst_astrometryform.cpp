#include "recordwindowfixture.h"

#include "app/astrometrycommands.h"
#include "obsfile/obsfile.h"

#include <QAction>
#include <QTest>
#include <QUndoStack>

// The recording window's Astrometry form: the header's star and prediction keys in boxes.
class TestAstrometryForm : public QObject {
    Q_OBJECT
private slots:
    void edits_data();
    void edits();
    void throughTheWindow();
};

namespace {

const QString Header = obsfile::EncodeHeader(
    {"(1) Ceres", "2024", "3", "15", "TEST", "6", "30", "0.0", "20", "0", "0", "2.0", "10.0", "8.0"});

QString Tail(const QString& details) {
    return details.isEmpty() ? Header : Header + u'|' + details;
}

} // namespace

// Box texts (catalogue, σ RA, σ Dec, epoch, predicted UT, ΔRA, ΔDec) on a header's details, and
// the details they leave, or the refusal.
void TestAstrometryForm::edits_data() {
    QTest::addColumn<QString>("details");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QString>("after"); ///< empty: refused
    QTest::addColumn<QString>("error");
    QTest::newRow("all new after the ellipse")
        << "ellipse=1,2,3,4,5" << QStringList{"Gaia3", "0.1", "0.2", "2024.2", "21:05:03", "1.5", "-0.25"}
        << "ellipse=1,2,3,4,5 catalogue=Gaia3 starsigma=0.1,0.2 starepoch=2024.2 predicted=21:05:03,1.5,-0.25"
        << "";
    QTest::newRow("emptied boxes clear their keys")
        << "catalogue=Gaia3 starsigma=0.1,0.2 limb=1" << QStringList{"", "", "", "", "", "", ""} << "limb=1"
        << "";
    QTest::newRow("unchanged boxes change nothing")
        << "starsigma=0.10,0.2 note" << QStringList{"", "0.10", "0.2", "", "", "", ""}
        << "starsigma=0.10,0.2 note"
        << "";
    QTest::newRow("half a star sigma") << "" << QStringList{"", "0.1", "", "", "", "", ""} << ""
                                       << "Fill in every box of starsigma or none.";
    QTest::newRow("a prediction without its time") << "" << QStringList{"", "", "", "", "", "1", "2"} << ""
                                                   << "Fill in every box of predicted or none.";
    QTest::newRow("a catalogue ADES cannot name")
        << "" << QStringList{"Gaia DR3", "", "", "", "", "", ""} << ""
        << "The value of catalogue (Gaia DR3) does not read.";
}

void TestAstrometryForm::edits() {
    QFETCH(QString, details);
    QFETCH(QStringList, boxes);
    QFETCH(QString, after);
    QFETCH(QString, error);
    const QString header = Tail(details);
    QString why;
    const auto edits = astrometrycommands::AstrometryEdits(header, boxes, &why);
    QCOMPARE(edits.has_value(), error.isEmpty());
    QCOMPARE(why, error);
    if (!edits)
        return;
    std::vector<obsfile::DetailEdit> all;
    for (const auto& e : *edits)
        all.push_back({obsfile::KeyName(e.key), e.value});
    QCOMPARE(*obsfile::EditHeaderDetails(header, all, &why), Tail(after));
    // What the boxes show of the result is what was typed.
    QCOMPARE(astrometrycommands::AstrometryValues(Tail(after)), boxes);
}

// A refused form comes back with what was typed; the accepted one is one step of Undo, and its
// undo gives the header back to the byte.
void TestAstrometryForm::throughTheWindow() {
    RecordWindowFixture f;
    f.open({RecordWindowFixture::line("  1", "Berg")}, Tail("limb=0.5"));
    const QString before = f.document.data().headerLine();
    const QStringList half{"Gaia3", "0.1", "", "", "", "", ""};
    const QStringList whole{"Gaia3", "0.1", "0.2", "", "", "", ""};
    f.dialogs.fill(half);
    f.dialogs.answer(Dialogs::Ok);
    f.dialogs.fill(whole);
    QAction* item = f.window->findChild<QAction*>(QStringLiteral("mnuAstrometry"));
    QVERIFY(item);
    QCOMPARE(item->text(), QStringLiteral("&Astrometry\u2026"));
    item->trigger();
    QVERIFY(f.dialogs.allAnswersUsed());
    QCOMPARE(f.dialogs.formValues, (QList<QStringList>{QStringList(7, QString()), half}));
    QCOMPARE(f.dialogs.messages.size(), 1);
    QCOMPARE(f.document.data().headerLine(), Tail("limb=0.5 catalogue=Gaia3 starsigma=0.1,0.2"));
    QCOMPARE(f.document.undoStack()->undoText(), QStringLiteral("Astrometry"));
    f.document.undoStack()->undo();
    QCOMPARE(f.document.data().headerLine(), before);
    QVERIFY(!f.document.isModified());
    // Cancelled: nothing changes.
    f.dialogs.fill(std::nullopt);
    item->trigger();
    QCOMPARE(f.document.data().headerLine(), before);
    QVERIFY(!f.document.undoStack()->canRedo() || f.document.undoStack()->redoText() == "Astrometry");
}

QTEST_MAIN(TestAstrometryForm)
#include "tst_astrometryform.moc"
