// The Qt form of the dialogs layer: what the real message box and file dialog are set up with.
// Each test answers the modal dialog from a timer, as a user would.
#include "app/dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// Runs `inspect` on the modal dialog once it is shown.
void WhenModal(std::function<void(QWidget*)> inspect) {
    // The timer fires only when an event loop runs, and the modal dialog starts that loop.
    // WhenModal therefore has to be called before the blocking call. The function is copied into
    // the lambda because WhenModal has returned by the time it runs.
    QTimer::singleShot(0, [inspect] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) {
            // No modal widget is up yet, so it tries again on the next pass of the event loop.
            WhenModal(inspect);
            return;
        }
        inspect(modal);
    });
}

} // namespace

// Every test arms WhenModal first and then makes the blocking call. The inspecting function has to
// close the dialog, because the call returns only after that.
class TestDialogs : public QObject {
    Q_OBJECT

private slots:
    void messageBox_data();
    void messageBox();
    void escapeBacksOut_data();
    void escapeBacksOut();
    void fileDialog_data();
    void fileDialog();
    void typedNameGetsTheSuffix();
};

void TestDialogs::messageBox_data() {
    // The enums travel as int, which QTest can store and print without registering a type, and are
    // cast back at the call.
    QTest::addColumn<int>("icon");
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("defaultButton");
    QTest::addColumn<int>("qtIcon");
    QTest::addColumn<int>("qtDefault");
    QTest::newRow("stop, OK") << int(Dialogs::Icon::Stop) << int(Dialogs::Ok) << int(Dialogs::Ok)
                              << int(QMessageBox::Critical) << int(QMessageBox::Ok);
    QTest::newRow("question, Yes No, No default")
        << int(Dialogs::Icon::Question) << int(Dialogs::Yes | Dialogs::No) << int(Dialogs::No)
        << int(QMessageBox::Question) << int(QMessageBox::No);
    QTest::newRow("exclamation, OK Cancel, Cancel default")
        << int(Dialogs::Icon::Exclamation) << int(Dialogs::Ok | Dialogs::Cancel) << int(Dialogs::Cancel)
        << int(QMessageBox::Warning) << int(QMessageBox::Cancel);
    QTest::newRow("question, Yes No Cancel, Yes default")
        << int(Dialogs::Icon::Question) << int(Dialogs::Yes | Dialogs::No | Dialogs::Cancel)
        << int(Dialogs::Yes) << int(QMessageBox::Question) << int(QMessageBox::Yes);
}

void TestDialogs::messageBox() {
    QFETCH(int, icon);
    QFETCH(int, buttons);
    QFETCH(int, defaultButton);
    QFETCH(int, qtIcon);
    QFETCH(int, qtDefault);
    // A failed check inside the lambda leaves only the lambda. This flag proves afterwards that
    // the expected kind of dialog did appear.
    bool inspected = false;
    WhenModal([&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        QVERIFY(box);
        inspected = true;
        QCOMPARE(box->windowTitle(), QString("Tessarc"));
        QCOMPARE(box->text(), QString("line one\r\nline two"));
        QCOMPARE(int(box->icon()), qtIcon);
        // The buttons are a bit set with one bit for each button, so Yes, No and Cancel together
        // have three bits set and must give three buttons.
        QCOMPARE(box->buttons().size(), qPopulationCount(quint32(buttons)));
        QCOMPARE(int(box->standardButton(box->defaultButton())), qtDefault);
        // Enter takes the default button.
        QTest::keyClick(box, Qt::Key_Return);
    });
    QtDialogs dialogs;
    const Dialogs::Button pressed = dialogs.message(nullptr, Dialogs::Icon(icon), "line one\r\nline two",
                                                    buttons, Dialogs::Button(defaultButton));
    QVERIFY(inspected);
    // Return pressed the default button, so the result must be that button translated back from
    // Qt's value to the Dialogs value.
    QCOMPARE(int(pressed), defaultButton);
}

// Escape must never answer with a button that saves, replaces or deletes: it backs out.
void TestDialogs::escapeBacksOut_data() {
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("defaultButton");
    QTest::addColumn<int>("expected");
    // The default is Yes here, so Escape and Enter must give different answers: Cancel leaves the
    // question without saving or discarding.
    QTest::newRow("save question") << int(Dialogs::Yes | Dialogs::No | Dialogs::Cancel) << int(Dialogs::Yes)
                                   << int(Dialogs::Cancel);
    // There is no Cancel to fall back on, so Escape has to count as No.
    QTest::newRow("replace question")
        << int(Dialogs::Yes | Dialogs::No) << int(Dialogs::No) << int(Dialogs::No);
    QTest::newRow("delete question") << int(Dialogs::Ok | Dialogs::Cancel) << int(Dialogs::Cancel)
                                     << int(Dialogs::Cancel);
    // With a single button, Escape can only return that one.
    QTest::newRow("refusal") << int(Dialogs::Ok) << int(Dialogs::Ok) << int(Dialogs::Ok);
}

