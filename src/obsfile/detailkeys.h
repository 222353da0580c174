#pragma once

#include <QLatin1StringView>

#include <array>

// The keys of the details, each named once: the reader, the writer, the record tables, the JSON,
// the recording window's controls and the lists of the help all take them from here. A new key is
// an entry in its enum and its table; the compiler then names every switch that has to give it a
// meaning (they have no default).
namespace obsfile {

/// The record keys, in the order in which keys new to a line are appended.
enum class RecordKey {
    Result,
    SigmaD,
    SigmaR,
    Start,
    End,
    Exposure,
    Datum,
    Offset,
    Fit,
    Clock,
    LightCurve,
    LcColumn,
    LcTime,
    LcDelay,
    LcRaw,
    Detectable
};
/// The header keys, likewise.
enum class HeaderKey { Ellipse, Limb, Catalogue, StarSigma, StarEpoch, Predicted };

/// One record key: its name as written in a file, its place among the detail columns of a record
/// table, and a value that reads (for examples and checks).
struct RecordKeyEntry {
    RecordKey key;
    QLatin1StringView name;
    int tableColumn;
    QLatin1StringView example;
};

/// In the order of RecordKey.
inline constexpr std::array RecordKeys{
    RecordKeyEntry{RecordKey::Result, QLatin1StringView("result"), 2, QLatin1StringView("negative")},
    RecordKeyEntry{RecordKey::SigmaD, QLatin1StringView("sigmaD"), 0, QLatin1StringView("0.2")},
    RecordKeyEntry{RecordKey::SigmaR, QLatin1StringView("sigmaR"), 1, QLatin1StringView("0.25")},
    RecordKeyEntry{RecordKey::Start, QLatin1StringView("start"), 3, QLatin1StringView("21:14:00")},
    RecordKeyEntry{RecordKey::End, QLatin1StringView("end"), 4, QLatin1StringView("21:16:30.5")},
    RecordKeyEntry{RecordKey::Exposure, QLatin1StringView("exposure"), 5, QLatin1StringView("0.04")},
    RecordKeyEntry{RecordKey::Datum, QLatin1StringView("datum"), 6, QLatin1StringView("3")},
    RecordKeyEntry{RecordKey::Offset, QLatin1StringView("offset"), 7, QLatin1StringView("-1.5")},
    RecordKeyEntry{RecordKey::Fit, QLatin1StringView("fit"), 8, QLatin1StringView("no")},
    RecordKeyEntry{RecordKey::Clock, QLatin1StringView("clock"), 9, QLatin1StringView("free")},
    RecordKeyEntry{RecordKey::LightCurve, QLatin1StringView("lightcurve"), 10,
                   QLatin1StringView("curves/Jane%20Doe.csv")},
    RecordKeyEntry{RecordKey::LcColumn, QLatin1StringView("lccolumn"), 11,
                   QLatin1StringView("signal-Target")},
    RecordKeyEntry{RecordKey::LcTime, QLatin1StringView("lctime"), 12, QLatin1StringView("start")},
    RecordKeyEntry{RecordKey::LcDelay, QLatin1StringView("lcdelay"), 13, QLatin1StringView("0.02")},
    RecordKeyEntry{RecordKey::LcRaw, QLatin1StringView("lcraw"), 14, QLatin1StringView("yes")},
    RecordKeyEntry{RecordKey::Detectable, QLatin1StringView("detectable"), 15, QLatin1StringView("0.12")},
};
inline constexpr int RecordKeyCount = int(RecordKeys.size());

/// One header key: its name as written and a value that reads.
struct HeaderKeyEntry {
    HeaderKey key;
    QLatin1StringView name;
    QLatin1StringView example;
};

/// In the order of HeaderKey.
inline constexpr std::array HeaderKeys{
    HeaderKeyEntry{HeaderKey::Ellipse, QLatin1StringView("ellipse"), QLatin1StringView("1,-2,150,120,30")},
    HeaderKeyEntry{HeaderKey::Limb, QLatin1StringView("limb"), QLatin1StringView("0.5")},
    HeaderKeyEntry{HeaderKey::Catalogue, QLatin1StringView("catalogue"), QLatin1StringView("Gaia3")},
    HeaderKeyEntry{HeaderKey::StarSigma, QLatin1StringView("starsigma"), QLatin1StringView("0.1,0.2")},
    HeaderKeyEntry{HeaderKey::StarEpoch, QLatin1StringView("starepoch"), QLatin1StringView("2016.0")},
    HeaderKeyEntry{HeaderKey::Predicted, QLatin1StringView("predicted"),
                   QLatin1StringView("21:14:05,0.1,-0.2")},
};
inline constexpr int HeaderKeyCount = int(HeaderKeys.size());

// Each table is in the order of its enum, and each detail column of a record table is taken once.
constexpr bool InEnumOrder() {
    for (int i = 0; i < RecordKeyCount; ++i)
        if (int(RecordKeys[size_t(i)].key) != i)
            return false;
    for (int i = 0; i < HeaderKeyCount; ++i)
        if (int(HeaderKeys[size_t(i)].key) != i)
            return false;
    return true;
}
constexpr bool TableColumnsDistinct() {
    for (const RecordKeyEntry& e : RecordKeys) {
        if (e.tableColumn < 0 || e.tableColumn >= RecordKeyCount)
            return false;
        for (const RecordKeyEntry& f : RecordKeys)
            if (&e != &f && e.tableColumn == f.tableColumn)
                return false;
    }
    return true;
}
static_assert(InEnumOrder(), "the key tables are in the order of their enums");
static_assert(TableColumnsDistinct(), "each record key has a table column of its own");

/// The record keys in the order of the detail columns of a record table.
constexpr std::array<RecordKey, RecordKeyCount> RecordKeysInTableOrder() {
    std::array<RecordKey, RecordKeyCount> keys{};
    for (const RecordKeyEntry& e : RecordKeys)
        keys[size_t(e.tableColumn)] = e.key;
    return keys;
}

} // namespace obsfile
