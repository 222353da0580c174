#pragma once

#include "document/recordcurve.h"
#include "obsfile/details.h"
#include "plot/plot.h"

#include <QList>
#include <QString>

#include <functional>
#include <vector>

class QAction;
class QObject;

// What the windows show of the record details beyond the detail controls: the plot window's
// view toggles for the new elements, and the message Open gives about details that cannot be
// used.

/// "Show tracks" (object name mnuShowTracks) and "Show error bars" (mnuShowErrorBars), checkable
/// and checked as `view` holds them; each toggles its flag of `view` and calls `redraw`.
QList<QAction*> DetailViewActions(QObject* parent, plot::ViewState& view, std::function<void()> redraw);

/// The one message Open shows for the detail problems of a file, each on its own line; after the
/// first `shown` lines the rest are counted. Empty when there is none.
QString DetailProblemsMessage(const std::vector<obsfile::FileDetailProblem>& problems, int shown = 20);

/// The message Open shows for the records whose light curve cannot be read, one line each, the
/// rest counted after `shown`. Empty when there is none.
QString MissingCurvesMessage(const std::vector<document::MissingCurve>& missing, int shown = 20);
