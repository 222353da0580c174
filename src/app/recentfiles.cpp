/*
 * Reads the list and the folder from the settings on each call and writes changes straight back,
 * keeping no copy in memory.
 */
#include "app/recentfiles.h"

#include <QDir>
#include <QSettings>

namespace {
const QString FilesKey = QStringLiteral("recentFiles");
const QString FolderKey = QStringLiteral("lastFolder");
} // namespace

QStringList RecentFiles::files() const {
    return settings_.value(FilesKey).toStringList().mid(0, Kept);
}

void RecentFiles::add(const QString& path) {
    QStringList list = files();
    // Cleaned before comparing, so "a/./b" and "a/b" make one entry, not two.
    const QString clean = QDir::cleanPath(path);
    list.removeAll(clean);
    list.prepend(clean);
    settings_.setValue(FilesKey, list.mid(0, Kept));
}

void RecentFiles::remove(const QString& path) {
    QStringList list = files();
    // add() stores cleaned paths, so an uncleaned one could miss its entry.
    list.removeAll(QDir::cleanPath(path));
    settings_.setValue(FilesKey, list);
}

QString RecentFiles::lastFolder() const {
    return settings_.value(FolderKey).toString();
}

void RecentFiles::setLastFolder(const QString& folder) {
    settings_.setValue(FolderKey, folder);
}
