#pragma once

#include "obsfile/details.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class Dialogs;
class EventDocument;
class QWidget;

// The recording window's Astrometry item: the header's catalogue=, starsigma=, starepoch= and
// predicted= in one form of boxes.
namespace astrometrycommands {

/// The form's labels, in the order of its boxes.
QStringList AstrometryLabels();

/// The box texts of a header line: each key's last value as written (one that does not read
/// included), the two numbers of starsigma= and the three parts of predicted= in boxes of their
/// own; empty boxes for absent keys.
QStringList AstrometryValues(const QString& headerLine);

/// A change of one header key: set it, or (no value) clear it.
struct HeaderEdit {
    obsfile::HeaderKey key;
    std::optional<QString> value;
};

/// The changes that make the header hold the box texts `values`: a key whose boxes are all empty
/// is cleared, one whose text is what the header holds is left alone. Nothing, with the sentence
/// in *error, when a group is half filled (one star σ of two, a prediction without its time) or a
/// value does not read.
std::optional<std::vector<HeaderEdit>> AstrometryEdits(const QString& headerLine, const QStringList& values,
                                                       QString* error);

/// Asks for the box texts until they read or the user cancels, then changes the header in one
/// step of Undo ("Astrometry").
void EditAstrometry(QWidget* parent, Dialogs& dialogs, EventDocument& document);

} // namespace astrometrycommands
