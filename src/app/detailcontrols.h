#pragma once

#include "obsfile/details.h"

#include <QString>
#include <QWidget>

#include <array>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QLineEdit;

// The compact rows of the recording window for a record's details: a control for each key of the
// key table that the window edits (Result, the 1-sigma accuracies of both times, the observing
// interval, the exposure, the datum, a clock correction written as offset=, "Use in fit"), in the
// table's order. A control at its default writes nothing, so a plain record stays 60 columns. A
// control that still holds what it showed when the line was selected writes that back unchanged,
// also a value that does not read; a value typed that does not read is refused.
class DetailControls : public QWidget {
    Q_OBJECT

public:
    enum class ControlKind { None, Choice, Box, Check };
    /// How the window edits one key: its kind of control (None: not in these rows), its object
    /// name, caption and tool tip; a box's hint for a value that reads and width in digits; and
    /// whether it starts a new row.
    struct Control {
        ControlKind kind = ControlKind::None;
        const char* name = "";
        const char* label = "";
        const char* toolTip = "";
        const char* hint = "";
        int digits = 6;
        bool startsRow = false;
    };
    /// The control of a key of the key table.
    static Control ControlOf(obsfile::RecordKey key);

    /// The help's list of the controls, in their order: caption, key and what it holds (HTML).
    static QString HelpList();

    explicit DetailControls(QWidget* parent = nullptr);

    /// Shows the details of a list line; every control at its default for a line without them.
    void showLine(const QString& line);

    /// The edits the controls make to the line they were shown from (see
    /// obsfile::EditRecordDetails), or with `fresh` to a line without details (Add): then every
    /// control not at its default is set. Nothing when a value typed does not read: *refusal is
    /// the message naming the control, *control the control.
    std::optional<std::vector<obsfile::DetailEdit>> edits(QString* refusal, QWidget** control,
                                                          bool fresh = false) const;

    /// Puts `widget` at the end of the first row, after the accuracies of the times.
    void addBesideAccuracies(QWidget* widget);

    /// The controls in the order of the Enter/Tab walk.
    QList<QWidget*> walk() const;

    QComboBox* result() const;
    QComboBox* datum() const;
    QCheckBox* useInFit() const;
    /// The text box of a key edited in a box (sigmaD, sigmaR, start, end, exposure, offset);
    /// null for the others.
    QLineEdit* box(obsfile::RecordKey key) const;

private:
    // One key's control as shown: its text to write ("" at the default) and what it was loaded
    // with.
    struct Shown {
        obsfile::RecordKey key;
        QString loaded; ///< the key's last value on the line, as written; empty when absent
        QString atLoad; ///< the control's text right after loading
    };
    QString currentText(obsfile::RecordKey key) const;
    QString labelOf(obsfile::RecordKey key) const;
    void loadCombo(QComboBox* combo, const QString& value, qsizetype choices);

    std::array<QWidget*, obsfile::RecordKeyCount> controls_{}; ///< by key; null: no control
    std::vector<Shown> shown_;
    QHBoxLayout* firstRow_ = nullptr;
};
