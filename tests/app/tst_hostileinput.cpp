// Hostile texts pasted into the boxes: through Add (the cut question answered both ways), Save,
// Open, the Plot command and the plot window's activation, the three sorts and tessarc-reduce;
// and into the plot window's ellipse boxes. Nothing may crash or hang, nothing stored may read
// back otherwise, an entry is stored cut only when the user agreed, and no end point or
// coordinate handed to the painter is NaN or infinite.
#include "recordwindowfixture.h"

#include "app/plotwidgets.h"
#include "app/plotwindow.h"

#include "common/columns.h"
#include "common/number.h"
#include "obsfile/records.h"
#include "plot/plot.h"
#include "support/datasets.h"

#include <QJsonDocument>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QProcess>
#include <QTest>

#include <algorithm>
#include <cmath>

using L = RecordWindowFixture;

namespace {

// The four-observer example of the reduction tests.
const QString HeaderLine =
    QStringLiteral("(704) Interamnia    2002 714TYC5678   182345.678 -530 12.3 2.345-12.34  4.41");
const QStringList Lines = {
    QStringLiteral("  1Anna Berg         113412.5 48 845.0 5202115 7.32211512.87"),
    QStringLiteral("  2Carl Dorn         12 133.2 475510.412102115 6.95211513.40"),
    QStringLiteral("  3Eva Falk          1050 5.0 482030.1 3002115     211512.10"),
    QStringLiteral("  4Gus Hahn          -030 0.0 5128  38  452115 8.10211511.05"),
};

const char* const ObserverBoxes[] = {"txtName", "txtLongD", "txtLongM", "txtLongS", "txtLatD",
                                     "txtLatM", "txtLatS",  "txtAlt",   "txtTdH",   "txtTdM",
                                     "txtTdS",  "txtTrH",   "txtTrM",   "txtTrS"};
const char* const EventBoxes[] = {"txtAsteroid", "txtYear", "txtMonth", "txtDay",     "txtStar",
                                  "txtRAH",      "txtRAM",  "txtRAS",   "txtDD",      "txtDM",
                                  "txtDS",       "txtDRA",  "txtDDec",  "txtParallax"};
const char* const EllipseBoxes[] = {"txtX", "txtY", "txtMajor", "txtMinor", "txtPA"};

// A paint engine that draws nothing and records every coordinate that is not finite.
class FiniteCheckEngine : public QPaintEngine {
public:
    FiniteCheckEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    int calls = 0;
    QStringList bad;

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }
    void updateState(const QPaintEngineState& state) override {
        if (state.state() & DirtyTransform)
            check("transform", {state.transform().map(QPointF(1, 1))});
    }
    void drawLines(const QLineF* lines, int n) override {
        for (int i = 0; i < n; ++i)
            check("line", {lines[i].p1(), lines[i].p2()});
    }
    void drawRects(const QRectF* rects, int n) override {
        for (int i = 0; i < n; ++i)
            check("rect", {rects[i].topLeft(), rects[i].bottomRight()});
    }
    void drawEllipse(const QRectF& r) override { check("circle", {r.topLeft(), r.bottomRight()}); }
    void drawPolygon(const QPointF* points, int n, PolygonDrawMode) override {
        check("polygon", QList<QPointF>(points, points + n));
    }
    void drawPoints(const QPointF* points, int n) override {
        check("points", QList<QPointF>(points, points + n));
    }
    void drawPath(const QPainterPath& path) override {
        QList<QPointF> points;
        for (int i = 0; i < path.elementCount(); ++i)
            points << QPointF(path.elementAt(i));
        check("path", points);
    }
    void drawTextItem(const QPointF& p, const QTextItem&) override { check("text", {p}); }
    void drawPixmap(const QRectF& r, const QPixmap&, const QRectF&) override {
        check("pixmap", {r.topLeft()});
    }
    void drawImage(const QRectF& r, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {
        check("image", {r.topLeft()});
    }

private:
    void check(const char* what, const QList<QPointF>& points) {
        ++calls;
        for (const QPointF& p : points)
            if (!std::isfinite(p.x()) || !std::isfinite(p.y()))
                bad << QString("%1 at (%2, %3)").arg(what).arg(p.x()).arg(p.y());
    }
};

class FiniteCheckDevice : public QPaintDevice {
public:
    mutable FiniteCheckEngine engine;
    QPaintEngine* paintEngine() const override { return &engine; }

protected:
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
        case PdmWidth:
        case PdmHeight:
            return 425;
        case PdmWidthMM:
        case PdmHeightMM:
            return 112;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDepth:
            return 32;
        case PdmNumColors:
            return INT_MAX;
        case PdmDevicePixelRatio:
            return 1;
        default:
            return QPaintDevice::metric(m);
        }
    }
};

