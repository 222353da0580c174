/*
 * Checks the round trip between a record line and the controls that edit its details. A test shows
 * a line with showLine, changes controls by object name, collects the result with edits() and lets
 * EditRecordDetails put it on a line, which is then compared as text. Details follow a "|" as
 * key=value words, and a plain line has none. Refusals are checked by their message and the
 * control they point to. The combined problem message, the view menu toggles and the table of
 * record keys are covered too.
 */
#include "app/detailcontrols.h"
#include "app/detailview.h"
#include "app/viewtoggleactions.h"

#include <QAction>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

// The row of detail controls: what a line shows in them and the line that Add or Replace
// writes from them.
class TestDetailControls : public QObject {
    Q_OBJECT
private slots:
    void writesTheLine_data();
    void writesTheLine();
    void showsWhatTheLineHolds();
    void refusesWhatDoesNotRead_data();
    void refusesWhatDoesNotRead();
    void problemsInOneMessage();
    void viewToggles();
    void everyKey_data();
    void everyKey();
};

namespace {

// A plain record line without details. Tests append a tail that starts with "|", so a plain line
// and one with details differ only there.
const QString head = QStringLiteral("  1Anna Berg         113412.5 48 845.0 5202115 7.32211512.87");

// Sets the controls: "cboResult=negative" picks the item of that value, "chkUseInFit=0" clears
// the box, "txtSigmaD=0.2" types.
void apply(DetailControls& c, const QStringList& actions) {
    // Object names are looked up as combo box, then check box, then line edit. QFAIL returns from
    // this helper only; the calling test runs on, but is already marked as failed.
    for (const QString& action : actions) {
        // The value is all that follows the first "=". "txtSigmaD=" therefore gives an empty
        // value, which clears a box or picks the combo item whose data is empty.
        const QString name = action.section(u'=', 0, 0), value = action.section(u'=', 1);
        if (auto* combo = c.findChild<QComboBox*>(name))
            combo->setCurrentIndex(combo->findData(value));
        else if (auto* check = c.findChild<QCheckBox*>(name))
            check->setChecked(value == u"1");
        else if (auto* box = c.findChild<QLineEdit*>(name))
            box->setText(value);
        else
            QFAIL(qPrintable("no control " + name));
    }
}

// Gives the new line, or a text starting "refused: " or "cannot: ", so a failing step shows its
// reason in the comparison of the caller.
QString written(DetailControls& c, const QString& line) {
    QString refusal;
    const auto edits = c.edits(&refusal, nullptr);
    if (!edits)
        return "refused: " + refusal;
    QString error;
    // The call that fills error is evaluated before the argument of value_or, so the message is
    // there when the text is joined.
    return obsfile::EditRecordDetails(line, *edits, &error).value_or("cannot: " + error);
}

} // namespace

// Each row has the details of the shown line, the changes made in the controls and the details
// expected afterwards. An empty tail stands for a plain line.
void TestDetailControls::writesTheLine_data() {
    QTest::addColumn<QString>("tail");
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<QString>("after");
    QTest::newRow("plain, nothing set") << "" << QStringList{} << "";
    // The first detail brings the "|" with it, and the blanks typed around 0.25 are dropped.
    QTest::newRow("plain, every control")
        << "" << QStringList{"cboResult=negative", "txtSigmaD=0.2",     "txtSigmaR= 0.25 ",
                             "txtStart=21:14:00",  "txtEnd=21:16:30.5", "txtExposure=0.04",
                             "cboDatum=3",         "txtClock=-14",      "chkUseInFit=0"}
        << "|result=negative sigmaD=0.2 sigmaR=0.25 start=21:14:00 end=21:16:30.5 exposure=0.04 datum=3 "
           "offset=-14 fit=no";
    // Nothing is touched here, so even a value that cannot be read must come back letter for
    // letter instead of being refused or removed.
    QTest::newRow("values that did not read, left as shown")
        << "|sigmaD=abc result=maybe datum=99 fit=yes" << QStringList{}
        << "|sigmaD=abc result=maybe datum=99 fit=yes";
    // A control set back to its default removes its key, here both datum words as well. Only x=1,
    // which belongs to no control, is left.
    QTest::newRow("back to the defaults")
        << "|sigmaD=0.2 x=1 result=unsure fit=no datum=0 datum=3"
        << QStringList{"txtSigmaD=", "cboResult=", "chkUseInFit=1", "cboDatum="} << "|x=1";
    // txtClock writes the key offset, not clock, so clock=free is foreign text. It stays in front
    // and the new key is added after it.
    QTest::newRow("a key the row has no control for stays")
        << "|clock=free" << QStringList{"txtSigmaD=1"} << "|clock=free sigmaD=1";
    // The new value takes the place of the old one, so note and x=1 keep their order around it.
    QTest::newRow("a changed value in place")
        << "|note sigmaR=0.1 x=1" << QStringList{"txtSigmaR=0.3"} << "|note sigmaR=0.3 x=1";
}

