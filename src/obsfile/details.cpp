#include "obsfile/details.h"

#include "common/columns.h"
#include "obsfile/starkeys.h"

#include <QCoreApplication>
#include <QHash>
#include <QVarLengthArray>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <tuple>

namespace obsfile {

namespace {

// The names of the key tables as views with their lengths, so that matching a key of a tail of
// millions of items costs no strlen.
template <size_t N, class Entry>
constexpr std::array<QLatin1StringView, N> namesOf(const std::array<Entry, N>& t) {
    std::array<QLatin1StringView, N> names{};
    for (size_t i = 0; i < N; ++i)
        names[i] = t[i].name;
    return names;
}
constexpr auto recordKeyNames = namesOf(RecordKeys);
constexpr auto headerKeyNames = namesOf(HeaderKeys);

bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

qsizetype digitsFrom(QStringView text, qsizetype i) {
    qsizetype n = 0;
    while (i + n < text.size() && isDigit(text[i + n]))
        ++n;
    return n;
}

// Whole digits only, no sign: the hours and minutes of a time, a datum number.
std::optional<int> wholeNumber(QStringView text, int largest) {
    if (text.isEmpty() || digitsFrom(text, 0) != text.size())
        return std::nullopt;
    int value = 0;
    for (QChar c : text) {
        value = value * 10 + (c.unicode() - u'0');
        if (value > largest)
            return std::nullopt;
    }
    return value;
}

std::optional<double> positiveNumber(QStringView text) {
    const std::optional<double> v = StrictNumber(text);
    if (v && *v > 0.0)
        return v;
    return std::nullopt;
}

std::optional<TimeOfDay> timeOfDay(QStringView text) {
    const qsizetype a = text.indexOf(u':');
    const qsizetype b = a < 0 ? -1 : text.indexOf(u':', a + 1);
    if (b < 0 || text.indexOf(u':', b + 1) >= 0)
        return std::nullopt;
    const std::optional<int> h = wholeNumber(text.left(a), 23);
    const std::optional<int> m = wholeNumber(text.sliced(a + 1, b - a - 1), 59);
    const QStringView secondsText = text.sliced(b + 1);
    const std::optional<double> s = StrictNumber(secondsText);
    if (!h || !m || !s || secondsText.front() == u'+' || secondsText.front() == u'-' || *s >= 60.0)
        return std::nullopt;
    return TimeOfDay{*h, *m, *s, text.toString()};
}

std::optional<Result> resultWord(QStringView text) {
    if (text == u"positive")
        return Result::Positive;
    if (text == u"negative")
        return Result::Negative;
    if (text == u"unsure")
        return Result::Unsure;
    return std::nullopt;
}

std::optional<ClockPrior> clockPrior(QStringView text) {
    if (text == u"free")
        return ClockPrior{true, 0.0};
    if (const std::optional<double> s = positiveNumber(text))
        return ClockPrior{false, *s};
    return std::nullopt;
}

std::optional<std::array<double, 5>> ellipseNumbers(QStringView text) {
    std::array<double, 5> numbers{};
    qsizetype from = 0;
    for (int i = 0; i < 5; ++i) {
        const qsizetype comma = text.indexOf(u',', from);
        if ((i < 4) != (comma >= 0))
            return std::nullopt;
        const std::optional<double> v = StrictNumber(text.sliced(from, (i < 4 ? comma : text.size()) - from));
        if (!v)
            return std::nullopt;
        numbers[size_t(i)] = *v;
        from = comma + 1;
    }
    return numbers;
}

std::optional<CurveStamp> curveStamp(QStringView text) {
    if (text == u"start")
        return CurveStamp::Start;
    if (text == u"mid")
        return CurveStamp::Mid;
    if (text == u"end")
        return CurveStamp::End;
    return std::nullopt;
}

// Reads the value of a record key into `d`; false when it does not read.
bool applyRecordKey(int key, QStringView value, RecordDetails& d) {
    switch (RecordKey(key)) {
    case RecordKey::Result:
        return bool(d.result = resultWord(value));
    case RecordKey::SigmaD:
        return bool(d.sigmaD = positiveNumber(value));
    case RecordKey::SigmaR:
        return bool(d.sigmaR = positiveNumber(value));
    case RecordKey::Start:
        return bool(d.start = timeOfDay(value));
    case RecordKey::End:
        return bool(d.end = timeOfDay(value));
    case RecordKey::Exposure:
        return bool(d.exposure = positiveNumber(value));
    case RecordKey::Datum:
        return bool(d.datum = wholeNumber(value, 20));
    case RecordKey::Offset:
        return bool(d.offset = StrictNumber(value));
    case RecordKey::Fit:
        d.useInFit = value != u"no";
        return !d.useInFit;
    case RecordKey::Clock:
        return bool(d.clock = clockPrior(value));
    case RecordKey::LightCurve:
        d.lightCurve = DetailText(value);
        return !d.lightCurve.isEmpty();
    case RecordKey::LcColumn:
        d.lcColumn = DetailText(value);
        return !d.lcColumn.isEmpty();
    case RecordKey::LcTime:
        return bool(d.lcTime = curveStamp(value));
    case RecordKey::LcDelay:
        return bool(d.lcDelay = StrictNumber(value));
    case RecordKey::LcRaw:
        d.lcRaw = value == u"yes";
        return d.lcRaw;
    case RecordKey::Detectable:
        return bool(d.detectable = positiveNumber(value));
    }
    return false;
}

bool applyHeaderKey(int key, QStringView value, HeaderDetails& d) {
    switch (HeaderKey(key)) {
    case HeaderKey::Ellipse:
        d.ellipse = ellipseNumbers(value);
        d.ellipseText = d.ellipse ? value.toString() : QString();
        return d.ellipse.has_value();
    case HeaderKey::Limb:
        d.limb = StrictNumber(value);
        if (d.limb && *d.limb < 0.0)
            d.limb.reset();
        return d.limb.has_value();
    case HeaderKey::Catalogue:
    case HeaderKey::StarSigma:
    case HeaderKey::StarEpoch:
    case HeaderKey::Predicted:
        return ReadStarKey(HeaderKey(key), value, d);
    }
    return false;
}

template <size_t N> int keyIndex(const std::array<QLatin1StringView, N>& names, QStringView key) {
    for (size_t i = 0; i < N; ++i)
        if (key.size() == names[i].size() && key == names[i])
            return int(i);
    return -1;
}

// The position of the first `c` in `text` from `from`, or the text's size. Items are mostly a
// few characters: those are looked at by hand, since a library search per item would cost more
// than the item; a long one is left to the library's vectorised search.
qsizetype firstFrom(QStringView text, QChar c, qsizetype from) {
    for (const qsizetype near = std::min(text.size(), from + 16); from < near; ++from)
        if (text[from] == c)
            return from;
    const qsizetype at = text.indexOf(c, from);
    return at < 0 ? text.size() : at;
}

// One item of a tail as views into the line: the whole item, and for key=value its key and value
// (the key empty otherwise).
struct ItemView {
    QStringView text, key, value;
};

// Calls `f` with each item of `items` (the text after the '|'), in order. Nothing is copied, so
// a tail of megabytes is walked once in linear time.
template <class F> void forEachItem(QStringView items, F f) {
    for (qsizetype i = 0; i < items.size();) {
        if (items[i] == u' ') {
            ++i;
            continue;
        }
        const qsizetype end = firstFrom(items, u' ', i);
        const QStringView text = items.sliced(i, end - i);
        const qsizetype eq = firstFrom(text, u'=', 0);
        f(eq > 0 && eq < text.size() ? ItemView{text, text.left(eq), text.sliced(eq + 1)}
                                     : ItemView{text, {}, {}});
        i = end;
    }
}

// The optimal string alignment distance: letters changed, left out, added or two swapped.
qsizetype editDistance(const QString& a, const QString& b) {
    std::vector<std::vector<qsizetype>> d(size_t(a.size() + 1), std::vector<qsizetype>(size_t(b.size() + 1)));
    for (qsizetype i = 0; i <= a.size(); ++i)
        d[size_t(i)][0] = i;
    for (qsizetype j = 0; j <= b.size(); ++j)
        d[0][size_t(j)] = j;
    for (qsizetype i = 1; i <= a.size(); ++i)
        for (qsizetype j = 1; j <= b.size(); ++j) {
            qsizetype& x = d[size_t(i)][size_t(j)];
            x = std::min({d[size_t(i - 1)][size_t(j)] + 1, d[size_t(i)][size_t(j - 1)] + 1,
                          d[size_t(i - 1)][size_t(j - 1)] + (a[i - 1] == b[j - 1] ? 0 : 1)});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                x = std::min(x, d[size_t(i - 2)][size_t(j - 2)] + 1);
        }
    return d[size_t(a.size())][size_t(b.size())];
}

// The kind of the tail of `line` from `detailColumn` and, for details, the text after its '|'.
std::pair<TailKind, QStringView> tailOf(QStringView line, int detailColumn) {
    // A line with fewer UTF-16 units than the column has fewer characters too: nothing follows.
    if (line.size() < detailColumn)
        return {TailKind::None, {}};
    const QStringView rest = common::FromColumnView(line, detailColumn);
    if (rest.isEmpty())
        return {TailKind::None, {}};
    if (rest.front() != u'|')
        return {TailKind::Other, {}};
    return {TailKind::Details, rest.sliced(1)};
}

// The items of a tail into the typed fields of `d`: the last occurrence of a key holds, so each
// occurrence first clears what an earlier one set. Shared by the record and the header. Only
// what `d` keeps is copied out of the line, so that a tail of many items reads fast.
template <size_t N, class Details, class Apply>
void readItems(const std::array<QLatin1StringView, N>& names, QStringView items, Details& d, Apply apply) {
    // Keys seen so far: a known key by its index, another by its place in `unknown`. Hashed, so
    // that a line of many thousands of items reads in linear time.
    struct Unknown {
        QStringView key, value;
        bool twice = false;
    };
    QHash<QStringView, qsizetype> unknownAt;
    std::vector<Unknown> unknown;
    bool knownSeen[N] = {}, knownTwice[N] = {};
    auto twice = [&d](bool& reported, QStringView key) {
        if (!reported)
            d.problems.push_back({DetailProblem::Kind::Duplicate, key.toString(), {}, {}});
        reported = true;
    };
    forEachItem(items, [&](const ItemView& item) {
        if (item.key.isEmpty())
            return;
        const int known = keyIndex(names, item.key);
        if (known < 0) {
            if (const auto it = unknownAt.constFind(item.key); it != unknownAt.cend()) {
                Unknown& u = unknown[size_t(*it)];
                u.value = item.value;
                twice(u.twice, item.key);
            } else {
                unknownAt.insert(item.key, qsizetype(unknown.size()));
                unknown.push_back({item.key, item.value});
                d.problems.push_back(
                    {DetailProblem::Kind::Unknown, item.key.toString(), {}, ResemblingKey(item.key, names)});
            }
            return;
        }
        if (knownSeen[known])
            twice(knownTwice[known], item.key);
        knownSeen[known] = true;
        if (!apply(known, item.value, d))
            d.problems.push_back(
                {DetailProblem::Kind::BadValue, item.key.toString(), item.value.toString(), {}});
    });
    d.unknown.reserve(unknown.size());
    for (const Unknown& u : unknown)
        d.unknown.emplace_back(u.key.toString(), u.value.toString());
}

} // namespace

QString KeyName(RecordKey key) {
    return recordKeyNames[size_t(key)];
}

QString KeyName(HeaderKey key) {
    return headerKeyNames[size_t(key)];
}

DetailTail ReadTail(QStringView line, int detailColumn) {
    DetailTail tail;
    QStringView items;
    std::tie(tail.kind, items) = tailOf(line, detailColumn);
    forEachItem(items, [&tail](const ItemView& item) {
        tail.items.push_back({item.text.toString(), item.key.toString(), item.value.toString()});
    });
    return tail;
}

std::optional<TimeOfDay> StrictTimeOfDay(QStringView text) {
    return timeOfDay(text);
}

std::optional<double> StrictNumber(QStringView text) {
    qsizetype i = 0;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    const qsizetype whole = digitsFrom(text, i);
    qsizetype end = i + whole;
    qsizetype decimals = 0;
    if (end < text.size() && text[end] == u'.') {
        decimals = digitsFrom(text, end + 1);
        end += 1 + decimals;
    }
    if (end != text.size() || whole + decimals == 0)
        return std::nullopt;
    // Only ASCII is left; from_chars takes no '+'. A value of usual length is converted on the
    // stack: a tail can hold millions of them.
    const QStringView number = text.sliced(text.front() == u'+' ? 1 : 0);
    QVarLengthArray<char, 64> ascii(number.size());
    std::transform(number.begin(), number.end(), ascii.begin(), [](QChar c) { return char(c.unicode()); });
    double value = 0.0;
    const auto r =
        std::from_chars(ascii.constData(), ascii.constData() + ascii.size(), value, std::chars_format::fixed);
    if (r.ec != std::errc() || r.ptr != ascii.constData() + ascii.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QString DetailValueOf(QStringView text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c == u'%')
            out += QStringLiteral("%25");
        else if (c == u' ')
            out += QStringLiteral("%20");
        else
            out += c;
    }
    return out;
}

QString DetailText(QStringView value) {
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QStringView next = value.sliced(i, std::min<qsizetype>(3, value.size() - i));
        if (next.compare(u"%20") == 0 || next.compare(u"%25") == 0) {
            out += next[2] == u'0' ? u' ' : u'%';
            i += 2;
        } else {
            out += value[i];
        }
    }
    return out;
}

