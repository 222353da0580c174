#pragma once

#include "obsfile/details.h"
#include "obsfile/obsfile.h"
#include "obsfile/records.h"
#include "plot/viewstate.h"
#include "reduce/reduce.h"

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

// The state of one event as the program keeps it between commands, without windows: the 14
// event texts, the list lines, the five ellipse box texts, the file it came from, the reference
// carried from one reduction to the next, and the last reduction. The windows use it through
// EventDocument (which adds the undo stack and the list model); tessarc-reduce uses it as is.
namespace document {

// The five ellipse box texts are the plot's value type: one struct for the document, the
// window, the fit and the drawing.
using plot::EllipseBox;
using plot::EllipseBoxCount;
using plot::EllipseTexts;
QString EllipseText(const EllipseTexts& texts, EllipseBox box);
void SetEllipseText(EllipseTexts& texts, EllipseBox box, const QString& text);

class EventData {
public:
    // The event and its list.
    const obsfile::EventHeader& eventTexts() const { return event_; }
    const QStringList& lines() const { return lines_; }
    const EllipseTexts& ellipseTexts() const { return ellipse_; }

    // The file.
    QString filePath() const { return path_; } ///< full path; empty until Open or a save names one
    obsfile::TextEncoding encoding() const { return encoding_; }
    bool utf8Bom() const { return utf8Bom_; }
    /// The header line as last read or written, its details as edited since (setHeaderLine).
    QString headerLine() const { return headerLine_; }

    /// Reads the file as Open does. On success the event texts, the lines and the file state
    /// are the file's, the ellipse texts those of the header's ellipse= (the start values when it
    /// has none; the reference stays). On failure nothing changes and the reason is in *error.
    bool open(const QString& path, QString* error);

    /// The record and header details of the file last opened that do not read or are given
    /// twice, with their line numbers (Open tells them in one message).
    const std::vector<obsfile::FileDetailProblem>& detailProblems() const { return detailProblems_; }

    /// The file Save writes: the header encoded from the event texts (followed by the tail of the
    /// header line read, details or other text), then every line as it is. When an ellipse box
    /// changed since Open (or the last save) the header's ellipse= is set to the boxes; a header
    /// with other text after its 76 columns cannot take it and is written as it is.
    obsfile::ObservationFile file() const;

    /// Writes file() to `path` atomically. On success the path, the header line and the encoding
    /// written are kept; on failure nothing changes and the reason is in *error.
    bool save(const QString& path, QString* error);

    /// Writes file() to `path` as save() does, with the whole result. When `path` is the file
    /// last opened or saved and `overwriteChanged` is false, a file that another program has
    /// changed since (its identity differs) is not overwritten: SaveStatus::ChangedOnDisk.
    common::SaveResult saveChecked(const QString& path, bool overwriteChanged = false);

    /// The characters of file() that its Windows-1252 code page cannot hold, each once, in
    /// order; empty for a UTF-8 file (Save then writes a Windows-1252 file as UTF-8).
    QString charactersOutsideCodePage() const;

    // Edits as plain operations; rows count from 0 and must exist (insertLine: 0..count).
    void setEventTexts(const obsfile::EventHeader& texts) { event_ = texts; }
    void setEllipseTexts(const EllipseTexts& texts) { ellipse_ = texts; }
    /// Save writes the tail of this line (from column 77) after the event texts' columns.
    void setHeaderLine(const QString& line) { headerLine_ = line; }
    void insertLine(int row, const QString& line) { lines_.insert(row, line); }
    void removeLine(int row) { lines_.removeAt(row); }
    void setLine(int row, const QString& line) { lines_[row] = line; }
    void setLines(const QStringList& lines) { lines_ = lines; }
    /// Puts the line that stood at position order[i] at position i; `order` is a permutation
    /// of 0..count-1.
    void permuteLines(const std::vector<int>& order);

    /// The lines numbered 1, 2, 3 ... in their order, as Re-Number leaves them.
    QStringList renumberedLines() const;

    /// The orders the three sorts give (see permuteLines): the list sorts' own procedure, so
    /// lines with equal keys end where the procedure leaves them.
    std::vector<int> numberOrder() const;
    std::vector<int> nameOrder() const;
    /// Reduces first (see reduce()), then orders by the cross-track distance of every line.
    std::vector<int> distanceOrder();

    /// Reduces every line with the reference carried from the previous reduction, and finds the
    /// centre; month names in the system's language. The series files are those of dataSet().
    void reduce();
    /// The series files the reductions read, with what the last one found (none until set:
    /// an empty root).
    const astro::DataSet& dataSet() const { return reduceContext_.dataSet; }
    void setDataSet(astro::DataSet data) { reduceContext_.dataSet = std::move(data); }
    const reduce::Reference& reference() const { return reference_; }
    const reduce::Reduction& reduction() const { return reduction_; }
    const reduce::Centre& centre() const { return centre_; }
    /// Cross-track distance of every row of the last reduction, in its list order.
    std::vector<float> sortDistances() const;

private:
    common::FileIdentity identity_; ///< of the file as last read or written
    obsfile::EventHeader event_;
    QStringList lines_;
    EllipseTexts ellipse_;
    EllipseTexts ellipseSaved_; ///< the boxes as Open set them or the last save wrote them
    std::vector<obsfile::FileDetailProblem> detailProblems_;
    QString path_;
    obsfile::TextEncoding encoding_ = obsfile::TextEncoding::Utf8;
    bool utf8Bom_ = false;
    QString headerLine_;
    reduce::Reference reference_;
    reduce::Context reduceContext_; ///< this event's own: another event reduces on its own thread
    reduce::Reduction reduction_;
    reduce::Centre centre_;
};

/// The order of the distance sort over these distances, one per line in list order.
std::vector<int> DistanceOrder(const std::vector<float>& distances);

/// Whether `order` changes anything: false for the identity.
bool MovesLines(const std::vector<int>& order);

} // namespace document