void TestDetailControls::writesTheLine() {
    QFETCH(QString, tail);
    QFETCH(QStringList, actions);
    QFETCH(QString, after);
    DetailControls c;
    c.showLine(head + tail);
    apply(c, actions);
    // The line edited must be the one shown before, because untouched controls leave its details
    // alone.
    QCOMPARE(written(c, head + tail), head + after);
}

void TestDetailControls::showsWhatTheLineHolds() {
    DetailControls c;
    // sigmaD stands twice and the later word counts, so its box shows abc although 0.1 would read.
    c.showLine(head + "|result=maybe sigmaD=0.1 sigmaD=abc datum=3 offset=-14 fit=no start=21:14:00");
    QCOMPARE(c.result()->currentText(), QStringLiteral("maybe (does not read)"));
    QCOMPARE(c.box(obsfile::RecordKey::SigmaD)->text(), QStringLiteral("abc"));
    QCOMPARE(c.datum()->currentText(), QStringLiteral("NAD1927"));
    QCOMPARE(c.box(obsfile::RecordKey::Offset)->text(), QStringLiteral("-14"));
    QCOMPARE(c.box(obsfile::RecordKey::Start)->text(), QStringLiteral("21:14:00"));
    QVERIFY(!c.useInFit()->isChecked());
    // A plain line shows every default; the extra item of the value that did not read is gone.
    c.showLine(head);
    QCOMPARE(c.result()->currentText(), QStringLiteral("(from the times)"));
    // Four items are the regular ones; a fifth would be "maybe (does not read)" left over from the
    // line before.
    QCOMPARE(c.result()->count(), 4);
    QCOMPARE(c.datum()->currentText(), QStringLiteral("WGS84"));
    QVERIFY(c.box(obsfile::RecordKey::SigmaD)->text().isEmpty());
    QVERIFY(c.useInFit()->isChecked());
    QCOMPARE(c.walk().size(), 9);
}

// An empty message means that only the control is compared, not the wording.
void TestDetailControls::refusesWhatDoesNotRead_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("message");
    QTest::newRow("decimal comma")
        << "txtSigmaR=0,5"
        << "txtSigmaR"
        << "The entry \"0,5\" in \"\u00b1R (s)\" cannot be read.\r\n\r\nGive a number of "
           "seconds above 0, with a period for decimals and no exponent.";
    QTest::newRow("zero sigma") << "txtSigmaD=0"
                                << "txtSigmaD"
                                << "";
    QTest::newRow("time without seconds") << "txtStart=21:14"
                                          << "txtStart"
                                          << "";
    // 1e1 would be a valid 10 for a usual number parser, but details allow no exponent.
    QTest::newRow("exponent") << "txtClock=1e1"
                              << "txtClock"
                              << "";
}

void TestDetailControls::refusesWhatDoesNotRead() {
    QFETCH(QString, action);
    QFETCH(QString, box);
    QFETCH(QString, message);
    DetailControls c;
    // The line already holds an unreadable sigmaD. Left untouched it must not cause the refusal,
    // so the control reported has to be the one typed into.
    c.showLine(head + "|sigmaD=abc");
    apply(c, {action});
    QString refusal;
    QWidget* control = nullptr;
    QVERIFY(!c.edits(&refusal, &control));
    // The pointer stays null if no control was reported; the comparison then fails with an empty
    // name instead of crashing.
    QCOMPARE(control ? control->objectName() : QString(), box);
    if (!message.isEmpty())
        QCOMPARE(refusal, message);
}

