#pragma once

#include "astro/astro.h"
#include "support/testsupport.h"

// The two sets of series files tests reduce with. Each call gives a data set of its own, with
// a fresh cache.
namespace testsupport {

/// The build's generated series files (below BinDir()).
inline astro::DataSet BuildData() {
    return astro::DataSet(BinDir().toStdString());
}

/// No series files (an empty root, as a document has until it is given one): the nutation and
/// the aberration then read as 0.
inline astro::DataSet NoData() {
    return astro::DataSet();
}

} // namespace testsupport
