/*
 * Checks the key=value details that may follow the fixed columns of a record line (60 characters)
 * or a header line (76), introduced by a bar. Parsing is tested first, then editing, and then the
 * way back, where a line saved or set to its own values must come out unchanged. Record tails are
 * compared through describe(), which flattens what was read, what was unknown and what was wrong
 * into one text. Values that do not read are expected to be named as problems and yet to stay in
 * the line as written, and many rows here guard that rule.
 */
#include "obsfile/details.h"

#include "obsfile/obsfile.h"
#include "obsfile/records.h"

#include <QTest>

#include <cstring>

using namespace obsfile;

namespace {

// A list line of exactly 60 characters (record 7), to which a tail is appended.
const QString head = QStringLiteral("  7Carl Dorn         12 133.2 475510.412102115 6.95211513.40");
// A header line of exactly 76 characters.
const QString header76 =
    QStringLiteral("(704) Interamnia    2002 714TYC5678   182345.678 -530 12.3 2.345-12.34  4.41");

// Gives the shortest text that reads back to the same double, so 0.20 shows as 0.2. The 'g' form
// turns small values to an exponent: 0.000001 is expected as 1e-06 in the tables.
QString num(double v) {
    return QString::number(v, 'g', QLocale::FloatingPointShortest);
}

// The caller must have checked that the time is present. Fields are not padded, so 21:14:00 shows
// as 21:14:0.
QString timeOf(const std::optional<TimeOfDay>& t) {
    return QStringLiteral("%1:%2:%3").arg(t->hours).arg(t->minutes).arg(num(t->seconds));
}

// Everything a line's details say, in one text a table row can name: the keys that read in their
// order, the unknown keys, then the problems.
QString describe(const RecordDetails& d) {
    // Absent values add nothing, so a line without details gives an empty text. The order is fixed
    // here and not taken from the line, which is why expected texts may list keys in another order
    // than their tails.
    QStringList out;
    if (d.result)
        out << "result=" + ResultText(*d.result);
    // Skips an absent value, so a missing number and a number of zero stay distinct.
    auto number = [&out](const char* key, const std::optional<double>& v) {
        if (v)
            out << QString::fromLatin1(key) + '=' + num(*v);
    };
    number("sigmaD", d.sigmaD);
    number("sigmaR", d.sigmaR);
    if (d.start)
        out << "start=" + timeOf(d.start);
    if (d.end)
        out << "end=" + timeOf(d.end);
    number("exposure", d.exposure);
    if (d.datum)
        out << "datum=" + QString::number(*d.datum);
    number("offset", d.offset);
    // Taking part in the fit is the default, so just the exception is shown.
    if (!d.useInFit)
        out << "fit=no";
    // A clock detail is either free, without a number, or has a sigma; the free flag is looked at
    // first.
    if (d.clock)
        out << "clock=" + (d.clock->free ? QStringLiteral("free") : num(d.clock->sigma));
    // The brackets make blanks at the ends of a path visible in a failed comparison.
    if (!d.lightCurve.isEmpty())
        out << "lightcurve=[" + d.lightCurve + ']';
    if (!d.lcColumn.isEmpty())
        out << "lccolumn=[" + d.lcColumn + ']';
    if (d.lcTime)
        out << "lctime=" + CurveStampText(*d.lcTime);
    number("lcdelay", d.lcDelay);
    if (d.lcRaw)
        out << "lcraw=yes";
    number("detectable", d.detectable);
    // The question mark sets unknown keys, which are kept with their values, apart from the known
    // ones.
    for (const auto& [key, value] : d.unknown)
        out << "?" + key + '=' + value;
    // Problems keep the parser's order. "unknown:sigmad~sigmaD" means an unknown key with its
    // suggestion, "twice:" a repeated key, and "bad:" a value that did not read.
    for (const DetailProblem& p : d.problems) {
        if (p.kind == DetailProblem::Kind::Unknown)
            out << "unknown:" + p.key + (p.suggestion.isEmpty() ? QString() : "~" + p.suggestion);
        else
            out << (p.kind == DetailProblem::Kind::Duplicate ? "twice:" + p.key
                                                             : "bad:" + p.key + '=' + p.value);
    }
    return out.join(' ');
}

} // namespace

// Qt Test calls the private slots in the order declared here, filling the table of each from its
// _data slot first. problemsOfFile has a single case and so no table.
class TestDetails : public QObject {
    Q_OBJECT
private slots:
    void recordTail_data();
    void recordTail();
    void strictNumbers_data();
    void strictNumbers();
    void starKeys_data();
    void starKeys();
    void headerTail_data();
    void headerTail();
    void edit_data();
    void edit();
    void editRefused_data();
    void editRefused();
    void plainNumbers_data();
    void plainNumbers();
    void roundTrip_data();
    void roundTrip();
    void problemsOfFile();
    void ellipseBoxes_data();
    void ellipseBoxes();
};