// Open tells every problem in one message, the first 20 by line, the rest counted.
void TestDetailControls::problemsInOneMessage() {
    QCOMPARE(DetailProblemsMessage({}), QString());
    std::vector<obsfile::FileDetailProblem> problems;
    for (int line = 2; line < 25; ++line)
        problems.push_back({line, {obsfile::DetailProblem::Kind::BadValue, "sigmaD", "abc", {}}});
    const QStringList lines = DetailProblemsMessage(problems).split("\r\n");
    // Two lines come before the list, so the first problem is at index 2.
    QCOMPARE(lines.size(), 2 + 20 + 1);
    QCOMPARE(lines[2], obsfile::DetailProblemText(problems[0]));
    QCOMPARE(lines.back(), QStringLiteral("... and 3 more."));
}

void TestDetailControls::viewToggles() {
    QMenu menu;
    plot::ViewState view;
    int redraws = 0;
    // The returned list must match the menu in content and order, since the checks below pick
    // actions by index.
    const QList<QAction*> actions =
        AddViewToggles(menu, view, plot::ToggleMenu::WithPlot, [&redraws] { ++redraws; });
    QCOMPARE(menu.actions(), actions);
    QCOMPARE(actions.size(), 7);
    QCOMPARE(actions[5]->objectName(), QStringLiteral("mnuShowTracks"));
    QCOMPARE(actions[6]->text(), QStringLiteral("Show error bars"));
    QVERIFY(actions[5]->isChecked() && actions[6]->isChecked());
    actions[5]->trigger();
    QVERIFY(!view.ShowTracks && view.ShowErrorBars);
    actions[6]->trigger();
    QVERIFY(!view.ShowErrorBars);
    // One redraw for each trigger; building the menu and setting the initial check marks must not
    // cause one.
    QCOMPARE(redraws, 2);
}

// Walks the key table: a key the window edits has its control in the walk and in the help's
// list, shows its example and writes it back onto a new line; a key it does not edit stays on
// the line as it was through a Replace.
void TestDetailControls::everyKey_data() {
    QTest::addColumn<int>("key");
    // newRow takes a C string, so the names in the table must end with a null character.
    for (const obsfile::RecordKeyEntry& e : obsfile::RecordKeys)
        QTest::newRow(e.name.data()) << int(e.key);
}

void TestDetailControls::everyKey() {
    QFETCH(int, key);
    // The key's number is used as the index, which works only while the table is in the order of
    // the enum.
    const obsfile::RecordKeyEntry& e = obsfile::RecordKeys[size_t(key)];
    const QString item = obsfile::KeyName(e.key) + u'=' + QString(e.example);
    const DetailControls::Control control = DetailControls::ControlOf(e.key);
    DetailControls c;
    c.showLine(head + u'|' + item);
    QString refusal, error;
    const auto replaced = c.edits(&refusal, nullptr);
    QVERIFY2(replaced, qPrintable(refusal));
    // Nothing was changed in the controls, so the line must come back as it was, whether or not
    // the key has a control.
    QCOMPARE(obsfile::EditRecordDetails(head + u'|' + item, *replaced, &error), head + u'|' + item);
    const bool helped = DetailControls::HelpList().contains("<tt>" + obsfile::KeyName(e.key) + "=</tt>");
    if (control.kind == DetailControls::ControlKind::None) {
        QVERIFY(!helped);
        return;
    }
    QWidget* w = c.findChild<QWidget*>(QString::fromLatin1(control.name));
    QVERIFY(w);
    QVERIFY(c.walk().contains(w));
    QVERIFY(helped);
    // With true as last argument the edits carry what the controls show, not just what was
    // changed. Put on a plain line they must yield the same detail again.
    const auto fresh = c.edits(&refusal, nullptr, true);
    QVERIFY2(fresh, qPrintable(refusal));
    QCOMPARE(obsfile::EditRecordDetails(head, *fresh, &error), head + u'|' + item);
}

// The class is declared in a .cpp file, so the moc output has to be included after it for the
// meta-object code to be built.
QTEST_MAIN(TestDetailControls)
#include "tst_detailcontrols.moc"
