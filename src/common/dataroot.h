#pragma once

#include <QString>

// The data root: the folder below which the data sub-folders (asteroid/, moon/, planets/) lie.
// It is the executable's own folder, except in one development folder, which the build names
// (TESSARC_DEVELOPMENT_FOLDER); an executable there uses the install data root
// (TESSARC_INSTALL_DATA_ROOT) instead.
namespace common {

/// The data root for an executable in `exeFolder`: `installRoot` when `exeFolder` in upper case
/// equals `developmentFolder` in upper case, else `exeFolder` unchanged. An empty development
/// folder matches nothing.
QString DataRootFor(const QString& exeFolder, const QString& developmentFolder, const QString& installRoot);

/// The data root of the running program: DataRootFor(QCoreApplication::applicationDirPath(), and
/// the two build settings). Needs a QCoreApplication; the executable's folder has its symlinks
/// resolved, so a link in bin/ to the installed program still finds the data beside it.
QString ProgramDataRoot();

} // namespace common