// Each row: what follows column 60 of the record line, the tail's kind, and what it says.
void TestDetails::recordTail_data() {
    QTest::addColumn<QString>("tail");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("expected");
    // The kinds travel through the table as int, which needs no metatype declaration for the enum.
    const int none = int(TailKind::None), details = int(TailKind::Details), other = int(TailKind::Other);
    QTest::newRow("plain line") << "" << none << "";
    QTest::newRow("other text") << " remark" << other << "";
    // The bar counts only in column 61. One blank before it makes the whole tail other text, and
    // sigmaD is not read.
    QTest::newRow("bar not in column 61") << " |sigmaD=0.2" << other << "";
    QTest::newRow("bar alone") << "|" << details << "";
    QTest::newRow("every key")
        << "|result=negative sigmaD=0.2 sigmaR=0.25 start=21:14:00 end=21:16:30.5 exposure=0.04 datum=3 "
           "offset=-14 fit=no clock=2.5"
        << details
        << "result=negative sigmaD=0.2 sigmaR=0.25 start=21:14:0 end=21:16:30.5 exposure=0.04 datum=3 "
           "offset=-14 fit=no clock=2.5";
    // Any run of blanks separates items; result comes first in the expected text because
    // describe() puts it there.
    QTest::newRow("spaces around and between")
        << "|  sigmaD=0.2   result=unsure  " << details << "result=unsure sigmaD=0.2";
    QTest::newRow("clock free, datum 0, signs")
        << "|clock=free datum=0 offset=+0.5 sigmaR=+1" << details << "sigmaR=1 datum=0 offset=0.5 clock=free";
    // An item is split at its first '=', so a=b=c is key a with value b=c. "note" has no '=' and
    // "=x" has no key: both are passed over without a problem. Keys are case-sensitive, so SigmaD
    // is unknown, with sigmaD suggested.
    QTest::newRow("unknown keys and other items")
        << "|observer=Berg note =x a=b=c SigmaD=1 empty=" << details
        << "?observer=Berg ?a=b=c ?SigmaD=1 ?empty= unknown:observer "
           "unknown:a unknown:SigmaD~sigmaD unknown:empty";
    // A misspelt key is told with the key it resembles; a key far from all is told alone.
    QTest::newRow("misspelt keys")
        << "|sigmad=0.2 \tsigmaD=0.3 sigmD=1 expsoure=2 Datum\t=3 ofset=4 fix=no sigma=5 st=6" << details
        << "?sigmad=0.2 ?\tsigmaD=0.3 ?sigmD=1 ?expsoure=2 ?Datum\t=3 ?ofset=4 ?fix=no ?sigma=5 ?st=6 "
           "unknown:sigmad~sigmaD unknown:\tsigmaD~sigmaD unknown:sigmD~sigmaD unknown:expsoure~exposure "
           "unknown:Datum\t~datum unknown:ofset~offset unknown:fix~fit unknown:sigma~sigmaD unknown:st";
    // Every limit of a value, just inside and just outside.
    QTest::newRow("values at their limits")
        << "|datum=20 sigmaD=0.000001 sigmaR=0.000001 exposure=0.000001 clock=0.000001 offset=-86400"
        << details << "sigmaD=1e-06 sigmaR=1e-06 exposure=1e-06 datum=20 offset=-86400 clock=1e-06";
    // Seconds must stay below 60 and hours below 24, so 23:59:60 and 24:0:0 both fail. Datum ends
    // at 20, and the sigmas, the exposure and the clock must be above zero.
    QTest::newRow("values just beyond their limits")
        << "|datum=21 sigmaD=-0.000001 sigmaR=0.0 exposure=0 clock=-1 start=23:59:60 end=24:0:0" << details
        << "bad:datum=21 bad:sigmaD=-0.000001 bad:sigmaR=0.0 bad:exposure=0 bad:clock=-1 bad:start=23:59:60 "
           "bad:end=24:0:0";
    // Words are matched with their case, so Positive does not read. Nor does fit=yes: taking part
    // is said by leaving the key out.
    QTest::newRow("bad words")
        << "|result=maybe result=Positive fit=yes clock=fixed" << details
        << "bad:result=maybe twice:result bad:result=Positive bad:fit=yes bad:clock=fixed";
    QTest::newRow("bad numbers")
        << "|sigmaD=abc sigmaR=0 exposure=-1 offset=1e3 datum=99 clock=0" << details
        << "bad:sigmaD=abc bad:sigmaR=0 bad:exposure=-1 bad:offset=1e3 bad:datum=99 bad:clock=0";
    // A datum is a whole number written without a period. Three faulty values give three "bad"
    // problems but the repetition is told once.
    QTest::newRow("bad datums") << "|datum=3.0 datum=-1 datum=" << details
                                << "bad:datum=3.0 twice:datum bad:datum=-1 bad:datum=";
    // A time needs all three fields, and signs are refused in them, even a plus before the
    // seconds.
    QTest::newRow("bad times")
        << "|start=24:00:00 start=21:60:00 start=21:15 start=21:15:60 start=-1:15:00 start=21:15:+5"
        << details
        << "bad:start=24:00:00 twice:start bad:start=21:60:00 bad:start=21:15 bad:start=21:15:60 "
           "bad:start=-1:15:00 bad:start=21:15:+5";
    QTest::newRow("times at their limits")
        << "|start=0:0:0 end=23:59:59.999" << details << "start=0:0:0 end=23:59:59.999";
    // Three sigmaD give one "twice" and the value 0.4. The unknown x is treated alike: its last
    // value, 2, is kept and the key is told as unknown once.
    QTest::newRow("duplicate: the last holds") << "|sigmaD=0.1 x=1 sigmaD=0.3 x=2 sigmaD=0.4" << details
                                               << "sigmaD=0.4 ?x=2 unknown:x twice:sigmaD twice:x";
    // The last occurrence decides even when it does not read, so sigmaD is absent here and does
    // not fall back to 0.1.
    QTest::newRow("duplicate: a last that does not read")
        << "|sigmaD=0.1 sigmaD=abc" << details << "twice:sigmaD bad:sigmaD=abc";
    // The unreadable last value also cancels the earlier fit=no, and the line is back at the
    // default of being in the fit.
    QTest::newRow("duplicate fit: the last holds") << "|fit=no fit=yes" << details << "twice:fit bad:fit=yes";
    // A path or column name holds its blanks as %20 and its percent signs as %25; any other '%'
    // is the character itself.
    QTest::newRow("light curve")
        << "|lightcurve=../curves/Jane%20Doe%25%2x%.csv lccolumn=signal%20Target lctime=end lcdelay=-0.02 "
           "lcraw=yes detectable=0.12"
        << details
        << "lightcurve=[../curves/Jane Doe%%2x%.csv] lccolumn=[signal Target] lctime=end lcdelay=-0.02 "
           "lcraw=yes detectable=0.12";
    // As with fit, lcraw has no word for its default, so lcraw=no is bad. A detectable value must
    // be above zero, and an empty path does not read.
    QTest::newRow("light curve: bad values")
        << "|lctime=middle lctime=Mid lcdelay=1e-2 lcraw=no detectable=0 detectable=-1 lightcurve=" << details
        << "bad:lctime=middle twice:lctime bad:lctime=Mid bad:lcdelay=1e-2 bad:lcraw=no bad:detectable=0 "
           "twice:detectable bad:detectable=-1 bad:lightcurve=";
}