// A recording window over the example event, with a real plot window behind its Plot command.
struct Session {
    RecordWindowFixture f{testsupport::BuildData()};

    Session() { f.open(Lines, HeaderLine); }
    PlotWindow& plot() { return f.plotWindow(); }
    void activatePlot() { f.activatePlot(); }
    /// Runs `command`, answering `answer` if it asks something; returns the question or "".
    template <class Command> QString answerIfAsked(Dialogs::Button answer, Command command) {
        const qsizetype asked = f.dialogs.messages.size();
        f.dialogs.answer(answer);
        command();
        const QString text = f.dialogs.messages.size() > asked ? f.dialogs.messages.last().text : QString();
        f.dialogs.clear();
        return text;
    }
};

// What a user's paste does: replaces the box's text through the box's own editing.
void Paste(QLineEdit* box, const QString& text) {
    box->selectAll();
    box->insert(text);
}

// The end points the plot window holds are finite, and so is everything its drawing hands to
// the painter.
void CheckPlot(Session& s) {
    PlotWindow& w = s.plot();
    const reduce::Reduction& r = w.reduction();
    for (size_t k = 0; k < r.ChordX.size(); ++k)
        for (int j = 0; j < 4; ++j)
            QVERIFY2(std::isfinite(r.ChordX[k][j]) && std::isfinite(r.ChordY[k][j]),
                     qPrintable(QString("row %1 column %2: %3, %4")
                                    .arg(k)
                                    .arg(j)
                                    .arg(r.ChordX[k][j])
                                    .arg(r.ChordY[k][j])));
    QVERIFY(!w.viewState().PlotSuspended);
    FiniteCheckDevice device;
    {
        QPainter painter(&device);
        plot::Plot(painter, QRectF(0, 0, 425, 425), w.viewState(), r, w.centre(), w.ellipseTexts(),
                   int(r.ChordX.size()));
    }
    QVERIFY2(device.engine.bad.isEmpty(), qPrintable(device.engine.bad.mid(0, 5).join("; ")));
    QVERIFY(device.engine.calls > 0);
    QVERIFY(!w.plotImage().isNull());
}

QStringList Sorted(QStringList lines) {
    std::sort(lines.begin(), lines.end());
    return lines;
}

// The three sorts only move lines, ask nothing (the distance sort may refuse a hostile
// parallax) and leave DataChanged.
void CheckSorts(Session& s) {
    const bool changed = s.f.document.isModified();
    const QStringList lines = s.f.lines();
    s.f.window->listEditing()->sortByNumber();
    s.f.window->listEditing()->sortByName();
    QCOMPARE(Sorted(s.f.lines()), Sorted(lines));
    const QString refused =
        s.answerIfAsked(Dialogs::Ok, [&] { s.f.window->listEditing()->sortByDistance(); });
    QVERIFY2(refused.isEmpty() || refused.startsWith("A sort by distance is not possible"),
             qPrintable(refused));
    QCOMPARE(Sorted(s.f.lines()), Sorted(lines));
    QCOMPARE(s.f.document.isModified(), changed);
}

// Saves under a new name (the cut question answered No, then Yes) and opens the file again:
// the header and the lines come back as the window stored them.
void SaveAndReopen(Session& s, const QString& name) {
    const QString path = s.f.path(name);
    const QStringList lines = s.f.lines();
    s.f.dialogs.choose(path);
    const QString asked = s.answerIfAsked(Dialogs::No, [&] { s.f.window->files()->saveFileAs(); });
    if (!asked.isEmpty()) {
        QVERIFY2(asked.startsWith("These entries do not fit"), qPrintable(asked.left(200)));
        QVERIFY(!QFile::exists(path));
        s.f.dialogs.choose(path);
        s.f.dialogs.answer(Dialogs::Yes);
    } else {
        s.f.dialogs.choose(path); // the chooser is asked again below
    }
    QVERIFY(s.f.window->files()->saveFileAs());
    QVERIFY(!s.f.document.isModified());
    const QString header = s.f.document.data().headerLine();
    QCOMPARE(common::CharCount(header), obsfile::HeaderLength);
    s.f.dialogs.choose(path);
    s.f.window->files()->openFile();
    QCOMPARE(s.f.document.data().headerLine(), header);
    QCOMPARE(s.f.lines(), lines);
    QCOMPARE(s.f.document.eventTexts(), obsfile::DecodeHeader(header));
    QVERIFY(s.f.dialogs.allAnswersUsed());
}

