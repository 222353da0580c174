#pragma once

#include "support/testsupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <cmath>

// Running the built tessarc-reduce (from TESSARC_BIN_DIR) on a file, and checking its report.
namespace reducecli {

using Run = testsupport::Run;

inline QString Program() {
    return testsupport::ReduceProgram();
}

inline Run Reduce(const QStringList& args) {
    return testsupport::RunProgram(Program(), args);
}

/// Runs tessarc-reduce in `folder` through the shell, so that arguments can hold any bytes
/// (printf escapes) and standard output can go anywhere.
inline Run Shell(const QString& folder, const QByteArray& script) {
    QProcess p;
    p.setWorkingDirectory(folder);
    p.start("/bin/sh", {"-c", QString::fromLatin1("exec \"$0\" " + script), Program()});
    Run r;
    if (p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit)
        r.status = p.exitCode();
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

/// Whether every number of the JSON report is a finite number (the report writes null for a
/// value that is not finite). Returns the number of rows through *rows.
inline bool AllNumbersFinite(const QByteArray& json, qsizetype* rows) {
    QJsonParseError error;
    const QJsonObject o = QJsonDocument::fromJson(json, &error).object();
    if (error.error != QJsonParseError::NoError)
        return false;
    for (const char* key : {"EventJD", "StarRA", "StarDec", "MotionX", "MotionY", "RefX", "RefY", "CentreX",
                            "CentreY", "HalfRangeX", "HalfRangeY", "HalfExtent"})
        if (!o[key].isDouble() || !std::isfinite(o[key].toDouble()))
            return false;
    const QJsonArray list = o["rows"].toArray();
    for (const QJsonValue& v : list) {
        const QJsonObject row = v.toObject();
        if (!row["SortDistance"].isDouble())
            return false;
        for (const char* key : {"ChordX", "ChordY"})
            for (const QJsonValue& x : row[key].toArray())
                if (!x.isDouble())
                    return false;
    }
    *rows = list.size();
    return true;
}

} // namespace reducecli
