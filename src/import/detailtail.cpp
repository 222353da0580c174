/*
 * Takes the details of a list line apart into items and puts them back behind the 60 columns, so
 * that what WithDetails writes DetailItems can read again. Items are divided by blanks alone, so
 * an item must not hold one.
 */
#include "import/detailtail.h"

#include "common/columns.h"

#include "obsfile/records.h"

namespace import {

QStringList DetailItems(QStringView line) {
    const QString tail = common::FromColumn(line, obsfile::ListLineLength + 1);
    if (!tail.startsWith(u'|'))
        return {};
    return QStringView(tail).sliced(1).toString().split(u' ', Qt::SkipEmptyParts);
}

QString WithDetails(const QString& line60, const QStringList& items) {
    if (items.isEmpty())
        return line60;
    QString line = line60;
    const qsizetype missing = obsfile::ListLineLength - common::CharCount(line);
    if (missing > 0)
        line += QString(missing, u' ');
    return line + u'|' + items.join(u' ');
}

QString ItemKey(QStringView item) {
    const qsizetype eq = item.indexOf(u'=');
    // An item such as `=5` has no key either.
    return eq <= 0 ? QString() : item.left(eq).toString();
}

QString ItemValue(QStringView item) {
    const qsizetype eq = item.indexOf(u'=');
    return eq < 0 ? QString() : item.sliced(eq + 1).toString();
}

} // namespace import
