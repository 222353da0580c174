#pragma once

#include <QString>
#include <QStringView>

// Times of the record's fields as people read them in reports and tables.
namespace common {

/// A part of a time ("2", " 7.5", "05") with its whole part written in at least two digits
/// ("02", "07.5", "05"); blanks around it are dropped. A part that is not plain digits with an
/// optional period and decimals (a sign, a letter, nothing) is only trimmed of blanks, so that
/// nothing the field holds is hidden.
QString TwoDigitPart(QStringView part);

/// "H:M:S" from the three fields, each part by TwoDigitPart: 20:42:02.05 for " 20", "42", "2.05".
QString TimeOfFields(QStringView h, QStringView m, QStringView s);

} // namespace common