QString LastValue(const std::vector<DetailItem>& items, QStringView key) {
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        if (it->key == key)
            return it->value;
    return {};
}

std::array<QString, RecordKeyCount> LastRecordValues(QStringView line) {
    std::array<QStringView, RecordKeyCount> last{};
    forEachItem(tailOf(line, RecordDetailColumn).second, [&last](const ItemView& item) {
        if (const int known = keyIndex(recordKeyNames, item.key); known >= 0)
            last[size_t(known)] = item.value;
    });
    std::array<QString, RecordKeyCount> values;
    for (size_t k = 0; k < values.size(); ++k)
        values[k] = last[k].toString();
    return values;
}

bool DetailValueReads(QStringView key, QStringView value) {
    const int record = keyIndex(recordKeyNames, key);
    if (record >= 0) {
        RecordDetails d;
        return applyRecordKey(record, value, d);
    }
    const int header = keyIndex(headerKeyNames, key);
    if (header >= 0) {
        HeaderDetails d;
        return applyHeaderKey(header, value, d);
    }
    return true;
}

RecordDetails ParseRecordDetails(QStringView line) {
    RecordDetails d;
    QStringView items;
    std::tie(d.tail, items) = tailOf(line, RecordDetailColumn);
    readItems(recordKeyNames, items, d, applyRecordKey);
    return d;
}