// tessarc-reduce on the file: the table, the JSON report and the three sorts end normally, and
// a sorted file holds the same lines.
void CheckCli(const Session& s, const QString& name) {
    const QString exe = qEnvironmentVariable("TESSARC_BIN_DIR") + "/tessarc-reduce";
    const QString path = s.f.path(name), out = s.f.path("sorted.OBS");
    const QStringList lines = s.f.lines();
    const QList<QStringList> runs = {{path},
                                     {"--json", path},
                                     {"--sort", "number", "--output", out, path},
                                     {"--sort", "name", "--output", out, path},
                                     {"--sort", "distance", "--output", out, path}};
    for (const QStringList& args : runs) {
        QFile::remove(out);
        QProcess p;
        p.start(exe, args);
        QVERIFY2(p.waitForFinished(120000), qPrintable(args.join(' ')));
        const QByteArray err = p.readAllStandardError();
        QVERIFY2(p.exitStatus() == QProcess::NormalExit, qPrintable(args.join(' ') + ": " + err));
        // 1: a distance sort that the parallax or date does not allow, said on stderr.
        const bool refused = p.exitCode() == 1 && args[1] == "distance" && err.contains("not possible");
        QVERIFY2(p.exitCode() == 0 || refused, qPrintable(args.join(' ') + ": " + err));
        if (args[0] == "--json") {
            QJsonParseError error;
            QJsonDocument::fromJson(p.readAllStandardOutput(), &error);
            QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(error.errorString()));
        } else if (args[0] == "--sort" && !refused) {
            QString error;
            const auto sorted = obsfile::ReadObservationFile(out, &error);
            QVERIFY2(sorted, qPrintable(error));
            QCOMPARE(Sorted(sorted->lines), Sorted(lines));
        }
    }
}

// Adds the observer boxes as a record. When Add asks about a cut, No must store nothing; then
// Yes stores it. Without the question, the entry in `box` is stored whole (or, in a numeric
// field, as a text that reads as the same number).
void AddBothWays(Session& s, const char* box) {
    const int before = s.f.rowCount();
    const QString entered = common::TrimSpaces(s.f.box(box)->text()).toString();
    const QString asked = s.answerIfAsked(Dialogs::No, [&] { s.f.window->listEditing()->addRecord(); });
    if (!asked.isEmpty()) {
        QVERIFY2(asked.startsWith("These entries do not fit"), qPrintable(asked.left(200)));
        QCOMPARE(s.f.rowCount(), before);
        s.f.dialogs.answer(Dialogs::Yes);
        s.f.window->listEditing()->addRecord();
        QVERIFY(s.f.dialogs.allAnswersUsed());
    }
    QCOMPARE(s.f.rowCount(), before + 1);
    QVERIFY(s.f.document.isModified());
    const QString line = s.f.lines().last();
    QCOMPARE(common::CharCount(line), obsfile::ListLineLength);
    if (asked.isEmpty()) {
        const QString stored = common::TrimSpaces(s.f.box(box)->text()).toString(); // reloaded from the line
        QVERIFY2(
            stored == entered || common::LeadingNumber(stored) == common::LeadingNumber(entered),
            qPrintable(QString("%1: \"%2\" stored as \"%3\"").arg(box, entered.left(40), stored.left(40))));
    }
}

void HostileTexts() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("entered"); // what the box holds after the paste
    const QString longText = QString(99995, u'7') + "12.34";
    QTest::newRow("100000 characters") << longText << longText;
    for (const char* t : {"1e999", "nan", "inf", "-", ".", "--5", "9e99", "-9e99"})
        QTest::newRow(t) << QString(t) << QString(t);
    QTest::newRow("tab") << "\t5\t"
                         << "\t5\t";
    QTest::newRow("\\x01") << "1\x01"
                              "2"
                           << "1\x01"
                              "2";
    QTest::newRow("\\x7f") << "\x7f"
                           << "\x7f";
    // A single-line box keeps no line break: each becomes a blank.
    QTest::newRow("\\r inside") << "1\r2"
                                << "1 2";
    QTest::newRow("\\n inside") << "1\n2"
                                << "1 2";
    QTest::newRow("\\r\\n inside") << "Ann\r\nBerg"
                                   << "Ann Berg";
    const QString arabic = QStringLiteral("\u202e\u0627\u0628\u0646 \u0633\u064a\u0646\u0627\u202c");
    QTest::newRow("Arabic between RLO and PDF") << arabic << arabic;
    const QString hebrew = QStringLiteral("\u202e\u05e9\u05dc\u05d5\u05dd 12\u202c");
    QTest::newRow("Hebrew between RLO and PDF") << hebrew << hebrew;
    const QString astral = QString::fromUtf8("\xf0\x9d\x94\xb8\xf0\x9d\x94\xb9\xf0\x9f\x98\x80 5");
    QTest::newRow("astral characters") << astral << astral;
    // No file encoding holds half a surrogate pair; the box shows what will be stored.
    QTest::newRow("lone high surrogate")
        << QString(QChar(0xd800)) + "5" << QString(QChar::ReplacementCharacter) + "5";
    QTest::newRow("lone low surrogate")
        << "5" + QString(QChar(0xdc00)) << "5" + QString(QChar::ReplacementCharacter);
}

} // namespace