void TestDetails::recordTail() {
    QFETCH(QString, tail);
    QFETCH(int, kind);
    QFETCH(QString, expected);
    const RecordDetails d = ParseRecordDetails(head + tail);
    QCOMPARE(int(d.tail), kind);
    QCOMPARE(describe(d), expected);
    // Column 61 counts characters: a name with a character outside the BMP does not move it.
    QString wide = head;
    // The C of the name, one UTF-16 unit, becomes a surrogate pair of two. The line is still 60
    // characters long but 61 QChars, so counting QChars would look for the bar one place too
    // early.
    wide.replace(3, 1, QString::fromUcs4(U"\U0001D4D1"));
    QCOMPARE(describe(ParseRecordDetails(wide + tail)), expected);
}

// The strict rule: the whole value, no exponent, no blank, ASCII digits only.
void TestDetails::strictNumbers_data() {
    QTest::addColumn<QString>("text");
    // "reads" is a column of its own because 0.0 is a valid result; in rows that do not read, the
    // value is a filler.
    QTest::addColumn<bool>("reads");
    QTest::addColumn<double>("value");
    QTest::newRow("whole") << "14" << true << 14.0;
    QTest::newRow("decimals") << "0.25" << true << 0.25;
    QTest::newRow("signs") << "-14.5" << true << -14.5;
    QTest::newRow("plus") << "+3" << true << 3.0;
    QTest::newRow("no leading digit") << ".5" << true << 0.5;
    QTest::newRow("no decimals after the period") << "5." << true << 5.0;
    QTest::newRow("empty") << "" << false << 0.0;
    QTest::newRow("sign alone") << "-" << false << 0.0;
    QTest::newRow("period alone") << "." << false << 0.0;
    QTest::newRow("exponent") << "1e3" << false << 0.0;
    QTest::newRow("comma") << "0,5" << false << 0.0;
    QTest::newRow("trailing text") << "5s" << false << 0.0;
    QTest::newRow("inner blank") << "1 5" << false << 0.0;
    QTest::newRow("two signs") << "--5" << false << 0.0;
    // A general digit test such as QChar::isDigit would let this character through, which is why
    // the rule names ASCII digits.
    QTest::newRow("Arabic-Indic digit") << QString(QChar(0x0663)) << false << 0.0;
    // 1 followed by 400 zeros is far above the largest double, about 1.8e308; overflow must give
    // no value and not infinity.
    QTest::newRow("beyond a double") << "1" + QString(400, '0') << false << 0.0;
    // These are the leading digits of the double nearest to 0.1, so correct rounding must arrive
    // at 0.1 itself.
    QTest::newRow("many digits, correctly rounded") << "0.1000000000000000055511151231257827" << true << 0.1;
}