HeaderDetails ParseHeaderDetails(QStringView headerLine) {
    HeaderDetails d;
    QStringView items;
    std::tie(d.tail, items) = tailOf(headerLine, HeaderDetailColumn);
    readItems(headerKeyNames, items, d, applyHeaderKey);
    return d;
}

std::vector<FileDetailProblem> DetailProblems(const ObservationFile& file) {
    std::vector<FileDetailProblem> out;
    for (const DetailProblem& p : ParseHeaderDetails(file.headerLine).problems)
        out.push_back({1, p});
    for (qsizetype i = 0; i < file.lines.size(); ++i)
        for (const DetailProblem& p : ParseRecordDetails(file.lines[i]).problems)
            out.push_back({int(i + 2), p});
    return out;
}

QString ResemblingKey(QStringView key, std::span<const QLatin1StringView> names) {
    constexpr qsizetype longest = 16; // longer than any name and a letter more: resembles none
    if (key.size() > longest)
        return {};
    QString plain;
    for (QChar c : key)
        if (!c.isSpace() && c.category() != QChar::Other_Control)
            plain += c.toLower();
    for (const QLatin1StringView name : names) {
        const QString lower = QString(name).toLower();
        if (plain == lower || (lower.size() >= 3 && editDistance(plain, lower) <= 1))
            return name;
    }
    return {};
}

QString DetailProblemText(const FileDetailProblem& p) {
    if (p.problem.kind == DetailProblem::Kind::Unknown) {
        const QString hint =
            p.problem.suggestion.isEmpty()
                ? QString()
                : QCoreApplication::translate("obsfile", " (did you mean %1?)").arg(p.problem.suggestion);
        return QCoreApplication::translate(
                   "obsfile", "Line %1: %2 is not a known key%3; it is kept as written and not used.")
            .arg(p.line)
            .arg(p.problem.key, hint);
    }
    if (p.problem.kind == DetailProblem::Kind::Duplicate)
        return QCoreApplication::translate("obsfile",
                                           "Line %1: %2 is given more than once; the last one holds.")
            .arg(p.line)
            .arg(p.problem.key);
    return QCoreApplication::translate(
               "obsfile", "Line %1: the value of %2 (%3) does not read; it is kept as written and not used.")
        .arg(p.line)
        .arg(p.problem.key, p.problem.value);
}

} // namespace obsfile
