#pragma once

#include "support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <algorithm>

// Special places the file tests make for themselves: a small tmpfs (which only root can mount),
// filled to the brim or remounted read-only, and a run of the test itself as the unprivileged
// user "nobody".
namespace scratch {

inline bool Run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    return p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

/// A tmpfs of `kib` KiB mounted on `folder` for the lifetime of the object.
class SmallFileSystem {
public:
    SmallFileSystem(const QString& folder, int kib) : folder_(folder) {
        QDir().mkpath(folder);
        mounted_ = Run("mount", {"-t", "tmpfs", "-o", QString("size=%1k").arg(kib), "tmpfs", folder});
    }
    ~SmallFileSystem() {
        if (mounted_) {
            Run("mount", {"-o", "remount,rw", folder_});
            Run("umount", {folder_});
        }
    }
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;
    bool mounted() const { return mounted_; }
    bool setReadOnly(bool ro) { return Run("mount", {"-o", ro ? "remount,ro" : "remount,rw", folder_}); }

    /// Fills the file system with the file `filler`, then frees `spare` bytes of it.
    bool fill(const QString& filler, qint64 spare) const {
        QFile f(filler);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return false;
        const QByteArray block(4096, 'f');
        while (f.write(block) == block.size()) {
        }
        f.close();
        return QFile::resize(filler, std::max<qint64>(0, QFileInfo(filler).size() - spare));
    }

private:
    QString folder_;
    bool mounted_ = false;
};

using testsupport::ReadAll;
using testsupport::WriteAll;

} // namespace scratch
