// The leading-number rule on arbitrary text: never a non-finite value, and the value of a
// prefix never depends on what follows a character that cannot continue a number.
#include "common/number.h"

#include <QString>

#include <cmath>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const double v = common::LeadingNumber(text);
    if (!std::isfinite(v))
        std::abort();
    if (common::LeadingNumber(text + u'x') != v && !std::isnan(v))
        std::abort();
    if (const auto r = common::RoundToInt16(v); r && std::fabs(double(*r) - v) > 0.5)
        std::abort();
    return 0;
}
