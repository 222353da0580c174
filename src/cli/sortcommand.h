#pragma once

#include "cli/reducedevent.h"

#include <QString>

#include <optional>

// tessarc-reduce --sort: the recording window's three sorts applied to a file.
namespace cli {

/// Sorts the lines of `event.file` by `key` ("number", "name" or "distance") with the list
/// sorts' own procedure, and puts in the header line as Save encodes it. The distance sort
/// refuses (an error text, nothing changed) when the parallax cannot give motions or the date
/// is unusable, since its distances would mean nothing then.
std::optional<QString> SortEvent(ReducedEvent& event, const QString& key);

/// Writes the file as Save does: to `output` atomically, or to standard output when empty.
std::optional<QString> WriteSorted(const ReducedEvent& event, const QString& output);

} // namespace cli