void TestDetails::strictNumbers() {
    QFETCH(QString, text);
    QFETCH(bool, reads);
    QFETCH(double, value);
    const std::optional<double> v = StrictNumber(text);
    QCOMPARE(v.has_value(), reads);
    if (reads)
        QCOMPARE(*v, value);
}

void TestDetails::headerTail_data() {
    QTest::addColumn<QString>("tail");
    QTest::addColumn<bool>("hasEllipse");
    QTest::addColumn<QString>("ellipseText");
    // -1 stands for an absent limb. It cannot be mistaken for a value, as a negative limb does not
    // read.
    QTest::addColumn<double>("limb");
    QTest::addColumn<QStringList>("problems");
    QTest::newRow("plain") << "" << false << "" << -1.0 << QStringList{};
    QTest::newRow("other text") << " ellipse=1,2,3,4,5" << false << "" << -1.0 << QStringList{};
    QTest::newRow("ellipse and limb")
        << "|ellipse=10,-5,150.0,120,30 limb=0.5" << true << "10,-5,150.0,120,30" << 0.5 << QStringList{};
    // Zero is a valid limb and must not be taken for an absent one.
    QTest::newRow("limb 0") << "|limb=0" << false << "" << 0.0 << QStringList{};
    // An ellipse needs exactly five numbers; with fewer, more or an empty one the whole key is
    // dropped and named, never read in part.
    QTest::newRow("four numbers") << "|ellipse=1,2,3,4" << false << "" << -1.0 << QStringList{"ellipse"};
    QTest::newRow("six numbers") << "|ellipse=1,2,3,4,5,6" << false << "" << -1.0 << QStringList{"ellipse"};
    QTest::newRow("empty number") << "|ellipse=1,,3,4,5" << false << "" << -1.0 << QStringList{"ellipse"};
    QTest::newRow("negative limb") << "|limb=-1" << false << "" << -1.0 << QStringList{"limb"};
}

// The star's and the prediction's keys: a value that does not read is absent and named.
void TestDetails::starKeys_data() {
    QTest::addColumn<QString>("tail");
    QTest::addColumn<QString>("catalogue");
    // An empty list stands for absent sigmas, and -1 for an absent epoch, which lies far below the
    // range of 1000 to 3000.
    QTest::addColumn<QList<double>>("starSigma");
    QTest::addColumn<double>("starEpoch");
    QTest::addColumn<QString>("predicted"); ///< "H:M:S dRA dDec", empty when absent
    QTest::addColumn<QStringList>("problems");
    using L = QList<double>;
    QTest::newRow("all four")
        << "|catalogue=Gaia3 starsigma=0.12,0.09 starepoch=2024.21 predicted=21:14:05.5,1.234,-0.5"
        << "Gaia3" << L{0.12, 0.09} << 2024.21 << "21:14:05.5 1.234 -0.5" << QStringList{};
    QTest::newRow("with the ellipse") << "|ellipse=1,2,3,4,5 catalogue=UCAC4 limb=1"
                                      << "UCAC4" << L{} << -1.0 << "" << QStringList{};
    // Eight characters are the most a catalogue name may have, as the rows with Gaia3abc (8) and
    // Gaia3abcd (9) show from both sides.
    QTest::newRow("catalogue too long") << "|catalogue=Gaia3plus1"
                                        << "" << L{} << -1.0 << "" << QStringList{"catalogue"};
    QTest::newRow("catalogue with a sign") << "|catalogue=Gaia-3"
                                           << "" << L{} << -1.0 << "" << QStringList{"catalogue"};
    QTest::newRow("one sigma") << "|starsigma=0.1"
                               << "" << L{} << -1.0 << "" << QStringList{"starsigma"};
    // Both sigmas must read; one bad number drops the pair. Zero is allowed here, unlike for
    // sigmaD in a record.
    QTest::newRow("negative sigma") << "|starsigma=0.1,-0.2"
                                    << "" << L{} << -1.0 << "" << QStringList{"starsigma"};
    QTest::newRow("epoch out of range") << "|starepoch=24.2"
                                        << "" << L{} << -1.0 << "" << QStringList{"starepoch"};
    // A prediction is a time with exactly two offsets. Neither a time alone nor one with three
    // offsets is read in part.
    QTest::newRow("prediction without offsets") << "|predicted=21:14:05"
                                                << "" << L{} << -1.0 << "" << QStringList{"predicted"};
    QTest::newRow("prediction hour 24") << "|predicted=24:00:00,1,1"
                                        << "" << L{} << -1.0 << "" << QStringList{"predicted"};
    QTest::newRow("values at their limits")
        << "|catalogue=Gaia3abc starsigma=0,0 starepoch=1000 predicted=23:59:59.999,-1,1"
        << "Gaia3abc" << L{0.0, 0.0} << 1000.0 << "23:59:59.999 -1 1" << QStringList{};
    QTest::newRow("latest epoch") << "|starepoch=3000"
                                  << "" << L{} << 3000.0 << "" << QStringList{};
    QTest::newRow("epoch just before") << "|starepoch=999.99"
                                       << "" << L{} << -1.0 << "" << QStringList{"starepoch"};
    QTest::newRow("epoch just after") << "|starepoch=3000.01"
                                      << "" << L{} << -1.0 << "" << QStringList{"starepoch"};
    QTest::newRow("catalogue of nine") << "|catalogue=Gaia3abcd"
                                       << "" << L{} << -1.0 << "" << QStringList{"catalogue"};
    QTest::newRow("prediction of three offsets") << "|predicted=1:00:00,1,1,1"
                                                 << "" << L{} << -1.0 << "" << QStringList{"predicted"};
}

