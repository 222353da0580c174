#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// What many tests need: the test data and build folders, whole-file reads and writes, and
// running a built program.
namespace testsupport {

/// A file below tests/data, e.g. TestData("reduce/event4.OBS").
inline QString TestData(const QString& relative) {
    return qEnvironmentVariable("TESSARC_TEST_DATA") + u'/' + relative;
}

/// The build's bin/ folder: the programs and the data root with the generated series files.
inline QString BinDir() {
    return qEnvironmentVariable("TESSARC_BIN_DIR");
}

/// The whole file, or nothing when it cannot be read.
inline QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

/// Writes the whole file, making its folder first; false when any step fails.
inline bool WriteAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return QDir().mkpath(QFileInfo(path).path()) && f.open(QIODevice::WriteOnly) &&
           f.write(bytes) == bytes.size() && f.flush();
}

struct Run {
    int status = -1; ///< exit code; -1 when it crashed or did not finish in time
    QByteArray out, err;
};

/// Runs a program to its end (at most two minutes) with LC_ALL=C, so month names are English.
/// `input`, when given, is its standard input; otherwise it reads nothing.
inline Run RunProgram(const QString& program, const QStringList& args, const QByteArray& input = {}) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LC_ALL", "C");
    p.setProcessEnvironment(env);
    p.start(program, args);
    if (p.waitForStarted()) {
        p.write(input);
        p.closeWriteChannel();
    }
    Run r;
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    if (p.exitStatus() == QProcess::NormalExit)
        r.status = p.exitCode();
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

/// The built tessarc-reduce.
inline QString ReduceProgram() {
    return BinDir() + "/tessarc-reduce";
}

} // namespace testsupport
