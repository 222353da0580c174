/*
 * Keeps a set of line edits and the document's event texts in step, in both directions. shown_
 * holds the text on which box and document last agreed: show() compares the document with it,
 * commit() the box, and each passes on only what differs. Focus events number the visits that
 * commit() hands to the document.
 */
#include "app/eventtyping.h"

#include "document/eventdocument.h"

#include <QEvent>
#include <QLineEdit>

#include <algorithm>

EventTyping::EventTyping(EventDocument& document, const EventBoxes& boxes)
    : document_(document), boxes_(boxes) {
    connect(&document_, &EventDocument::eventTextsChanged, this, &EventTyping::show);
    for (QLineEdit* b : boxes_) {
        connect(b, &QLineEdit::editingFinished, this, &EventTyping::commit);
        b->installEventFilter(this);
    }
    show();
}

int EventTyping::indexOf(const QObject* box) const {
    const auto it = std::find(boxes_.begin(), boxes_.end(), box);
    return it == boxes_.end() ? -1 : int(it - boxes_.begin());
}

bool EventTyping::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn && indexOf(watched) >= 0) {
        // Counting starts at 1, so the 0 that commit() passes for other boxes is no visit's
        // number. Returning to the same box also starts a new visit.
        ++visit_;
        visitBox_ = boxes_[size_t(indexOf(watched))];
    }
    return QObject::eventFilter(watched, event);
}

void EventTyping::show() {
    for (size_t i = 0; i < boxes_.size(); ++i) {
        const QString text = document_.eventText(int(i));
        if (text == shown_[i])
            continue;
        shown_[i] = text;
        // Setting an equal text again would still move the cursor and clear the box's own undo
        // history.
        if (boxes_[i]->text() != text)
            boxes_[i]->setText(text);
    }
}

void EventTyping::commit() {
    for (size_t i = 0; i < boxes_.size(); ++i) {
        QLineEdit* b = boxes_[i];
        if (b->text() == shown_[i])
            continue;
        // Updated before the document is told, so a show() triggered by that call finds this box
        // already in agreement.
        shown_[i] = b->text();
        // Typing in the box of this visit merges with the visit's earlier command.
        document_.setEventText(int(i), b->text(), b == visitBox_ ? visit_ : 0);
    }
}

bool EventTyping::holdsTyping(const QLineEdit* box) const {
    const int i = indexOf(box);
    return i >= 0 && box->text() != shown_[size_t(i)];
}