void TestDialogs::escapeBacksOut() {
    QFETCH(int, buttons);
    QFETCH(int, defaultButton);
    QFETCH(int, expected);
    // The key goes to the dialog itself and not to one of its buttons, so the dialog's own
    // handling of Escape decides the answer.
    WhenModal([](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); });
    QtDialogs dialogs;
    QCOMPARE(
        int(dialogs.message(nullptr, Dialogs::Icon::Question, "?", buttons, Dialogs::Button(defaultButton))),
        expected);
}

void TestDialogs::fileDialog_data() {
    QTest::addColumn<bool>("forSaving");
    QTest::addColumn<bool>("mustExist");
    QTest::addColumn<bool>("confirmOverwrite");
    QTest::newRow("open") << false << true << false;
    QTest::newRow("save") << true << false << false;
    QTest::newRow("save with overwrite prompt") << true << false << true;
}

void TestDialogs::fileDialog() {
    QFETCH(bool, forSaving);
    QFETCH(bool, mustExist);
    QFETCH(bool, confirmOverwrite);
    // The initial folder has to exist for the dialog to open in it, and the temporary folder does.
    const QString folder = QDir::tempPath();
    bool inspected = false;
    WhenModal([&](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        QVERIFY(dialog);
        inspected = true;
        QCOMPARE(dialog->windowTitle(), QString("Specify a file"));
        // The request holds both filters in one string separated by ";;". The dialog must list
        // them as two, with the first one selected.
        QCOMPARE(dialog->nameFilters(), (QStringList{"OBS file (*.OBS)", "All files (*.*)"}));
        QCOMPARE(dialog->selectedNameFilter(), QString("OBS file (*.OBS)"));
        // Both sides go through QDir, so a difference in how the path is written does not count.
        QCOMPARE(dialog->directory().absolutePath(), QDir(folder).absolutePath());
        QCOMPARE(dialog->acceptMode(), forSaving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        QCOMPARE(dialog->fileMode(), mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
        // Qt's option is the negative of the request's flag, hence the "!". Without the prompt the
        // option has to be set.
        QCOMPARE(dialog->testOption(QFileDialog::DontConfirmOverwrite), !confirmOverwrite);
        // With case-sensitive filtering, "*.OBS" would hide a file named event.obs on systems that
        // tell the two apart.
        QVERIFY(!(dialog->filter() & QDir::CaseSensitive));
        // Rejecting ends the blocking call, and chooseFile then reports a cancelled choice as an
        // empty optional.
        dialog->reject();
    });
    QtDialogs dialogs;
    Dialogs::FileRequest request;
    request.title = "Specify a file";
    request.filter = "OBS file (*.OBS);;All files (*.*)";
    request.initialFolder = folder;
    request.forSaving = forSaving;
    request.mustExist = mustExist;
    request.confirmOverwrite = confirmOverwrite;
    QCOMPARE(dialogs.chooseFile(nullptr, request), std::optional<QString>());
    QVERIFY(inspected);
}

// The observation chooser gives a name typed without an extension ".OBS" itself, so that the
// dialog's own overwrite question is asked for the name that will be written.
void TestDialogs::typedNameGetsTheSuffix() {
    // A fresh folder holds no "new event.OBS", so no overwrite question can come up and block the
    // test.
    QTemporaryDir folder;
    WhenModal([&](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        QVERIFY(dialog);
        QCOMPARE(dialog->defaultSuffix(), QString("OBS"));
        // This is the object name of the name box inside Qt's own file dialog. A native platform
        // dialog has no such child, so the test relies on the Qt one being used.
        auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
        QVERIFY(name);
        name->setText("new event");
        // accept is protected in QFileDialog, but as a slot it can be called by name.
        QMetaObject::invokeMethod(dialog, "accept");
    });
    QtDialogs dialogs;
    Dialogs::FileRequest request;
    request.title = "Specify file to write asteroid observations";
    request.filter = "OBS file (*.OBS);;All files (*.*)";
    request.initialFolder = folder.path();
    request.forSaving = true;
    request.defaultSuffix = "OBS";
    // The typed "new event" comes back with the suffix added and the folder in front.
    QCOMPARE(dialogs.chooseFile(nullptr, request), std::optional<QString>(folder.filePath("new event.OBS")));
}

QTEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
