/*
 * Reads the values of four header keys into HeaderDetails. ReadStarKey picks a checker by key,
 * stores what the checker accepts and empties the field otherwise, so the stored state and the
 * returned flag agree. Lists go through Numbers, which a prediction also uses for the part after
 * its time.
 */
#include "obsfile/starkeys.h"

namespace obsfile {

namespace {

// ADES's astCat: 1 to 8 of letters, digits, '.' and '_'.
bool CatalogueName(QStringView text) {
    if (text.isEmpty() || text.size() > 8)
        return false;
    for (QChar c : text)
        if (!(c.isDigit() && c.unicode() < 128) && !(c >= u'A' && c <= u'Z') && !(c >= u'a' && c <= u'z') &&
            c != u'.' && c != u'_')
            return false;
    return true;
}

// Exactly `n` numbers by the strict rule, separated by commas.
template <size_t N> std::optional<std::array<double, N>> Numbers(QStringView text) {
    // With N = 2, "0.1,0.2" has its comma at 3, so the first slice is 0..3 and the second starts
    // at 4. A comma must follow every number but the last, so one number or three fail.
    std::array<double, N> numbers{};
    qsizetype from = 0;
    for (size_t i = 0; i < N; ++i) {
        const qsizetype comma = text.indexOf(u',', from);
        if ((i + 1 < N) != (comma >= 0))
            return std::nullopt;
        const std::optional<double> v =
            StrictNumber(text.sliced(from, (i + 1 < N ? comma : text.size()) - from));
        if (!v)
            return std::nullopt;
        numbers[i] = *v;
        from = comma + 1;
    }
    return numbers;
}

std::optional<Prediction> PredictionOf(QStringView text) {
    const qsizetype comma = text.indexOf(u',');
    if (comma < 0)
        return std::nullopt;
    const std::optional<TimeOfDay> time = StrictTimeOfDay(text.left(comma));
    const std::optional<std::array<double, 2>> offsets = Numbers<2>(text.sliced(comma + 1));
    if (!time || !offsets)
        return std::nullopt;
    return Prediction{*time, (*offsets)[0], (*offsets)[1]};
}

} // namespace

bool ReadStarKey(HeaderKey key, QStringView value, HeaderDetails& d) {
    switch (key) {
    case HeaderKey::Catalogue:
        d.catalogue = CatalogueName(value) ? value.toString() : QString();
        return !d.catalogue.isEmpty();
    case HeaderKey::StarSigma:
        d.starSigma = Numbers<2>(value);
        if (d.starSigma && ((*d.starSigma)[0] < 0 || (*d.starSigma)[1] < 0))
            d.starSigma.reset();
        return d.starSigma.has_value();
    case HeaderKey::StarEpoch:
        d.starEpoch = StrictNumber(value);
        // Written as a negated range so that a NaN, which fails both comparisons, is dropped too.
        if (d.starEpoch && !(*d.starEpoch >= 1000 && *d.starEpoch <= 3000))
            d.starEpoch.reset();
        return d.starEpoch.has_value();
    case HeaderKey::Predicted:
        // The assignment also runs on failure, which clears an earlier prediction.
        return bool(d.predicted = PredictionOf(value));
    default:
        return false;
    }
}

} // namespace obsfile
