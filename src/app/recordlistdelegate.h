#pragma once

#include <QString>
#include <QStyledItemDelegate>

// How the recording window's list shows a line: its fields apart, in columns under the list's
// header (number, observer, longitude, latitude, altitude, D, R, result), then any text after
// column 60 as it stands. Only the drawing changes: the model, the selection and the file keep
// the line as it is.
class RecordListDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    /// The line as the list shows it.
    static QString ColumnsText(const QString& line);
    /// The names of the columns, each over its column of ColumnsText.
    static QString HeaderText();

    QString displayText(const QVariant& value, const QLocale& locale) const override;
};
