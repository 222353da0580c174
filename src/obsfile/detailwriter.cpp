/*
 * Rewrites the details that follow the fixed columns of a record or header line, and makes texts
 * that such details hold. EditRecordDetails and EditHeaderDetails differ only in key set and
 * column; both go through editTail, which checks the edits, reads the tail, applies the edits in
 * order and puts the line together again. Items already on the line keep their places, while new
 * ones wait in a separate list until they are sorted and appended. The functions share no state,
 * and a refused edit returns nothing.
 */
#include "obsfile/details.h"

#include "common/columns.h"
#include "common/number.h"

#include <QCoreApplication>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace obsfile {

namespace {

// Where a key new to the line goes among the others that are new: the known keys in their
// order, every other key after them.
template <class Key, int N> int rankOf(const QString& key) {
    for (int i = 0; i < N; ++i)
        if (key == KeyName(Key(i)))
            return i;
    return N;
}

struct NewItem {
    int rank;
    QString key, text;
};

// editTail joins the items with blanks, so a blank inside a key or value would split one item in
// two.
bool usableText(const QString& text) {
    return !text.isEmpty() && !text.contains(u' ');
}

// Runs over the whole list before editTail touches the tail, so one bad edit refuses them all. A
// value may hold '=', but in a key it would blur where the value starts.
std::optional<QString> checkEdits(const std::vector<DetailEdit>& edits) {
    for (const DetailEdit& e : edits) {
        if (!usableText(e.key) || e.key.contains(u'='))
            return QCoreApplication::translate("obsfile", "\"%1\" cannot be the name of a detail.")
                .arg(e.key);
        if (e.value && !usableText(*e.value))
            return QCoreApplication::translate("obsfile",
                                               "The value of %1 must not be empty or hold a blank.")
                .arg(e.key);
    }
    return std::nullopt;
}

// Searches from the back, so of several items with the same key the last is replaced and the
// earlier ones stay: setting a to 4 in "a=1 b=2 a=3" gives "a=1 b=2 a=4".
void setKey(std::vector<DetailItem>& items, std::vector<NewItem>& added, int rank, const QString& key,
            const QString& value) {
    const QString text = key + u'=' + value;
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        if (it->key == key) {
            *it = {text, key, value};
            return;
        }
    }
    // A key set twice in one list of edits is added once, with the later value.
    for (NewItem& n : added) {
        if (n.key == key) {
            n.text = text;
            return;
        }
    }
    added.push_back({rank, key, text});
}

// Unlike setKey, this takes out every item with the key, and also one that an earlier edit of the
// same list has added.
void removeKey(std::vector<DetailItem>& items, std::vector<NewItem>& added, const QString& key) {
    std::erase_if(items, [&](const DetailItem& i) { return i.key == key; });
    std::erase_if(added, [&](const NewItem& n) { return n.key == key; });
}

template <class Key, int N>
std::optional<QString> editTail(QStringView line, int detailColumn, const std::vector<DetailEdit>& edits,
                                QString* error) {
    if (const std::optional<QString> bad = checkEdits(edits)) {
        if (error)
            *error = *bad;
        return std::nullopt;
    }
    const bool sets =
        std::any_of(edits.begin(), edits.end(), [](const DetailEdit& e) { return bool(e.value); });
    DetailTail tail = ReadTail(line, detailColumn);
    if (tail.kind == TailKind::Other && sets) {
        if (error)
            *error = QCoreApplication::translate(
                         "obsfile", "The line has other text after column %1, so it cannot take details.")
                         .arg(detailColumn - 1);
        return std::nullopt;
    }
    // With only removals and no details to remove from, the line comes back exactly as it stands,
    // other text in its tail included.
    if (tail.kind != TailKind::Details && !sets)
        return line.toString();

    std::vector<NewItem> added;
    for (const DetailEdit& e : edits) {
        if (e.value)
            setKey(tail.items, added, rankOf<Key, N>(e.key), e.key, *e.value);
        else
            removeKey(tail.items, added, e.key);
    }
    // Keys outside the known set share rank N, and the stable sort leaves them in the order they
    // were added.
    std::stable_sort(added.begin(), added.end(),
                     [](const NewItem& a, const NewItem& b) { return a.rank < b.rank; });

    QString fixed = common::Columns(line, 1, detailColumn - 1);
    // The bar goes together with the last detail.
    if (tail.items.empty() && added.empty())
        return fixed;
    // Puts the bar exactly in detailColumn: with detailColumn 61 and 57 characters, 60 - 57 = 3
    // blanks are added.
    fixed += QString(detailColumn - 1 - common::CharCount(fixed), u' ');
    QStringList texts;
    for (const DetailItem& i : tail.items)
        texts << i.text;
    for (const NewItem& n : added)
        texts << n.text;
    return fixed + u'|' + texts.join(u' ');
}

} // namespace

