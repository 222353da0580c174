#pragma once

#include "obsfile/fields.h"

#include <QObject>
#include <QString>

#include <array>

class EventDocument;
class QLineEdit;

/// The recording window's event boxes, one per obsfile::EventField, in field order.
using EventBoxes = std::array<QLineEdit*, obsfile::EventFieldCount>;

// The bridge between typing in the event boxes and the document's undo stack. A box shows the
// document's text; what is typed stays the box's own (its Ctrl+Z undoes it) until the box is left
// or a command runs, and then becomes one document command per visit of the box: typing again in
// the same visit merges into it. A change of the document (Open, undo) reaches only the boxes of
// the fields it changed, so typing not yet handed over in another box stays.
class EventTyping : public QObject {
    Q_OBJECT

public:
    EventTyping(EventDocument& document, const EventBoxes& boxes);

    /// Hands what was typed and not yet given to the document over, as commands.
    void commit();
    /// Whether `box` (an event box) holds typing not yet handed over.
    bool holdsTyping(const QLineEdit* box) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void show();
    int indexOf(const QObject* box) const;

    EventDocument& document_;
    EventBoxes boxes_;
    /// Per box, the text it last took from or gave to the document.
    std::array<QString, obsfile::EventFieldCount> shown_{};
    int visit_ = 0;                 ///< counts the visits of the boxes
    QLineEdit* visitBox_ = nullptr; ///< the box of the current visit
};
