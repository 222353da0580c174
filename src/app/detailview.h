#pragma once

#include "document/recordcurve.h"
#include "obsfile/details.h"

#include <QString>

#include <vector>

// What the windows show of the record details beyond the detail controls: the message Open gives
// about details that cannot be used.

/// The one message Open shows for the detail problems of a file, each on its own line; after the
/// first `shown` lines the rest are counted. Empty when there is none.
QString DetailProblemsMessage(const std::vector<obsfile::FileDetailProblem>& problems, int shown = 20);

/// The message Open shows for the records whose light curve cannot be read, one line each, the
/// rest counted after `shown`. Empty when there is none.
QString MissingCurvesMessage(const std::vector<document::MissingCurve>& missing, int shown = 20);