std::optional<QString> EditRecordDetails(QStringView line, const std::vector<DetailEdit>& edits,
                                         QString* error) {
    return editTail<RecordKey, RecordKeyCount>(line, RecordDetailColumn, edits, error);
}

std::optional<QString> EditHeaderDetails(QStringView line, const std::vector<DetailEdit>& edits,
                                         QString* error) {
    return editTail<HeaderKey, HeaderKeyCount>(line, HeaderDetailColumn, edits, error);
}

// Carries the old tail over unparsed, so text that is not a detail survives too. Fixed columns
// that already reach detailColumn get no blanks, and the tail follows them directly.
QString WithTail(QStringView fixedColumns, QStringView previousLine, int detailColumn) {
    const QString tail = common::FromColumn(previousLine, detailColumn);
    QString line = fixedColumns.toString();
    if (!tail.isEmpty())
        line += QString(std::max<qsizetype>(0, detailColumn - 1 - common::CharCount(line)), u' ') + tail;
    return line;
}

QString PlainNumber(double value) {
    if (!std::isfinite(value))
        return {};
    // Fixed notation without a precision: the shortest digits that read back to the same value.
    char buffer[512];
    // 512 characters hold any finite double in this form, as even the largest has only 309 digits
    // before the point.
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    return QString::fromLatin1(buffer, r.ptr - buffer);
}

// Hours stay unpadded, minutes and seconds get two digits before the point: 3, 7 and 5.25 give
// "3:07:05.25".
QString TimeText(int hours, int minutes, double seconds) {
    QString s = PlainNumber(seconds);
    if (seconds >= 0.0 && seconds < 10.0)
        s.prepend(u'0');
    return QStringLiteral("%1:%2:%3").arg(hours).arg(minutes, 2, 10, QChar(u'0')).arg(s);
}

QString ResultText(Result result) {
    switch (result) {
    case Result::Positive:
        return QStringLiteral("positive");
    case Result::Negative:
        return QStringLiteral("negative");
    case Result::Unsure:
        return QStringLiteral("unsure");
    }
    return {};
}

QString CurveStampText(CurveStamp stamp) {
    switch (stamp) {
    case CurveStamp::Start:
        return QStringLiteral("start");
    case CurveStamp::Mid:
        return QStringLiteral("mid");
    case CurveStamp::End:
        return QStringLiteral("end");
    }
    return {};
}

EllipseBoxTexts EllipseBoxesOf(const HeaderDetails& header) {
    if (!header.ellipse)
        return {QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("150"), QStringLiteral("120"),
                QStringLiteral("0")};
    const QStringList parts = header.ellipseText.split(u',');
    EllipseBoxTexts boxes;
    // value() gives an empty text for a missing part, so a short list leaves the last boxes empty;
    // parts beyond the boxes are dropped.
    for (size_t i = 0; i < boxes.size(); ++i)
        boxes[i] = parts.value(qsizetype(i));
    return boxes;
}

// A box that is a strict number goes in as typed, keeping its digits; any other is reduced to its
// leading number.
QString EllipseValue(const EllipseBoxTexts& boxes) {
    QStringList parts;
    for (const QString& box : boxes)
        parts << (StrictNumber(box) ? box : PlainNumber(common::LeadingNumber(box)));
    return parts.join(u',');
}

// Compares texts, not numbers, so "0" changed to "0.0" is an edit. Untouched boxes give none,
// which keeps the defaults of EllipseBoxesOf out of a header without an ellipse.
std::optional<DetailEdit> EllipseEdit(const EllipseBoxTexts& atOpen, const EllipseBoxTexts& now) {
    if (atOpen == now)
        return std::nullopt;
    return DetailEdit{KeyName(HeaderKey::Ellipse), EllipseValue(now)};
}

} // namespace obsfile