void TestDetails::starKeys() {
    QFETCH(QString, tail);
    QFETCH(QString, catalogue);
    QFETCH(QList<double>, starSigma);
    QFETCH(double, starEpoch);
    QFETCH(QString, predicted);
    QFETCH(QStringList, problems);
    const HeaderDetails d = ParseHeaderDetails(header76 + tail);
    QCOMPARE(d.catalogue, catalogue);
    // Presence is compared first, so that a pair missing where one is expected fails here and does
    // not slip past the guarded check that follows.
    QCOMPARE(d.starSigma.has_value(), !starSigma.isEmpty());
    // The extra parentheses keep the commas of the braced list from being taken as separate
    // arguments of the macro.
    if (d.starSigma)
        QCOMPARE((QList<double>{(*d.starSigma)[0], (*d.starSigma)[1]}), starSigma);
    QCOMPARE(d.starEpoch.value_or(-1.0), starEpoch);
    QString shown;
    // The time is shown by its stored text, so the zero of 05.5 must have been kept; the offsets
    // are formatted from their numbers.
    if (d.predicted)
        shown = QStringLiteral("%1 %2 %3")
                    .arg(d.predicted->time.text)
                    .arg(d.predicted->deltaRA)
                    .arg(d.predicted->deltaDec);
    QCOMPARE(shown, predicted);
    QStringList keys;
    for (const DetailProblem& p : d.problems)
        keys << p.key;
    QCOMPARE(keys, problems);
}

void TestDetails::headerTail() {
    QFETCH(QString, tail);
    QFETCH(bool, hasEllipse);
    QFETCH(QString, ellipseText);
    QFETCH(double, limb);
    QFETCH(QStringList, problems);
    // The fixed part is exactly 76 characters long, so a bar at the start of a tail lands in
    // column 77.
    const HeaderDetails d = ParseHeaderDetails(header76 + tail);
    QCOMPARE(d.ellipse.has_value(), hasEllipse);
    // The text is kept beside the numbers, so 150.0 must not come back as 150.
    QCOMPARE(d.ellipseText, ellipseText);
    QCOMPARE(d.limb.value_or(-1.0), limb);
    QStringList keys;
    for (const DetailProblem& p : d.problems)
        keys << p.key;
    QCOMPARE(keys, problems);
    // The fourth number has to land at index 3. A new row with an ellipse must therefore have 120
    // in fourth place.
    if (hasEllipse)
        QCOMPARE((*d.ellipse)[3], 120.0);
}

namespace {
using Edits = std::vector<DetailEdit>;
// An edit that gives a key a value. The value is not checked here, so rows can also pass faulty
// ones.
DetailEdit set(const char* key, const char* value) {
    return {QString::fromLatin1(key), QString::fromLatin1(value)};
}
// An edit without a value takes the key out of the line, which puts it back to its default. This
// differs from an empty value, which is refused.
DetailEdit clear(const char* key) {
    return {QString::fromLatin1(key), std::nullopt};
}
} // namespace
// Lets a list of edits be a table column; the macro must be used at global scope, hence after the
// namespace has closed.
Q_DECLARE_METATYPE(Edits)

