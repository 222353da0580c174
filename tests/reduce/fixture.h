/*
 * Reads test events and their expected results from a data directory and compares floating-point
 * values bit for bit. Load gives the header and lines of an event, LoadExpected the matching
 * table, whose numbers stay as hexadecimal text until an accessor turns them into a float or
 * double. A file that can't be read ends the test program through qFatal.
 */
#pragma once

#include "obsfile/obsfile.h"
#include "obsfile/records.h"

#include <QMap>
#include <QStringList>
#include <QTest>

#include <bit>
#include <cstdint>

// Fixture events of tests/data/reduce and the values check_reduction.py worked out for them.
namespace fixture {

inline QString DataDir() {
    // With the variable unset this is "/reduce/", so the loaders stop at their first file.
    return qEnvironmentVariable("TESSARC_TEST_DATA") + "/reduce/";
}

struct Event {
    obsfile::EventHeader header;
    QStringList lines;
};

inline Event Load(const QString& name) {
    QString error;
    const auto file = obsfile::ReadObservationFile(DataDir() + name, &error);
    if (!file)
        qFatal("cannot read fixture %s: %s", qPrintable(name), qPrintable(error));
    return {obsfile::DecodeHeader(file->headerLine), file->lines};
}

/// The expected values: named scalars, and per row the 4 x, 4 y and the sort distance.
struct Expected {
    QMap<QString, QString> scalar;
    QList<QStringList> rows;

    float Float(const QString& key) const {
        // The text is the bit pattern, not the number: "3f800000" gives 1.0f. A missing key or
        // unreadable text gives 0.0f without an error.
        return std::bit_cast<float>(uint32_t(scalar[key].toUInt(nullptr, 16)));
    }
    double Double(const QString& key) const {
        return std::bit_cast<double>(uint64_t(scalar[key].toULongLong(nullptr, 16)));
    }
    // `row` counts the row lines in file order from 0; `index` is 0 to 3 for x, 4 to 7 for y, 8
    // for the distance.
    float RowValue(int row, int index) const {
        return std::bit_cast<float>(uint32_t(rows[row][index].toUInt(nullptr, 16)));
    }
};

inline Expected LoadExpected(const QString& name) {
    QFile f(DataDir() + name);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        qFatal("cannot read %s", qPrintable(name));
    Expected e;
    for (const QString& line : QString::fromLatin1(f.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList w = line.split(u' ');
        // The word after "row" is dropped too, so values start at index 0.
        if (w[0] == u"row")
            e.rows.append(w.mid(2));
        else if (!w[0].startsWith(u'#'))
            e.scalar[w[0]] = w[1];
    }
    return e;
}

/// The bits of two floats are equal (so -0 differs from 0, and NaN shows as a failure).
inline bool SameBits(float a, float b) {
    return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b);
}
inline bool SameBits(double a, double b) {
    return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b);
}

} // namespace fixture

// Both arguments must have the same type, as a float with a double is ambiguous for SameBits.
// QFAIL returns from the enclosing function only, so a helper's caller runs on.
#define COMPARE_BITS(actual, expected)                                                                       \
    do {                                                                                                     \
        const auto a_ = (actual);                                                                            \
        const auto e_ = (expected);                                                                          \
        if (!fixture::SameBits(a_, e_))                                                                      \
            QFAIL(qPrintable(QStringLiteral("%1 = %2, expected %3")                                          \
                                 .arg(#actual)                                                               \
                                 .arg(a_, 0, 'g', 17)                                                        \
                                 .arg(e_, 0, 'g', 17)));                                                     \
    } while (false)
