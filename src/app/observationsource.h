#pragma once

#include "obsfile/records.h"

#include <QStringList>

// What the plot window reads from the recording window each time it reduces: the event boxes
// and the lines of the observation list, as they stand at that moment.
class ObservationSource {
public:
    virtual ~ObservationSource() = default;
    virtual obsfile::EventHeader eventTexts() const = 0;
    virtual QStringList observationLines() const = 0;
};