// Each row: the record line before (the head and a tail), the edits, the line after.
void TestDetails::edit_data() {
    QTest::addColumn<QString>("before");
    QTest::addColumn<Edits>("edits");
    QTest::addColumn<QString>("after");
    // Clearing keys that are not there must not leave a bar behind or touch the line at all.
    QTest::newRow("plain line, defaults only")
        << head << Edits{clear("result"), clear("sigmaD"), clear("fit")} << head;
    QTest::newRow("plain line, one key") << head << Edits{set("sigmaD", "0.2")} << head + "|sigmaD=0.2";
    // What is already in the tail keeps its place. New known keys follow in the fixed key order,
    // not in that of the edits, and the unknown "note" goes last.
    QTest::newRow("new keys in their order")
        << head + "|x=1"
        << Edits{set("clock", "free"), set("datum", "3"), set("note", "a"), set("result", "negative")}
        << head + "|x=1 result=negative datum=3 clock=free note=a";
    // The last occurrence is the one that holds, so it is the one replaced; the earlier 0.1 stays,
    // as does the loose word between them.
    QTest::newRow("set replaces the last occurrence in place")
        << head + "|sigmaD=0.1 note sigmaD=0.3 x=1" << Edits{set("sigmaD", "0.5")}
        << head + "|sigmaD=0.1 note sigmaD=0.5 x=1";
    // Removing just the last occurrence would bring the earlier 0.1 into force, so clearing has to
    // take out both.
    QTest::newRow("default removes every occurrence")
        << head + "|sigmaD=0.1 note sigmaD=0.3 x=1" << Edits{clear("sigmaD")} << head + "|note x=1";
    // A tail left without items loses its bar and blanks too, giving back the plain line of 60
    // characters.
    QTest::newRow("nothing left: the bar goes") << head + "|fit=no  fit=no " << Edits{clear("fit")} << head;
    QTest::newRow("unknown and bad items stay, joined by single spaces")
        << head + "|  sigmaD=abc   =x  foo " << Edits{set("result", "unsure")}
        << head + "|sigmaD=abc =x foo result=unsure";
    // Editing does not judge whether a value makes sense for its key, so a faulty one can be
    // written back as it was.
    QTest::newRow("a bad value written back unchanged")
        << head + "|sigmaD=abc" << Edits{set("sigmaD", "abc")} << head + "|sigmaD=abc";
    // The line has 7 characters, so 53 blanks bring it to 60 and the bar falls in column 61.
    QTest::newRow("short line filled to 60")
        << "  1Berg" << Edits{set("fit", "no")} << "  1Berg" + QString(53, ' ') + "|fit=no";
    // Filling happens just when there is something to append; otherwise the short line stays
    // short.
    QTest::newRow("short line, defaults only") << "  1Berg" << Edits{clear("fit")} << "  1Berg";
    // Clearing is accepted on a line with other text since nothing has to be written; setting a
    // key on such a line is refused, as the next table shows.
    QTest::newRow("other text, defaults only") << head + " remark" << Edits{clear("fit")} << head + " remark";
    QTest::newRow("the same key twice: the last edit holds")
        << head << Edits{set("offset", "1"), set("offset", "-14")} << head + "|offset=-14";
}

void TestDetails::edit() {
    QFETCH(QString, before);
    QFETCH(Edits, edits);
    QFETCH(QString, after);
    QString error;
    // A refusal is turned into text, so a failed comparison prints the reason instead of an empty
    // value.
    QCOMPARE(EditRecordDetails(before, edits, &error).value_or("refused: " + error), after);
}

void TestDetails::editRefused_data() {
    QTest::addColumn<QString>("before");
    QTest::addColumn<Edits>("edits");
    QTest::addColumn<QString>("error");
    QTest::newRow("other text after column 60")
        << head + " remark" << Edits{set("sigmaD", "0.2")}
        << "The line has other text after column 60, so it cannot take details.";
    // Blanks separate items, so a value holding one would be read back as two items.
    QTest::newRow("blank in a value") << head << Edits{set("result", "not sure")}
                                      << "The value of result must not be empty or hold a blank.";
    QTest::newRow("empty value") << head << Edits{set("sigmaD", "")}
                                 << "The value of sigmaD must not be empty or hold a blank.";
    // Items are split at the first '=', so this key would come back as a with the value b=1.
    QTest::newRow("key with =") << head << Edits{set("a=b", "1")}
                                << "\"a=b\" cannot be the name of a detail.";
}

void TestDetails::editRefused() {
    QFETCH(QString, before);
    QFETCH(Edits, edits);
    QFETCH(QString, error);
    QString reason;
    // A refusal returns no line and puts its reason in the last argument.
    QVERIFY(!EditRecordDetails(before, edits, &reason));
    QCOMPARE(reason, error);
}

