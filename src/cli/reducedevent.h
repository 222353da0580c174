#pragma once

#include "document/eventdata.h"
#include "obsfile/obsfile.h"
#include "obsfile/records.h"
#include "reduce/reduce.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// One observation file read into the event document's state and reduced as the plot window
// reduces it: everything the reports, the sort and plot output need, in one value.
namespace cli {

struct ReducedEvent {
    QString path;                  ///< the file as given
    obsfile::ObservationFile file; ///< as Open read it
    obsfile::EventHeader event;    ///< the header decoded into the 14 event texts
    reduce::Reduction reduction;
    reduce::Centre centre;
    std::vector<float> distances; ///< SortDistance of every line, in list order
    document::EventData data;     ///< the document the file was read into and reduced in
};

/// Reads the file as Open does (nothing and a reason in *error when it cannot) and reduces it
/// with the series files of `data` and a fresh reference; the event's document keeps a copy of
/// `data`.
std::optional<ReducedEvent> LoadAndReduce(const astro::DataSet& data, const QString& path, QString* error);

/// One line per problem of the reduction.
QStringList Warnings(const ReducedEvent& event);

} // namespace cli
