#pragma once

#include "obsfile/details.h"

// The header keys of the star and the prediction that the astrometry reads: catalogue=,
// starsigma=, starepoch= and predicted=. Internal to obsfile.
namespace obsfile {

/// Reads the value of one of those keys into `d` (see HeaderDetails); false when it does not
/// read, and the field is then absent.
bool ReadStarKey(HeaderKey key, QStringView value, HeaderDetails& d);

} // namespace obsfile
