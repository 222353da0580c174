#include "cli/report.h"

#include "common/columns.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <charconv>
#include <cmath>

namespace cli {

namespace {

template <class T> QByteArray Shortest(T value) {
    if (!std::isfinite(value))
        return "null";
    char buffer[64];
    const std::to_chars_result r = std::to_chars(buffer, buffer + sizeof buffer, value);
    return QByteArray(buffer, r.ptr - buffer);
}

// Qt's JSON writer does the escaping of a string.
QByteArray JsonString(const QString& text) {
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}

QByteArray JsonFloats(const reduce::ChordRow& row) {
    QByteArray out = "[";
    for (size_t j = 0; j < row.size(); ++j)
        out += (j ? ", " : "") + JsonNumber(row[j]);
    return out + "]";
}

QByteArray JsonRow(const ReducedEvent& e, size_t k) {
    return "    {\"label\": " + JsonString(e.reduction.ChordLabel[qsizetype(k)]) +
           ", \"ChordX\": " + JsonFloats(e.reduction.ChordX[k]) +
           ", \"ChordY\": " + JsonFloats(e.reduction.ChordY[k]) +
           ", \"SortDistance\": " + JsonNumber(e.distances[k]) + "}";
}

QString Km(float value) {
    return QString::number(value, 'f', 3).rightJustified(10);
}

// An end point's coordinate: "-" for an end without a time.
QString EndKm(float value) {
    return value == reduce::NoValue ? QString("-").rightJustified(10) : Km(value);
}

QString ObserverName(const QString& line) {
    return common::TrimSpaces(common::Columns(line, 4, 16)).toString();
}

} // namespace

QByteArray JsonNumber(float value) {
    return Shortest(value);
}
QByteArray JsonNumber(double value) {
    return Shortest(value);
}

QByteArray JsonReport(const ReducedEvent& e) {
    const reduce::Reduction& r = e.reduction;
    const reduce::Centre& c = e.centre;
    QByteArray out = "{\n";
    auto field = [&out](const char* name, const QByteArray& value) {
        out += "  \"" + QByteArray(name) + "\": " + value + ",\n";
    };
    field("EventTitle", JsonString(r.EventTitle));
    field("EventJD", JsonNumber(r.EventJD));
    field("StarRA", JsonNumber(r.StarRA));
    field("StarDec", JsonNumber(r.StarDec));
    field("MotionX", JsonNumber(r.MotionX));
    field("MotionY", JsonNumber(r.MotionY));
    field("RefX", JsonNumber(r.RefX));
    field("RefY", JsonNumber(r.RefY));
    field("CentreX", JsonNumber(c.CentreX));
    field("CentreY", JsonNumber(c.CentreY));
    field("HalfRangeX", JsonNumber(c.HalfRangeX));
    field("HalfRangeY", JsonNumber(c.HalfRangeY));
    field("HalfExtent", JsonNumber(c.HalfExtent));
    QByteArray observers = "[";
    const QStringList sorted = reduce::SortedObservers(r);
    for (qsizetype i = 0; i < sorted.size(); ++i)
        observers += (i ? ", " : "") + JsonString(sorted[i]);
    field("observers", observers + "]");
    out += "  \"rows\": [";
    for (size_t k = 0; k < r.ChordX.size(); ++k)
        out += (k ? ",\n" : "\n") + JsonRow(e, k);
    out += r.ChordX.empty() ? "]\n}\n" : "\n  ]\n}\n";
    return out;
}

QString TableReport(const ReducedEvent& e) {
    const reduce::Reduction& r = e.reduction;
    QString out = common::TrimSpaces(r.EventTitle).toString() + "\n\n";
    out += "  No  Observer          Disapp. x  Disapp. y   Reapp. x   Reapp. y   Distance\n";
    for (size_t k = 0; k < r.ChordX.size(); ++k) {
        const qsizetype i = qsizetype(k);
        out += r.ChordLabel[i].rightJustified(4) + "  " + ObserverName(e.file.lines[i]).leftJustified(16) +
               EndKm(r.ChordX[k][0]) + ' ' + EndKm(r.ChordY[k][0]) + ' ' + EndKm(r.ChordX[k][1]) + ' ' +
               EndKm(r.ChordY[k][1]) + ' ' + Km(e.distances[k]) + '\n';
    }
    const reduce::Centre& c = e.centre;
    out += QString("\nCentre (km): x %1, y %2\nHalf-range (km): x %3, y %4; half extent %5\n")
               .arg(QString::number(c.CentreX, 'f', 3), QString::number(c.CentreY, 'f', 3),
                    QString::number(c.HalfRangeX, 'f', 3), QString::number(c.HalfRangeY, 'f', 3),
                    QString::number(c.HalfExtent, 'f', 3));
    return out;
}

} // namespace cli
