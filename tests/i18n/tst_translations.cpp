#include "document/documentcommands.h"
#include "i18n/translator.h"
#include "obsfile/fields.h"
#include "plot/plot.h"
#include "reduce/problemtexts.h"

#include <QCoreApplication>
#include <QFile>
#include <QTest>
#include <QTranslator>
#include <QUndoCommand>

#include <QXmlStreamReader>
#include <memory>

// The texts file the build makes for translators (tessarc_en.ts), and the translation embedded in
// the program.
class TestTranslations : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void textsFileIsWellFormed();
    void holdsTextsOfEveryModule_data();
    void holdsTextsOfEveryModule();
    void embeddedTranslation_data();
    void embeddedTranslation();
    void tablesTranslatedWhereRead();

private:
    struct Message {
        QString context, source;
        QStringList files;
    };
    QString readError_;
    QString language_, sourceLanguage_;
    QList<Message> messages_;
};

// Reads the whole file once; a file that is not well-formed XML leaves readError_ set.
void TestTranslations::initTestCase() {
    QFile file(QStringLiteral(TESSARC_TS_FILE));
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
    QXmlStreamReader xml(&file);
    QString context, lastFile;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == u"TS") {
            language_ = xml.attributes().value(QLatin1String("language")).toString();
            sourceLanguage_ = xml.attributes().value(QLatin1String("sourcelanguage")).toString();
        } else if (xml.name() == u"name") {
            context = xml.readElementText();
        } else if (xml.name() == u"message") {
            messages_.append({context, {}, {}});
        } else if (xml.name() == u"location" && !messages_.isEmpty()) {
            // lupdate names a location's file only where it changes from the one before.
            const QString file = xml.attributes().value(QLatin1String("filename")).toString();
            if (!file.isEmpty())
                lastFile = file;
            messages_.last().files << lastFile;
        } else if (xml.name() == u"source" && !messages_.isEmpty()) {
            // A control character is an element of its own (<byte value="xd"/>): left out here.
            messages_.last().source = xml.readElementText(QXmlStreamReader::IncludeChildElements);
        }
    }
    if (xml.hasError())
        readError_ = QStringLiteral("line %1: %2").arg(xml.lineNumber()).arg(xml.errorString());
}

void TestTranslations::textsFileIsWellFormed() {
    QVERIFY2(readError_.isEmpty(), qPrintable(readError_));
    QCOMPARE(sourceLanguage_, QStringLiteral("en"));
    QCOMPARE(language_, QStringLiteral("en"));
    QVERIFY(!messages_.isEmpty());
    for (const Message& m : std::as_const(messages_)) {
        QVERIFY2(!m.context.isEmpty() && !m.source.isEmpty(), qPrintable(m.context + ": " + m.source));
        QVERIFY2(!m.files.isEmpty(), qPrintable(m.source));
    }
}

// A few texts of each module whose texts the windows show, each under its context and found in
// that module's sources: a module left out of the collection, or a text no longer read through a
// translation function, fails here.
void TestTranslations::holdsTextsOfEveryModule_data() {
    QTest::addColumn<QString>("module");
    QTest::addColumn<QString>("context");
    QTest::addColumn<QString>("source");
    const char* const rows[][4] = {
        {"app: window title", "app", "PathWindow", "Path on the Earth"},
        {"app: button", "app", "LightCurveWindow", "Use these times"},
        {"app: raw-string guide", "app", "HelpWindow", "Tessarc %1 Help"},
        {"plot: view toggle", "plot", "PlotWindow", "Show star paths"},
        {"plot: drawn title", "plot", "plot", "   sky view"},
        {"plot: scale bar", "plot", "plot", "%1 km"},
        {"document: undo step", "document", "document", "Sort by Distance"},
        {"document: fit's undo step", "document", "FitModel", "Fit ellipse"},
        {"reduce: problem", "reduce", "reduce", "The data file %1 %2: no nutation was applied."},
        {"import: problem", "import", "import", "not a report form: the first line does not name one"},
        {"obsfile: open error", "obsfile", "obsfile", "The file is empty: it has no header line."},
        {"obsfile: field label", "obsfile", "obsfile", "RA seconds"},
        {"lightcurve: reading problem", "lightcurve", "lightcurve", "the light curve has no header row"},
    };
    for (const auto& r : rows)
        QTest::newRow(r[0]) << QString::fromUtf8(r[1]) << QString::fromUtf8(r[2]) << QString::fromUtf8(r[3]);
}

