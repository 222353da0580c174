/*
 * Builds the undo commands of a document and carries out their steps. A DocumentEdits factory
 * makes a command holding the document pointer and the state before and after, or a row with its
 * line. QUndoStack runs redo() when the command is pushed, so making one changes nothing yet. Both
 * redo() and undo() go through the static apply functions to the EventDocument, which must outlive
 * its commands. Rows are stored as plain numbers and fit only while commands are undone and redone
 * in stack order. Only single-text edits can merge.
 */
#include "document/documentcommands.h"

#include "document/eventdocument.h"

#include "common/columns.h"
#include "obsfile/details.h"
#include "obsfile/fields.h"

#include <QCoreApplication>
#include <QUndoCommand>

namespace {

// QUndoStack offers two commands for merging only when their ids are equal and not -1. The other
// commands here keep the default -1 and so stay separate.
enum CommandId { EventTextId = 1, EllipseTextId = 2 };

// Indexed by int(EllipseBox), so the order must follow that enum. The macro only marks the texts
// for translation; ellipseText looks the translation up.
const char* const EllipseBoxNames[document::EllipseBoxCount] = {
    QT_TRANSLATE_NOOP("document", "Center X"), QT_TRANSLATE_NOOP("document", "Center Y"),
    QT_TRANSLATE_NOOP("document", "Major Axis"), QT_TRANSLATE_NOOP("document", "Minor Axis"),
    QT_TRANSLATE_NOOP("document", "Orientation")};
// The header keys in the Edit menu, in the order of obsfile::HeaderKey.
const char* const HeaderKeyCaptions[obsfile::HeaderKeyCount] = {
    QT_TRANSLATE_NOOP("document", "header ellipse"), QT_TRANSLATE_NOOP("document", "limb allowance")};

// One text of the document, set to `after` and back to `before`. Commands of the same text and
// the same visit (not 0) merge; a merge that comes back to the text it began with leaves no
// command at all.
template <class Key> class TextCommand : public QUndoCommand {
public:
    using Apply = void (*)(EventDocument*, Key, const QString&);
    // `apply` is the DocumentEdits function that writes this kind of text; its key type must be
    // the template's Key.
    TextCommand(EventDocument* doc, int id, Key key, QString before, QString after, int visit, Apply apply,
                const QString& name)
        : QUndoCommand(name), doc_(doc), id_(id), key_(key), before_(std::move(before)),
          after_(std::move(after)), visit_(visit), apply_(apply) {}

    int id() const override { return id_; }
    // Called on the older command with the newer one, whose redo() has already run. Within one
    // visit "1" to "12" and "12" to "123" become "1" to "123", so a single undo returns to "1".
    bool mergeWith(const QUndoCommand* other) override {
        // The cast relies on the ids: each belongs to one Key type, so an equal id means the same
        // instantiation. A new text kind needs an id of its own.
        const auto* o = static_cast<const TextCommand*>(other);
        if (visit_ == 0 || o->visit_ != visit_ || o->key_ != key_)
            return false;
        // Only the newer end is taken over. The newer command's before_ is dropped, as it should
        // equal the after_ held here.
        after_ = o->after_;
        // QUndoStack deletes an obsolete command after the merge: typing "12" over "1" and then
        // going back to "1" leaves no undo step.
        setObsolete(after_ == before_);
        return true;
    }
    void redo() override { apply_(doc_, key_, after_); }
    void undo() override { apply_(doc_, key_, before_); }

private:
    EventDocument* doc_;
    int id_;
    Key key_;
    QString before_, after_;
    int visit_;
    Apply apply_;
};

// One detail of the header set or cleared. Undo and redo put back the exact line while the header
// is as the command left it. A save in between writes the line afresh (the event's columns encoded
// again, the boxes into ellipse=): then only this key goes back to its value, and what the save
// wrote stays.
class HeaderDetail : public QUndoCommand {
public:
    // The key is kept by its name, the form in which step() looks it up and edits it.
    HeaderDetail(EventDocument* doc, obsfile::HeaderKey key, QString before, QString after,
                 const QString& name)
        : QUndoCommand(name), doc_(doc), key_(obsfile::KeyName(key)), before_(std::move(before)),
          after_(std::move(after)) {}
    void redo() override { step(before_, after_); }
    void undo() override { step(after_, before_); }

private:
    // Moves the header from the state `from` to the state `to`; undo calls it with the two
    // swapped. Which way it goes depends on the document's line at that moment, not on the line at
    // the time the command was made.
    void step(const QString& from, const QString& to) {
        const QString now = doc_->data().headerLine();
        // Nothing else has touched the line, so it is replaced whole and comes back character for
        // character.
        if (now == from) {
            DocumentEdits::applyHeaderLine(doc_, to);
            return;
        }
        // The value wanted is the one `to` holds for this key. An empty one becomes nullopt, so
        // the edit carries no value for the key.
        const QString value =
            obsfile::LastValue(obsfile::ReadTail(to, obsfile::HeaderDetailColumn).items, key_);
        const obsfile::DetailEdit edit{key_, value.isEmpty() ? std::nullopt : std::optional<QString>(value)};
        // The edit starts from the present line, which keeps the other changes made to it. If it
        // yields nothing, the present line is applied again as it is.
        DocumentEdits::applyHeaderLine(doc_, obsfile::EditHeaderDetails(now, {edit}, nullptr).value_or(now));
    }

