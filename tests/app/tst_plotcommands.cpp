/*
 * Triggers the plot window's menu commands and checks what each leaves behind: a file on disk, the
 * clipboard, a visible window or the window's own state. A test builds its own PlotWindowFixture,
 * sets up the event or printer, and opens and activates the window before it triggers an action.
 * Answers to dialogs are queued before the trigger, and what the dialogs were asked is read back
 * from the fixture's records afterwards. The files go to one temporary directory shared by the
 * tests.
 */
#include "plotwindowfixture.h"

#include "document/fitmodel.h"
#include "support/datasets.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>

// The plot window's Print, Save, Copy, Copy Observer List and Help commands.
class TestPlotCommands : public QObject {
    Q_OBJECT

private slots:
    void printToPdfPrinter();
    void printDialogFirst_data();
    void printDialogFirst();
    void noPrinterOffersPdf();
    void fitFiguresUnderThePrintedPlot();
    void saveBitmapUnderExactName();
    void saveFailureNamesFile();
    void copyPlot();
    void copyShortcutFromEllipseBox();
    void copyObserverList();
    void copyEmptyObserverList();
    void helpOpensGuide();

private:
    // One directory serves the whole run, as the test slots run on one object, and it is removed
    // with that object. File names must therefore differ between tests and between data rows, or a
    // check that a file exists could see an earlier one.
    QTemporaryDir dir_;
};

// Print draws on the printer it is given; the screen image stays as it was.
void TestPlotCommands::printToPdfPrinter() {
    PlotWindowFixture f(testsupport::BuildData());
    const QString pdf = dir_.filePath("printed.pdf");
    // The lambda holds its own copy of the path because the window keeps the factory, and the
    // fixture, declared first, is destroyed after the local string.
    f.w().setPrinterFactory([pdf] {
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pdf);
        return printer;
    });
    f.openAndActivate();
    const QImage before = f.image();
    // QImage changes its cache key when its pixels are written, so an equal key shows that
    // printing did not touch the image at all, not merely that it was redrawn alike.
    const qint64 key = before.cacheKey();
    f.action("mnuPrintDefault")->trigger();
    QVERIFY(!f.w().viewState().ToPrinter);
    QCOMPARE(f.image().cacheKey(), key);
    QCOMPARE(f.image(), before);
    QFile file(pdf);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll().startsWith("%PDF"));
    QVERIFY(f.dialogs.messages.isEmpty());
}

// Print... (Ctrl+P) shows the printer dialog first; the job is named after the event, and
// cancelling the dialog prints nothing. Print to default printer asks nothing.
void TestPlotCommands::printDialogFirst_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("dialog"); // -1: none shown, 0: cancelled, 1: accepted
    QTest::newRow("Print..., accepted") << "mnuPrint" << 1;
    QTest::newRow("Print..., cancelled") << "mnuPrint" << 0;
    QTest::newRow("to the default printer") << "mnuPrintDefault" << -1;
}

void TestPlotCommands::printDialogFirst() {
    QFETCH(QString, action);
    QFETCH(int, dialog);
    PlotWindowFixture f(testsupport::BuildData());
    // The rows write dialog1.pdf, dialog0.pdf and dialog-1.pdf, so the cancelled row cannot find a
    // file left by an accepted one.
    const QString pdf = dir_.filePath(QStringLiteral("dialog%1.pdf").arg(dialog));
    QString jobName;
    f.w().setPrinterFactory([pdf] {
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pdf);
        return printer;
    });
    f.openAndActivate();
    // The callback reads the document name while the dialog is being answered, so the job must be
    // named before the dialog appears. This is also why the name can be checked when the dialog is
    // cancelled.
    if (dialog >= 0)
        f.dialogs.answerPrinter(dialog == 1, [&jobName](QPrinter& p) { jobName = p.docName(); });
    f.action(qPrintable(action))->trigger();
    QVERIFY(f.dialogs.allAnswersUsed());
    // Only 0, the cancelled dialog, leaves no file; both 1 and -1 print.
    QCOMPARE(QFile::exists(pdf), dialog != 0);
    if (dialog >= 0)
        QCOMPARE(jobName, QStringLiteral("(704) Interamnia   2002 Jul 14"));
    QCOMPARE(f.action("mnuPrint")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
}