class TestHostileInput : public QObject {
    Q_OBJECT

private slots:
    void observerBoxes_data() { HostileTexts(); }
    void observerBoxes();
    void eventBoxes_data() { HostileTexts(); }
    void eventBoxes();
    void ellipseBoxes_data();
    void ellipseBoxes();
};

// The text in each observer box in turn, then in all of them, added to the example's list.
void TestHostileInput::observerBoxes() {
    QFETCH(QString, typed);
    QFETCH(QString, entered);
    Session s;
    for (const char* name : ObserverBoxes) {
        s.f.selectRow(0); // the first record in the observer boxes
        Paste(s.f.box(name), typed);
        QCOMPARE(s.f.box(name)->text(), entered);
        AddBothWays(s, name);
    }
    for (const char* name : ObserverBoxes)
        Paste(s.f.box(name), typed);
    AddBothWays(s, "txtName");

    s.f.window->plotObservations();
    s.activatePlot();
    CheckPlot(s);
    CheckSorts(s);
    SaveAndReopen(s, "typed.OBS");
    s.activatePlot();
    CheckPlot(s);
    CheckCli(s, "typed.OBS");
}

// The text in each event box in turn while the plot window reduces, then in all of them through
// Save, Open, the sorts, the Plot command and tessarc-reduce.
void TestHostileInput::eventBoxes() {
    QFETCH(QString, typed);
    QFETCH(QString, entered);
    Session s;
    s.f.window->plotObservations();
    s.activatePlot();
    for (const char* name : EventBoxes) {
        if (s.f.document.isModified())
            s.f.dialogs.answer(Dialogs::No); // the typing of the box before is not to be saved
        s.f.open(Lines, HeaderLine);
        Paste(s.f.box(name), typed);
        QCOMPARE(s.f.box(name)->text(), entered);
        s.activatePlot();
        CheckPlot(s);
        QCOMPARE(s.f.lines(), Lines);
    }
    for (const char* name : EventBoxes)
        Paste(s.f.box(name), typed);
    CheckSorts(s);
    SaveAndReopen(s, "typed event.OBS");
    const QString refused = s.answerIfAsked(Dialogs::Ok, [&] { s.f.window->plotObservations(); });
    QVERIFY2(refused.isEmpty() || refused.startsWith("A plot is not possible"), qPrintable(refused));
    s.activatePlot();
    CheckPlot(s);
    CheckCli(s, "typed event.OBS");
}

void TestHostileInput::ellipseBoxes_data() {
    HostileTexts();
    // Numbers that overflow a float or the drawing's range.
    for (const char* t : {"1e39", "-3.4e38", "1e-45", "999999999", "-1e30"})
        QTest::newRow(t) << QString(t) << QString(t);
}

// Each ellipse box redraws from its text; a spin control step turns the text into a number.
void TestHostileInput::ellipseBoxes() {
    QFETCH(QString, typed);
    Session s;
    s.f.window->plotObservations();
    s.activatePlot();
    for (int i = 0; i < 5; ++i) {
        const QString start = s.plot().findChild<QLineEdit*>(EllipseBoxes[i])->text();
        QLineEdit* box = s.plot().findChild<QLineEdit*>(EllipseBoxes[i]);
        box->setText(typed);
        CheckPlot(s);
        s.plot().findChild<SpinControl*>(QString("UpDown%1").arg(i + 1))->stepBy(1);
        QVERIFY2(std::isfinite(common::LeadingNumber(box->text())), qPrintable(box->text()));
        CheckPlot(s);
        box->setText(start);
    }
    for (const char* name : EllipseBoxes)
        s.plot().findChild<QLineEdit*>(name)->setText(typed);
    CheckPlot(s);
}

QTEST_MAIN(TestHostileInput)
#include "tst_hostileinput.moc"