    EventDocument* doc_;
    QString key_;
    // Whole header lines, not just the values of the key.
    QString before_, after_;
};

// The five ellipse texts at once (a fit puts its ellipse into the boxes): one change to draw.
class EllipseTextsCommand : public QUndoCommand {
public:
    EllipseTextsCommand(EventDocument* doc, document::EllipseTexts before, document::EllipseTexts after,
                        const QString& name)
        : QUndoCommand(name), doc_(doc), before_(std::move(before)), after_(std::move(after)) {}
    void redo() override { DocumentEdits::applyEllipseTexts(doc_, after_); }
    void undo() override { DocumentEdits::applyEllipseTexts(doc_, before_); }

private:
    EventDocument* doc_;
    document::EllipseTexts before_, after_;
};

// Undo removes by row alone: later commands have been undone by then, so the inserted line is back
// at row_.
class InsertLine : public QUndoCommand {
public:
    // The base class is initialized first, so the name is built from `line` before it is moved
    // into line_.
    InsertLine(EventDocument* doc, int row, QString line)
        : QUndoCommand(QCoreApplication::translate("document", "Add record %1").arg(RecordNumberOf(line))),
          doc_(doc), row_(row), line_(std::move(line)) {}
    void redo() override { DocumentEdits::applyInsert(doc_, row_, line_); }
    void undo() override { DocumentEdits::applyRemove(doc_, row_); }

private:
    EventDocument* doc_;
    int row_;
    QString line_;
};

// The mirror of InsertLine. It must keep the text itself, since applyRemove hands nothing back and
// undo needs the line to insert it again at the same row.
class RemoveLine : public QUndoCommand {
public:
    RemoveLine(EventDocument* doc, int row, QString line)
        : QUndoCommand(QCoreApplication::translate("document", "Delete record %1").arg(RecordNumberOf(line))),
          doc_(doc), row_(row), line_(std::move(line)) {}
    void redo() override { DocumentEdits::applyRemove(doc_, row_); }
    void undo() override { DocumentEdits::applyInsert(doc_, row_, line_); }

private:
    EventDocument* doc_;
    int row_;
    QString line_;
};

// Without a given name the number comes from the old line: putting record 8 in place of record 7
// reads "Replace record 7".
class ReplaceLine : public QUndoCommand {
public:
    ReplaceLine(EventDocument* doc, int row, QString before, QString after, const QString& name)
        : QUndoCommand(
              name.isEmpty()
                  ? QCoreApplication::translate("document", "Replace record %1").arg(RecordNumberOf(before))
                  : name),
          doc_(doc), row_(row), before_(std::move(before)), after_(std::move(after)) {}
    void redo() override { DocumentEdits::applyReplace(doc_, row_, after_); }
    void undo() override { DocumentEdits::applyReplace(doc_, row_, before_); }

private:
    EventDocument* doc_;
    int row_;
    QString before_, after_;
};

// Keeps both complete lists, so undo does not depend on which lines changed or how many there are.
class SetLines : public QUndoCommand {
public:
    SetLines(EventDocument* doc, QStringList before, QStringList after, const QString& name)
        : QUndoCommand(name), doc_(doc), before_(std::move(before)), after_(std::move(after)) {}
    void redo() override { DocumentEdits::applyLines(doc_, after_); }
    void undo() override { DocumentEdits::applyLines(doc_, before_); }

private:
    EventDocument* doc_;
    QStringList before_, after_;
};

// A sort: new row i holds the line of old row order[i]; undo puts every line back.
class OrderLines : public QUndoCommand {
public:
    // `order` must hold each row from 0 to size - 1 exactly once: its values index inverse_
    // without a check, and a repeated one would leave another slot at 0.
    OrderLines(EventDocument* doc, std::vector<int> order, const QString& name)
        : QUndoCommand(name), doc_(doc), order_(std::move(order)), inverse_(order_.size()) {
        // For order {2, 0, 1} the inverse is {1, 2, 0}: lines A B C become C A B, and applying the
        // inverse to those gives A B C again.
        for (size_t i = 0; i < order_.size(); ++i)
            inverse_[size_t(order_[i])] = int(i);
    }
    void redo() override { DocumentEdits::applyOrder(doc_, order_); }
    void undo() override { DocumentEdits::applyOrder(doc_, inverse_); }

private:
    EventDocument* doc_;
    // order_ must stay declared before inverse_, because the constructor sizes inverse_ from
    // order_ and members are initialized in declaration order.
    std::vector<int> order_, inverse_;
};

} // namespace

