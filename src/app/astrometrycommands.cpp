/*
 * Turns four header details of an observation into a form of seven text boxes, and the filled form
 * back into edits of the header. One table of keys with their box counts drives both directions,
 * so a box's position is its only link to its key. The dialog routine reads the header once, fills
 * the boxes from it and, while the answer is refused, asks again with the typed texts kept.
 * Accepted edits are tried on the header text first, then go to the document inside one undo
 * macro.
 */
#include "app/astrometrycommands.h"

#include "app/dialogs.h"
#include "document/eventdocument.h"

#include <QCoreApplication>
#include <QUndoStack>

namespace astrometrycommands {

namespace {

using obsfile::HeaderKey;

// The form's boxes by key: how many boxes the key's value spreads over, joined by commas.
struct KeyBoxes {
    HeaderKey key;
    int boxes;
};
// The order fixes the box positions: the catalogue has box 0, the star sigmas 1 and 2, the epoch
// 3, the prediction 4 to 6. A change of order or count here needs the same change in
// AstrometryLabels.
constexpr KeyBoxes Keys[] = {{HeaderKey::Catalogue, 1},
                             {HeaderKey::StarSigma, 2},
                             {HeaderKey::StarEpoch, 1},
                             {HeaderKey::Predicted, 3}};

// Filling the boxes and testing for a change both read the header through here, so they work from
// the same text.
QString LastHeaderValue(const QString& headerLine, HeaderKey key) {
    return obsfile::LastValue(obsfile::ReadTail(headerLine, obsfile::HeaderDetailColumn).items,
                              obsfile::KeyName(key));
}

} // namespace

QStringList AstrometryLabels() {
    return {QCoreApplication::translate("Astrometry", "Star catalogue (as ADES names it, e.g. Gaia3)"),
            QCoreApplication::translate("Astrometry", "Star 1σ in RA, Δα cos δ (mas)"),
            QCoreApplication::translate("Astrometry", "Star 1σ in Dec (mas)"),
            QCoreApplication::translate("Astrometry", "Epoch of the typed star position (year)"),
            QCoreApplication::translate("Astrometry", "Predicted at (UT H:M:S)"),
            QCoreApplication::translate("Astrometry", "Predicted offset Δα cos δ (″)"),
            QCoreApplication::translate("Astrometry", "Predicted offset Δδ (″)")};
}

QStringList AstrometryValues(const QString& headerLine) {
    QStringList values;
    for (const KeyBoxes& k : Keys) {
        QStringList parts = LastHeaderValue(headerLine, k.key).split(u',');
        // A value of more parts than boxes keeps the rest in its last box, as written.
        while (parts.size() > k.boxes)
            parts[parts.size() - 2] += u',' + parts.takeLast();
        // An absent key splits into one empty part; padding it to the full count keeps the later
        // keys in their own boxes.
        while (parts.size() < k.boxes)
            parts << QString();
        values << parts;
    }
    return values;
}

std::optional<std::vector<HeaderEdit>> AstrometryEdits(const QString& headerLine, const QStringList& values,
                                                       QString* error) {
    std::vector<HeaderEdit> edits;
    qsizetype box = 0;
    for (const KeyBoxes& k : Keys) {
        QStringList parts;
        int filled = 0;
        for (int i = 0; i < k.boxes; ++i, ++box) {
            // A position past the end of the list reads as empty, and a box of blanks counts as
            // empty too.
            parts << values.value(box).trimmed();
            filled += parts.last().isEmpty() ? 0 : 1;
        }
        const QString name = obsfile::KeyName(k.key);
        const QString value = filled == 0 ? QString() : parts.join(u',');
        // For the two star sigmas, 0 or 2 filled boxes pass and 1 is refused.
        if (filled != 0 && filled != k.boxes) {
            *error = QCoreApplication::translate("Astrometry", "Fill in every box of %1 or none.").arg(name);
            return std::nullopt;
        }
        if (filled != 0 && !obsfile::DetailValueReads(name, value)) {
            *error = QCoreApplication::translate("Astrometry", "The value of %1 (%2) does not read.")
                         .arg(name, value);
            return std::nullopt;
        }
        // This comes after the reading test, so a header value that does not read is refused even
        // when left untouched, until it is corrected or cleared.
        if (value == LastHeaderValue(headerLine, k.key))
            continue;
        edits.push_back({k.key, filled == 0 ? std::nullopt : std::optional<QString>(value)});
    }
    return edits;
}

void EditAstrometry(QWidget* parent, Dialogs& dialogs, EventDocument& document) {
    const QString header = document.data().headerLine();
    QStringList values = AstrometryValues(header);
    const QString note = QCoreApplication::translate(
        "Astrometry", "What the body's astrometry and its ADES record need of the star, and a prediction to "
                      "compare the shadow with. Leave a group empty when it is not known.");
    for (;;) {
        const std::optional<QStringList> answer =
            dialogs.fillForm(parent, QCoreApplication::translate("Astrometry", "Astrometry"), note,
                             AstrometryLabels(), values);
        if (!answer)
            return;
        QString error;
        const std::optional<std::vector<HeaderEdit>> edits = AstrometryEdits(header, *answer, &error);
        if (!edits) {
            dialogs.message(parent, Dialogs::Icon::Exclamation, error, Dialogs::Ok, Dialogs::Ok);
            values = *answer;
            continue;
        }
        std::vector<obsfile::DetailEdit> all;
        for (const HeaderEdit& e : *edits)
            all.push_back({obsfile::KeyName(e.key), e.value});
        // A trial run whose outcome is only tested: a refusal shows here, before the macro is open
        // and the document has been touched.
        if (!obsfile::EditHeaderDetails(header, all, &error)) {
            dialogs.message(parent, Dialogs::Icon::Stop, error, Dialogs::Ok, Dialogs::Ok);
            return;
        }
        document.undoStack()->beginMacro(QCoreApplication::translate("Astrometry", "Astrometry"));
        for (const HeaderEdit& e : *edits)
            document.setHeaderDetail(e.key, e.value, &error);
        document.undoStack()->endMacro();
        return;
    }
}

} // namespace astrometrycommands