// Plain numbers read back to the same double, without exponent, with a period.
void TestDetails::plainNumbers_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("tenth") << 0.1 << "0.1";
    QTest::newRow("negative whole") << -14.0 << "-14";
    // The sum differs from 0.3 in its last bits, so 17 digits are needed to get the same double
    // back.
    QTest::newRow("sum that is not a tenth") << 0.1 + 0.2 << "0.30000000000000004";
    QTest::newRow("small") << 1.5e-7 << "0.00000015";
    QTest::newRow("large") << 1e21 << "1000000000000000000000";
    // The sign of zero is kept, to give the same bits after reading.
    QTest::newRow("negative zero") << -0.0 << "-0";
}

void TestDetails::plainNumbers() {
    QFETCH(double, value);
    QFETCH(QString, text);
    const QString plain = PlainNumber(value);
    QCOMPARE(plain, text);
    const std::optional<double> back = StrictNumber(plain);
    QVERIFY(back);
    // Compares the bits: -0.0 and 0.0 are equal as numbers, and QCOMPARE allows doubles a small
    // difference, so neither would show a lost sign or last digit.
    QVERIFY(std::memcmp(&*back, &value, sizeof value) == 0);
    // Hours, minutes and whole seconds are padded to two digits, while the decimals stay as short
    // as they can be.
    QCOMPARE(TimeText(21, 5, 3.5), QStringLiteral("21:05:03.5"));
    // Ties the writer to the reader: a time text made for a control must be one that the parser of
    // start= accepts.
    QVERIFY(DetailValueReads(u"start", TimeText(0, 0, 59.25)));
}

// Lines as Open reads them. Each gives the same bytes saved, the same line when its columns are
// encoded again (as Replace and Save do), and the same line when every key is set to the text its
// control shows.
void TestDetails::roundTrip_data() {
    QTest::addColumn<QString>("header");
    QTest::addColumn<QString>("record");
    QTest::newRow("plain") << header76 << head;
    QTest::newRow("every key")
        << header76
        << head +
               "|result=negative sigmaD=0.2 sigmaR=0.25 start=21:14:00 end=21:16:30.5 exposure=0.04 datum=3 "
               "offset=-14 fit=no clock=free";
    // lcdelay=0.020 has a zero at its end that a number would lose, so the values have to travel
    // as text.
    QTest::newRow("light-curve keys")
        << header76
        << head +
               "|result=negative lightcurve=../Jane%20Doe.csv lccolumn=signal-T1 lctime=start lcdelay=0.020 "
               "lcraw=yes detectable=0.12";
    QTest::newRow("unknown keys and items") << header76 << head + "|observer=Berg note =x";
    QTest::newRow("bad values") << header76 << head + "|sigmaD=abc result=maybe datum=99";
    // Setting sigmaD to its shown value, 0.3, must change the last occurrence and leave 0.1 before
    // it.
    QTest::newRow("duplicated key") << header76 << head + "|sigmaD=0.1 sigmaD=0.3";
    QTest::newRow("header ellipse") << header76 + "|ellipse=10,-5,150.0,120,30 limb=0.5" << head;
    QTest::newRow("header star and prediction")
        << header76 + "|catalogue=Gaia3 starsigma=0.12,0.09 starepoch=2024.21 predicted=21:14:05.5,1.234,-0.5"
        << head;
    // Neither line can take details, yet both must pass: no key has a value to show, so the record
    // gets nothing but clearing edits.
    QTest::newRow("other text after both") << header76 + " note" << head + " note";
}

void TestDetails::roundTrip() {
    QFETCH(QString, header);
    QFETCH(QString, record);
    // Both lines end in CRLF, and the bytes saved must have the same line ends.
    const QByteArray bytes = (header + "\r\n" + record + "\r\n").toUtf8();
    QString error;
    const std::optional<ObservationFile> file = ParseObservationFile(bytes, &error);
    QVERIFY(file);
    QCOMPARE(SerializeObservationFile(*file), bytes);
    // Encoding yields just the fixed columns; WithTail then adds what stood after them in the old
    // line. Without that step a saved header would lose its details.
    QCOMPARE(WithTail(EncodeHeader(DecodeHeader(header)), header, HeaderDetailColumn), header);
    // The first three characters, the record number, are not part of the encoded observation and
    // are put back from the line itself.
    QCOMPARE(
        WithTail(record.left(3) + EncodeObservation(DecodeObservation(record)), record, RecordDetailColumn),
        record);
    const HeaderDetails hd = ParseHeaderDetails(header);
    // Boxes equal to those the header opened with must give no edit, so that saving does not write
    // an ellipse nobody entered.
    QVERIFY(!EllipseEdit(EllipseBoxesOf(hd), EllipseBoxesOf(hd)));
    // These are the texts as written, bad ones included, and of a repeated key the last one.
    const std::array<QString, RecordKeyCount> shown = LastRecordValues(record);
    Edits unchanged;
    for (int k = 0; k < RecordKeyCount; ++k) {
        const QString& value = shown[size_t(k)];
        // An empty text means that the key is absent and becomes a clearing edit; passed on as an
        // empty value it would be refused.
        unchanged.push_back(
            {KeyName(RecordKey(k)), value.isEmpty() ? std::nullopt : std::optional<QString>(value)});
    }
    QCOMPARE(EditRecordDetails(record, unchanged, &error).value_or(error), record);
}

