#pragma once

#include "reduce/reduce.h"

#include <QString>
#include <QStringList>

#include <optional>

// What the reduction could not do, in words: one table from which the plot window's status line
// and tessarc-reduce's warnings are both made, so that a problem told in one is told in the other.
namespace reduce {

/// Who reads the texts: the plot window's status line (sentences, data files named below the data
/// root) or tessarc-reduce's standard error (lower-case phrases, data files with their full path).
enum class Voice { Window, Terminal };

/// Why row `row` of a reduction is left out of a later step, or nothing (fit::Implausible).
using LeftOutRule = std::optional<QString> (*)(const Reduction& reduction, qsizetype row);

/// Every text for the problems of `reduction`, in this order: the date, the star's place, the
/// parallax, the end points, the two data files; then one note per row that `leftOut` names
/// ("left out of the fit", with its reason; none when `leftOut` is null); then the tracks left
/// out. `dataRoot` is the folder the data files were read below; the Terminal voice names it.
QStringList ProblemTexts(const Reduction& reduction, Voice voice, const QString& dataRoot,
                         LeftOutRule leftOut = nullptr);

} // namespace reduce