// The result is a string of its own, not a view into `line`.
QString RecordNumberOf(const QString& line) {
    return common::TrimSpaces(obsfile::RecordNumberField(line)).toString();
}

// `field` indexes EventFields() unchecked, so it must be a valid position there. A `visit` of 0
// keeps the edit as an undo step of its own.
QUndoCommand* DocumentEdits::eventText(EventDocument* doc, int field, const QString& before,
                                       const QString& after, int visit) {
    // The label is translated in the "obsfile" context and the pattern around it in "document".
    const QString name =
        QCoreApplication::translate("document", "Edit %1")
            .arg(QCoreApplication::translate("obsfile", obsfile::EventFields()[size_t(field)].label));
    return new TextCommand<int>(doc, EventTextId, field, before, after, visit, &DocumentEdits::applyEventText,
                                name);
}

// Works like eventText, with the box as the key: edits of two different boxes do not merge even
// within one visit.
QUndoCommand* DocumentEdits::ellipseText(EventDocument* doc, document::EllipseBox box, const QString& before,
                                         const QString& after, int visit) {
    const QString name = QCoreApplication::translate("document", "Edit %1")
                             .arg(QCoreApplication::translate("document", EllipseBoxNames[int(box)]));
    return new TextCommand<document::EllipseBox>(doc, EllipseTextId, box, before, after, visit,
                                                 &DocumentEdits::applyEllipseText, name);
}

QUndoCommand* DocumentEdits::ellipseTexts(EventDocument* doc, const document::EllipseTexts& before,
                                          const document::EllipseTexts& after, const QString& name) {
    return new EllipseTextsCommand(doc, before, after, name);
}

// `set` chooses only the wording of the name; what changes is decided by the two lines.
QUndoCommand* DocumentEdits::headerDetail(EventDocument* doc, obsfile::HeaderKey key, const QString& before,
                                          const QString& after, bool set) {
    const QString caption = QCoreApplication::translate("document", HeaderKeyCaptions[int(key)]);
    const QString name = set ? QCoreApplication::translate("document", "Set %1").arg(caption)
                             : QCoreApplication::translate("document", "Clear %1").arg(caption);
    return new HeaderDetail(doc, key, before, after, name);
}

// As with the other factories, the caller owns the new command until it pushes it onto a
// QUndoStack, which then deletes it.
QUndoCommand* DocumentEdits::insertLine(EventDocument* doc, int row, const QString& line) {
    return new InsertLine(doc, row, line);
}

QUndoCommand* DocumentEdits::removeLine(EventDocument* doc, int row, const QString& line) {
    return new RemoveLine(doc, row, line);
}

QUndoCommand* DocumentEdits::replaceLine(EventDocument* doc, int row, const QString& before,
                                         const QString& after, const QString& name) {
    return new ReplaceLine(doc, row, before, after, name);
}

QUndoCommand* DocumentEdits::setLines(EventDocument* doc, const QStringList& before, const QStringList& after,
                                      const QString& name) {
    return new SetLines(doc, before, after, name);
}

QUndoCommand* DocumentEdits::orderLines(EventDocument* doc, const std::vector<int>& order,
                                        const QString& name) {
    return new OrderLines(doc, order, name);
}

// Runs from redo() and undo(), so it changes the document directly and makes no new command. Its
// signature must match TextCommand's Apply for an int key.
void DocumentEdits::applyEventText(EventDocument* doc, int field, const QString& text) {
    doc->applyEventText(field, text);
}
void DocumentEdits::applyEllipseText(EventDocument* doc, document::EllipseBox box, const QString& text) {
    doc->applyEllipseText(box, text);
}
void DocumentEdits::applyEllipseTexts(EventDocument* doc, const document::EllipseTexts& texts) {
    doc->applyEllipseTexts(texts);
}
void DocumentEdits::applyHeaderLine(EventDocument* doc, const QString& line) {
    doc->applyHeaderLine(line);
}
void DocumentEdits::applyInsert(EventDocument* doc, int row, const QString& line) {
    doc->applyInsert(row, line);
}
void DocumentEdits::applyRemove(EventDocument* doc, int row) {
    doc->applyRemove(row);
}
void DocumentEdits::applyReplace(EventDocument* doc, int row, const QString& line) {
    doc->applyReplace(row, line);
}
void DocumentEdits::applyLines(EventDocument* doc, const QStringList& lines) {
    doc->applyLines(lines);
}
// Serves both directions of a sort: OrderLines passes order_ for redo and inverse_ for undo.
void DocumentEdits::applyOrder(EventDocument* doc, const std::vector<int>& order) {
    doc->applyOrder(order);
}
