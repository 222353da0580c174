#pragma once

#include "document/eventdata.h"

#include <QObject>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

class LineListModel;
class QAbstractItemModel;
class QItemSelectionModel;
class QUndoStack;

// The one event both windows show: its texts, list lines, ellipse texts, file state, reference
// and last reduction (document::EventData), the model of the lines that the recording window's
// list shows, and the undo stack. Every edit is a command on that stack, and the document
// counts as changed exactly while the stack is away from its clean state; Open and the saves
// that succeed set the clean state. Nothing here shows a message: the file commands return
// their errors.
class EventDocument : public QObject {
    Q_OBJECT

public:
    explicit EventDocument(QObject* parent = nullptr);
    ~EventDocument() override;

    const document::EventData& data() const { return data_; }
    /// The series files every reduction of this document reads; New keeps them.
    void setDataSet(astro::DataSet data) { data_.setDataSet(std::move(data)); }
    const obsfile::EventHeader& eventTexts() const { return data_.eventTexts(); }
    /// The text of event field `field` (an index of obsfile::EventFields()).
    QString eventText(int field) const;
    const QStringList& lines() const { return data_.lines(); }
    int lineCount() const { return int(data_.lines().size()); }
    const document::EllipseTexts& ellipseTexts() const { return data_.ellipseTexts(); }
    QString filePath() const { return data_.filePath(); }

    /// The lines as a list model; persistent indexes follow a line through every edit and sort.
    QAbstractItemModel* linesModel() const;
    /// The line selected in both windows: the recording window's list shows it and loads it into
    /// its boxes when it changes; a click on a chord in the plot sets it.
    QItemSelectionModel* lineSelection() const;
    QUndoStack* undoStack() const { return undo_.get(); }
    /// Not at the clean state of the undo stack: there are changes that were not saved.
    bool isModified() const;

    // Files. On failure nothing changes and the reason is in *error.
    /// Reads the file; the undo stack is emptied and clean.
    bool open(const QString& path, QString* error);
    /// An empty event with no file named, as at the start; the undo stack is emptied and clean.
    void newEvent();
    /// Writes to filePath(); fails when no file is named yet.
    bool save(QString* error);
    /// Writes to `path` and names it the document's file.
    bool saveAs(const QString& path, QString* error);
    /// saveAs with the whole result (EventData::saveChecked): another program's save of the
    /// document's own file since it was opened or saved holds the save back unless
    /// `overwriteChanged`. Into another folder, relative lightcurve= paths are first rewritten
    /// to name the same files from there (obsfile::RebasedCurveLines), one undoable command;
    /// a save that fails takes it back.
    common::SaveResult saveChecked(const QString& path, bool overwriteChanged = false);

    // Edits, each one undoable command. A text edit that changes nothing pushes nothing.
    /// Sets event field `field`. Edits of the same field with the same `visit` (not 0) merge
    /// into one command: the typing of one visit of a box.
    void setEventText(int field, const QString& text, int visit = 0);
    /// Sets one ellipse box text; consecutive edits of the same box with the same `visit` (not
    /// 0) merge.
    void setEllipseText(document::EllipseBox box, const QString& text, int visit = 0);
    /// Sets the five ellipse texts as one command named `name`, which signals one change.
    void setEllipseTexts(const document::EllipseTexts& texts, const QString& name);
    /// Sets one detail of the header line (obsfile::EditHeaderDetails), or with no value clears
    /// it, and keeps the rest of the line as it stands. False, with the reason in *error, when the
    /// line cannot take the value (other text after its 76 columns).
    bool setHeaderDetail(obsfile::HeaderKey key, const std::optional<QString>& value, QString* error);
    /// Appends `line`; returns its row.
    int addLine(const QString& line);
    /// Replaces the line in `row`; the command is named `name`, or "Replace record N" without one.
    void replaceLine(int row, const QString& line, const QString& name = {});
    void deleteLine(int row);
    /// Re-Number; false (and no command) when every number already stood so.
    bool renumber();
    // The sorts; false (and no command) when the order stays as it was.
    bool sortByNumber();
    bool sortByName();
    /// Reduces (see reduce()) and orders by cross-track distance. Check the preconditions
    /// first (document::CheckReduction).
    bool sortByDistance();

    /// Reduces every line with the reference carried from the previous reduction (the plot and
    /// the distance sort share it), then emits reduced().
    void reduce();
    const reduce::Reduction& reduction() const { return data_.reduction(); }
    const reduce::Centre& centre() const { return data_.centre(); }
    const reduce::Reference& reference() const { return data_.reference(); }
    std::vector<float> sortDistances() const { return data_.sortDistances(); }

signals:
    /// Anything the document holds has changed (texts, lines, ellipse, file).
    void changed();
    void eventTextsChanged();
    void linesChanged();
    void ellipseChanged();
    /// The details of the header line changed (limb=, ellipse=), or another file was opened.
    void headerDetailsChanged();
    /// The file's path changed (Open, Save As).
    void fileChanged();
    void modificationChanged(bool modified);
    void reduced();
    /// Another event took the document's place (Open, New); sent before the other signals.
    void replaced();

private:
    friend struct DocumentEdits; // the undo commands apply the plain operations below

    /// The whole document replaced (Open, New): the list reset, the undo stack emptied, every
    /// change signalled.
    void replaceData(document::EventData data);
    void applyEventText(int field, const QString& text);
    void applyEllipseText(document::EllipseBox box, const QString& text);
    void applyEllipseTexts(const document::EllipseTexts& texts);
    void applyHeaderLine(const QString& line);
    void applyInsert(int row, const QString& line);
    void applyRemove(int row);
    void applyReplace(int row, const QString& line);
    void applyLines(const QStringList& lines);
    void applyOrder(const std::vector<int>& order);
    bool pushOrder(const std::vector<int>& order, const QString& name);
    void linesEdited();

    document::EventData data_;
    std::unique_ptr<LineListModel> model_;
    std::unique_ptr<QItemSelectionModel> selection_;
    std::unique_ptr<QUndoStack> undo_;
};