// With a fit standing for the ellipse the page carries its figures and residuals under the
// plot, which gives them the room; unchecked, or without a fit, the plot has the whole page.
void TestPlotCommands::fitFiguresUnderThePrintedPlot() {
    PlotWindowFixture f(testsupport::BuildData());
    f.openAndActivate();
    QAction* option = f.action("mnuPrintFitFigures");
    QVERIFY(option && option->isChecked());
    const QRectF page(0, 0, 827, 1169); // A4 at 100 dpi
    // Paints a whole page on a white image at one pixel per page unit and passes back the
    // rectangle that drawPage left to the plot.
    const auto pageImage = [&](QRectF* plotArea) {
        QImage image(page.size().toSize(), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        *plotArea = f.w().drawPage(painter, page);
        return image;
    };
    QRectF plotArea;
    QVERIFY(f.w().printedFigures().isEmpty()); // no fit yet
    pageImage(&plotArea);
    QCOMPARE(plotArea, page);

    f.action("mnuFitEllipse")->trigger();
    // The fit finishes later than the trigger, so the event loop has to run until it is no longer
    // busy.
    QTRY_VERIFY(!f.w().fitModel().busy());
    QVERIFY(f.w().fitModel().stands());
    const QString figures = f.w().printedFigures();
    QVERIFY2(figures.contains("Major axis") && figures.contains("Residual (km)"), qPrintable(figures));
    const QImage image = pageImage(&plotArea);
    // The figures get more than 50 of the page's 1169 units, and the plot keeps at least half the
    // height, 584.5.
    QVERIFY(plotArea.bottom() < page.bottom() - 50 && plotArea.height() >= page.height() / 2);
    // Counts dark pixels from the first row below the plot. The page starts white, so they can
    // only come from the text drawn there.
    int ink = 0;
    for (int y = int(plotArea.bottom()) + 1; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ink += qGray(image.pixel(x, y)) < 128;
    QVERIFY2(ink > 500, qPrintable(QString::number(ink)));

    // Triggering the checked option unchecks it. The fit has not been withdrawn, so the option
    // alone is what empties the figures.
    option->trigger();
    QVERIFY(f.w().printedFigures().isEmpty());
    pageImage(&plotArea);
    QCOMPARE(plotArea, page);
}

// Without a printer the user is told so and may save the page as a PDF instead.
void TestPlotCommands::noPrinterOffersPdf() {
    PlotWindowFixture f(testsupport::BuildData());
    // An empty pointer from the factory is how the window learns that there is no printer.
    f.w().setPrinterFactory([] { return std::unique_ptr<QPrinter>(); });
    f.openAndActivate();
    const QString pdf = dir_.filePath("instead.pdf");
    // Both answers are needed before the trigger: Yes to the message, then the file name for the
    // chooser that follows it.
    f.dialogs.answer(Dialogs::Yes);
    f.dialogs.choose(pdf);
    f.action("mnuPrintDefault")->trigger();
    QCOMPARE(f.dialogs.messages.size(), 1);
    QVERIFY(f.dialogs.messages[0].text.contains(QStringLiteral("no printer")));
    QCOMPARE(f.dialogs.messages[0].buttons, Dialogs::Yes | Dialogs::No);
    QVERIFY(f.dialogs.fileRequests[0].forSaving);
    QVERIFY(f.dialogs.fileRequests[0].filter.contains(QStringLiteral("*.pdf")));
    QFile file(pdf);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll().startsWith("%PDF"));
    QVERIFY(!f.w().viewState().ToPrinter);

    // Declining writes nothing.
    f.dialogs.clear();
    f.dialogs.answer(Dialogs::No);
    f.action("mnuPrintDefault")->trigger();
    // The records were cleared above, so an empty list means that this second attempt opened no
    // file chooser.
    QVERIFY(f.dialogs.fileRequests.isEmpty());
    QVERIFY(f.dialogs.allAnswersUsed());
}

// The chosen name is kept as typed, and the content is a bitmap even when the name has no
// extension to say so.
void TestPlotCommands::saveBitmapUnderExactName() {
    PlotWindowFixture f(testsupport::BuildData());
    f.openAndActivate();
    const QString path = dir_.filePath("chords"); // no extension is added
    f.dialogs.choose(path);
    f.action("mnuSave")->trigger();
    QCOMPARE(f.dialogs.fileRequests.size(), 1);
    QCOMPARE(f.dialogs.fileRequests[0].title, QStringLiteral("Specify file to save graphic"));
    QVERIFY(QFile::exists(path));
    QVERIFY(!QFile::exists(path + ".bmp"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // A BMP file begins with the two bytes "BM".
    QVERIFY(file.read(2) == "BM");
    file.close();
    // The format is given explicitly because the path has no extension.
    const QImage saved(path, "BMP");
    QCOMPARE(saved.size(), f.image().size());
    // QImage equality also requires equal pixel formats, and a file may be read back in another
    // one, so both sides are converted first.
    QCOMPARE(saved.convertToFormat(QImage::Format_RGB32), f.image().convertToFormat(QImage::Format_RGB32));
    // The next activation names the bitmap in the caption.
    f.activate();
    QCOMPARE(f.w().windowTitle(), QStringLiteral("Plot Observations - chords"));

    // Cancel writes nothing and asks nothing more.
    f.dialogs.cancelChooser();
    f.action("mnuSave")->trigger();
    QVERIFY(f.dialogs.messages.isEmpty());
}

// The folder in the path does not exist, so the file cannot be created. The user gets one message
// containing the full path, and nothing is left on disk.
void TestPlotCommands::saveFailureNamesFile() {
    PlotWindowFixture f(testsupport::BuildData());
    f.openAndActivate();
    const QString path = dir_.filePath("no such folder/plot.bmp");
    f.dialogs.choose(path);
    f.dialogs.answer(Dialogs::Ok);
    f.action("mnuSave")->trigger();
    QCOMPARE(f.dialogs.messages.size(), 1);
    QVERIFY2(f.dialogs.messages[0].text.contains(path), qPrintable(f.dialogs.messages[0].text));
    QVERIFY(!QFile::exists(path));
}

void TestPlotCommands::copyPlot() {
    PlotWindowFixture f(testsupport::BuildData());
    f.openAndActivate();
    f.action("mnuCopy")->trigger();
    const QImage copied = QGuiApplication::clipboard()->image();
    QCOMPARE(copied.size(), f.image().size());
    // Only the clipboard's image is converted, so this comparison relies on the plot image being
    // RGB32 already.
    QCOMPARE(copied.convertToFormat(QImage::Format_RGB32), f.image());
}

// Ctrl+C copies the plot also while an ellipse box has the focus.
void TestPlotCommands::copyShortcutFromEllipseBox() {
    PlotWindowFixture f(testsupport::BuildData());
    f.openAndActivate();
    // Shortcuts reach the menu only in an active window.
    QVERIFY(QTest::qWaitForWindowActive(&f.w()));
    f.box("txtMajor")->setFocus();
    // With text selected, the line edit could carry out Ctrl+C itself; the selection makes sure
    // that the plot is copied even then.
    f.box("txtMajor")->selectAll();
    // Replaces whatever an earlier test left on the clipboard, so that an old image cannot satisfy
    // the check.
    QGuiApplication::clipboard()->setText(QStringLiteral("old"));
    QTest::keyClick(f.box("txtMajor"), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->image().size(), f.image().size());
    // With Shift added, the same key copies the observer list. The line break before the number
    // shows that the entry follows a header line.
    QTest::keyClick(f.box("txtMajor"), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(QGuiApplication::clipboard()->text().contains(QStringLiteral("\r\n  1 Anna Berg ")));
}

void TestPlotCommands::copyObserverList() {
    PlotWindowFixture f(testsupport::BuildData());
    // The last line ends after the name, which covers a record with no position and neither time.
    f.setLines({exampleLines()[2], exampleLines()[0], QStringLiteral("  7Zed")});
    f.openAndActivate();
    f.action("mnuCopyList")->trigger();
    // In the list's order (by name), under a header: number, name, position and times; a time
    // not seen is "-".
    QCOMPARE(QGuiApplication::clipboard()->text(),
             QStringLiteral(
                 " No Observer         Longitude      Latitude        Alt D (UT)         R (UT)\r\n"
                 "  1 Anna Berg        11 34 12.5     48 8 45.0       520 21:15:07.32    21:15:12.87\r\n"
                 "  3 Eva Falk         10 50 5.0      48 20 30.1      300 -              21:15:12.10\r\n"
                 "  7 Zed                                                 -              -\r\n"));
}

// With no observers not even the header is copied. The clipboard is emptied rather than left
// alone, which the "old" text put there beforehand proves.
void TestPlotCommands::copyEmptyObserverList() {
    PlotWindowFixture f(testsupport::BuildData());
    f.setLines({});
    f.openAndActivate();
    QGuiApplication::clipboard()->setText(QStringLiteral("old"));
    f.action("mnuCopyList")->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text(), QString());
}

void TestPlotCommands::helpOpensGuide() {
    PlotWindowFixture f(testsupport::BuildData());
    f.openAndActivate();
    f.action("mnuHelp")->trigger();
    QCoreApplication::processEvents();
    bool guideShown = false;
    // The guide is recognised as a visible top-level widget whose parent is the plot window, so it
    // has to be created with that parent. The plot window itself is in the list too but does not
    // match.
    for (QWidget* top : QApplication::topLevelWidgets())
        guideShown = guideShown || (top->isVisible() && top->parentWidget() == &f.w());
    QVERIFY(guideShown);
}

QTEST_MAIN(TestPlotCommands)
#include "tst_plotcommands.moc"
