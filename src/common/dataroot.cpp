/*
 * Chooses the folder for the program's data by comparing the executable's folder with one set at
 * build time.
 */
#include "common/dataroot.h"

#include <QCoreApplication>

#ifndef TESSARC_DEVELOPMENT_FOLDER
#define TESSARC_DEVELOPMENT_FOLDER ""
#endif
#ifndef TESSARC_INSTALL_DATA_ROOT
#define TESSARC_INSTALL_DATA_ROOT ""
#endif

namespace common {

QString DataRootFor(const QString& exeFolder, const QString& developmentFolder, const QString& installRoot) {
    // Only letter case is ignored: "/Opt/App" matches "/opt/app", but "/opt/app/" does not.
    if (!developmentFolder.isEmpty() && exeFolder.toUpper() == developmentFolder.toUpper())
        return installRoot;
    return exeFolder;
}

QString ProgramDataRoot() {
    return DataRootFor(QCoreApplication::applicationDirPath(), QStringLiteral(TESSARC_DEVELOPMENT_FOLDER),
                       QStringLiteral(TESSARC_INSTALL_DATA_ROOT));
}

} // namespace common
