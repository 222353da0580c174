#pragma once

#include "document/eventdata.h"

#include <QString>
#include <QStringList>

#include <vector>

class EventDocument;
class QUndoCommand;

// The undo commands of EventDocument. Each applies one plain operation of the document and its
// reverse; its text names it in the Edit menu ("Delete record 7").
struct DocumentEdits {
    static QUndoCommand* eventText(EventDocument* doc, int field, const QString& before, const QString& after,
                                   int visit);
    static QUndoCommand* ellipseText(EventDocument* doc, document::EllipseBox box, const QString& before,
                                     const QString& after, int visit);
    static QUndoCommand* ellipseTexts(EventDocument* doc, const document::EllipseTexts& before,
                                      const document::EllipseTexts& after, const QString& name);
    /// The header line from `before` to `after`, which differ in the details of `key` only; named
    /// for the key and whether it is `set` or cleared ("Set limb allowance", "Clear limb
    /// allowance").
    static QUndoCommand* headerDetail(EventDocument* doc, obsfile::HeaderKey key, const QString& before,
                                      const QString& after, bool set);
    static QUndoCommand* insertLine(EventDocument* doc, int row, const QString& line);
    static QUndoCommand* removeLine(EventDocument* doc, int row, const QString& line);
    /// Named `name`, or "Replace record N" without one.
    static QUndoCommand* replaceLine(EventDocument* doc, int row, const QString& before, const QString& after,
                                     const QString& name = {});
    static QUndoCommand* setLines(EventDocument* doc, const QStringList& before, const QStringList& after,
                                  const QString& name);
    static QUndoCommand* orderLines(EventDocument* doc, const std::vector<int>& order, const QString& name);

    // What the commands call.
    static void applyEventText(EventDocument* doc, int field, const QString& text);
    static void applyEllipseText(EventDocument* doc, document::EllipseBox box, const QString& text);
    static void applyEllipseTexts(EventDocument* doc, const document::EllipseTexts& texts);
    static void applyHeaderLine(EventDocument* doc, const QString& line);
    static void applyInsert(EventDocument* doc, int row, const QString& line);
    static void applyRemove(EventDocument* doc, int row);
    static void applyReplace(EventDocument* doc, int row, const QString& line);
    static void applyLines(EventDocument* doc, const QStringList& lines);
    static void applyOrder(EventDocument* doc, const std::vector<int>& order);
};

/// The record number a command names: the line's number field without blanks.
QString RecordNumberOf(const QString& line);
