#pragma once

#include <QString>
#include <QStringList>

class QSettings;

// The observation files opened or saved last, newest first, and the folder the file chooser
// was last in, kept in the program's settings between runs.
class RecentFiles {
public:
    /// At most this many files are kept.
    static constexpr int Kept = 8;

    explicit RecentFiles(QSettings& settings) : settings_(settings) {}

    QStringList files() const;
    /// Puts `path` first; a path already listed moves up, the oldest beyond Kept goes.
    void add(const QString& path);
    void remove(const QString& path);

    QString lastFolder() const;
    void setLastFolder(const QString& folder);

private:
    QSettings& settings_;
};