void TestDetails::problemsOfFile() {
    ObservationFile file;
    file.headerLine = header76 + "|limb=wide";
    // The first and last records have nothing wrong and must add no text. In the middle one abc is
    // told as bad although the later 0.2 holds.
    file.lines = {head, head + "|sigmaD=abc sigmaD=0.2", head + "|datum=3"};
    QStringList texts;
    for (const FileDetailProblem& p : DetailProblems(file))
        texts << DetailProblemText(p);
    QCOMPARE(texts,
             (QStringList{
                 "Line 1: the value of limb (wide) does not read; it is kept as written and not used.",
                 "Line 3: the value of sigmaD (abc) does not read; it is kept as written and not used.",
                 "Line 3: sigmaD is given more than once; the last one holds.",
             }));
}

// The boxes a header opens with and the ellipse= Save writes for them.
void TestDetails::ellipseBoxes_data() {
    QTest::addColumn<QString>("tail");
    QTest::addColumn<QStringList>("opened");
    QTest::addColumn<QStringList>("typed");
    // "(none)" means that no edit results; other texts are the value expected after ellipse=.
    QTest::addColumn<QString>("written");
    const QStringList defaults{"0", "0", "150", "120", "0"};
    QTest::newRow("no ellipse, unchanged") << "" << defaults << defaults << "(none)";
    // One changed box writes all five numbers, since an ellipse with fewer does not read.
    QTest::newRow("no ellipse, one box changed")
        << "" << defaults << QStringList{"0", "0", "160", "120", "0"} << "0,0,160,120,0";
    // The faulty text is not replaced by the defaults shown in its place: as long as the boxes
    // stay unchanged, no edit is made.
    QTest::newRow("bad ellipse opens as the defaults") << "|ellipse=1,2" << defaults << defaults << "(none)";
    QTest::newRow("ellipse unchanged")
        << "|ellipse=10,-5,150.0,120,30" << QStringList{"10", "-5", "150.0", "120", "30"}
        << QStringList{"10", "-5", "150.0", "120", "30"} << "(none)";
    // The untouched 150.0 is written with its zero, which shows that unchanged boxes go back as
    // text and not as numbers.
    QTest::newRow("ellipse, one box changed: the others as read")
        << "|ellipse=10,-5,150.0,120,30" << QStringList{"10", "-5", "150.0", "120", "30"}
        << QStringList{"12", "-5", "150.0", "120", "30"} << "12,-5,150.0,120,30";
    // Typed boxes are read loosely, unlike details: a leading blank is skipped, 1e2 is 100, 150km
    // stops at 150, and abc gives 0. What is written is a plain number that the strict rule
    // accepts.
    QTest::newRow("boxes read as the plot reads them")
        << "" << defaults << QStringList{" 7", "1e2", "150km", "abc", "-0.5"} << "7,100,150,0,-0.5";
}

void TestDetails::ellipseBoxes() {
    QFETCH(QString, tail);
    QFETCH(QStringList, opened);
    QFETCH(QStringList, typed);
    QFETCH(QString, written);
    const EllipseBoxTexts boxes = EllipseBoxesOf(ParseHeaderDetails(header76 + tail));
    QCOMPARE(QStringList(boxes.begin(), boxes.end()), opened);
    EllipseBoxTexts now;
    // The boxes are of fixed number and the copy does not check for room, so "typed" must not hold
    // more texts than there are boxes.
    std::copy(typed.begin(), typed.end(), now.begin());
    const std::optional<DetailEdit> edit = EllipseEdit(boxes, now);
    // Tells three outcomes apart: no edit at all, an edit that clears the key, and one that sets
    // it.
    QCOMPARE(edit ? edit->value.value_or("(cleared)") : QStringLiteral("(none)"), written);
    if (edit) {
        QString error;
        const QString line = EditHeaderDetails(header76 + tail, {*edit}, &error).value_or(error);
        // The expected line is built from the bare header, so a row that leads to an edit must
        // have no keys but ellipse in its tail.
        QCOMPARE(line, header76 + "|ellipse=" + written);
    }
}

// Runs without an application object, which these tests of text and numbers do not need.
QTEST_APPLESS_MAIN(TestDetails)
#include "tst_details.moc"