void TestTranslations::holdsTextsOfEveryModule() {
    QFETCH(QString, module);
    QFETCH(QString, context);
    QFETCH(QString, source);
    const QString folder = QStringLiteral("src/%1/").arg(module);
    for (const Message& m : std::as_const(messages_))
        if (m.context == context && m.source == source) {
            QVERIFY2(std::any_of(m.files.cbegin(), m.files.cend(),
                                 [&](const QString& f) { return f.contains(folder); }),
                     qPrintable(m.files.join(u' ')));
            return;
        }
    QFAIL(qPrintable(QStringLiteral("no text \"%1\" in context %2").arg(source, context)));
}

// A locale finds the translation of its language and the texts read it; a language without one
// (English, the texts' own, among them) installs none and the texts stay as they are.
void TestTranslations::embeddedTranslation_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("title");
    QTest::newRow("eo: translated") << "eo"
                                    << "Vojo sur la Tero";
    QTest::newRow("en_GB: the texts' own") << "en_GB"
                                           << "Path on the Earth";
    QTest::newRow("de_DE: none yet") << "de_DE"
                                     << "Path on the Earth";
}

void TestTranslations::embeddedTranslation() {
    QFETCH(QString, locale);
    QFETCH(QString, title);
    QTranslator* translator = InstallTranslator(*QCoreApplication::instance(), QLocale(locale));
    QCOMPARE(translator != nullptr, title != u"Path on the Earth");
    QCOMPARE(QCoreApplication::translate("PathWindow", "Path on the Earth"), title);
    QCOMPARE(QCoreApplication::translate("PathWindow", "Reset view"), QStringLiteral("Reset view"));
    delete translator; // takes itself out of the application
}

// Texts of tables are marked in one place and translated where they are read: both must name
// the same context, or a translation of them is never found.
void TestTranslations::tablesTranslatedWhereRead() {
    QTranslator* translator = InstallTranslator(*QCoreApplication::instance(), QLocale(QStringLiteral("eo")));
    QVERIFY(translator);
    QCOMPARE(plot::TitleText(QStringLiteral("E"), {0.0f, 0.0f, 5.0f, 4.0f, 0.0f}, true),
             QStringLiteral("E 10 x 8 km (\u0109iela vido)"));
    QCOMPARE(plot::TitleText(QStringLiteral("E"), {0.0f, 0.0f, 5.0f, 4.0f, 0.0f}, false),
             QStringLiteral("E 10 x 8 km"));

    reduce::Reduction reduction;
    reduction.Problems.missingNutationFile = true;
    reduction.Problems.nutationFile = astro::DataFileState::Missing;
    QCOMPARE(reduce::ProblemTexts(reduction, reduce::Voice::Window, QStringLiteral("/data")),
             QStringList{QStringLiteral("La datumdosiero moon/nutation.dat mankas: neniu nutacio.")});
    QCOMPARE(reduce::ProblemTexts(reduction, reduce::Voice::Terminal, QStringLiteral("/data")),
             QStringList{QStringLiteral("data file /data/moon/nutation.dat not found: no nutation applied")});

    const std::unique_ptr<QUndoCommand> field(
        DocumentEdits::eventText(nullptr, int(obsfile::EventField::RAS), QString(), QStringLiteral("1"), 0));
    QCOMPARE(field->text(), QStringLiteral("Redakti RA sekundoj"));
    const std::unique_ptr<QUndoCommand> box(
        DocumentEdits::ellipseText(nullptr, document::EllipseBox::Major, QString(), QStringLiteral("1"), 0));
    QCOMPARE(box->text(), QStringLiteral("Redakti Granda akso"));
    delete translator;
    QCOMPARE(plot::TitleText(QStringLiteral("E"), {0.0f, 0.0f, 5.0f, 4.0f, 0.0f}, true),
             QStringLiteral("E 10 x 8 km   sky view"));
}

QTEST_GUILESS_MAIN(TestTranslations)
#include "tst_translations.moc"
