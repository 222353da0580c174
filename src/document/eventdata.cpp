/*
 * Keeps one event in memory and carries it between its file and the reductions. Opening a file
 * fills the texts, the lines and a saved copy of the ellipse boxes; file() builds the file's
 * contents back from them, and a successful save renews the stored path, identity, header and
 * saved boxes. The sorts return an order of old positions and leave the lines alone until
 * permuteLines applies it. The distance sort needs a reduction of the present lines, so it runs
 * one first.
 */
#include "document/eventdata.h"

#include "common/columns.h"
#include "listsort/listsort.h"
#include "listsort/sortkeys.h"
#include "obsfile/details.h"
#include "obsfile/fields.h"

#include <numeric>

namespace document {

namespace {

// The order of the list sort over keys that do not change while it runs: it exchanges the
// positions of the keys and of the lines' first places alike.
template <class Greater> std::vector<int> OrderOf(int n, Greater greater) {
    std::vector<int> order(size_t(std::max(n, 0)));
    std::iota(order.begin(), order.end(), 0);
    listsort::OrderList(
        n, [&](int i, int j) { return greater(order[size_t(i)], order[size_t(j)]); },
        [&](int i, int j) { listsort::SwapValues(order[size_t(i)], order[size_t(j)]); });
    return order;
}

obsfile::EllipseBoxTexts BoxTexts(const EllipseTexts& t) {
    return {t.X, t.Y, t.Major, t.Minor, t.PA};
}

// The inverse of BoxTexts: both must list the five texts in the same order, or a text would come
// back in another box.
EllipseTexts FromBoxTexts(const obsfile::EllipseBoxTexts& b) {
    return {b[0], b[1], b[2], b[3], b[4]};
}

} // namespace

QString EllipseText(const EllipseTexts& texts, EllipseBox box) {
    return texts[box];
}

void SetEllipseText(EllipseTexts& texts, EllipseBox box, const QString& text) {
    texts[box] = text;
}

bool EventData::open(const QString& path, QString* error) {
    // Read into a local first: a failed read returns before a member is touched. The reference and
    // the last reduction are not reset here.
    std::optional<obsfile::ObservationFile> file = obsfile::ReadObservationFile(path, error);
    if (!file)
        return false;
    path_ = path;
    identity_ = file->identity;
    encoding_ = file->encoding;
    utf8Bom_ = file->utf8Bom;
    headerLine_ = file->headerLine;
    event_ = obsfile::DecodeHeader(headerLine_);
    detailProblems_ = obsfile::DetailProblems(*file);
    // Both copies start equal, so file() finds no ellipse edit until a box changes.
    ellipse_ = ellipseSaved_ =
        FromBoxTexts(obsfile::EllipseBoxesOf(obsfile::ParseHeaderDetails(headerLine_)));
    // Moved out last, because DetailProblems above is given the whole file.
    lines_ = std::move(file->lines);
    return true;
}

obsfile::ObservationFile EventData::file() const {
    obsfile::ObservationFile f;
    // What follows the header's fixed columns (details or other text) stays with it.
    f.headerLine = obsfile::WithTail(obsfile::EncodeHeader(event_), headerLine_, obsfile::HeaderDetailColumn);
    // Compares the boxes with their saved copy; without a difference the ellipse detail in the
    // tail stays as it was read. If the header refuses the edit, value_or keeps the line built
    // above.
    if (const std::optional<obsfile::DetailEdit> edit =
            obsfile::EllipseEdit(BoxTexts(ellipseSaved_), BoxTexts(ellipse_)))
        f.headerLine = obsfile::EditHeaderDetails(f.headerLine, {*edit}, nullptr).value_or(f.headerLine);
    f.lines = lines_;
    f.encoding = encoding_;
    f.utf8Bom = utf8Bom_;
    return f;
}

bool EventData::save(const QString& path, QString* error) {
    const common::SaveResult result = saveChecked(path);
    if (!result.saved() && error)
        *error = result.error;
    return result.saved();
}

QString EventData::charactersOutsideCodePage() const {
    if (encoding_ != obsfile::TextEncoding::Windows1252)
        return {};
    return obsfile::CharactersOutside1252(file());
}

common::SaveResult EventData::saveChecked(const QString& path, bool overwriteChanged) {
    const obsfile::ObservationFile f = file();
    obsfile::TextEncoding written = encoding_;
    common::SaveOptions options;
    // The identity belongs to path_, so it is no measure for a file at another path.
    if (path == path_ && !overwriteChanged)
        options.expected = identity_;
    const common::SaveResult result = obsfile::SaveObservationFile(path, f, options, &written);
    if (!result.saved())
        return result;
    // Without the new identity, the next save to this path would take our own write for another
    // program's change.
    identity_ = result.identity;
    path_ = path;
    headerLine_ = f.headerLine;
    encoding_ = written;
    ellipseSaved_ = ellipse_;
    return result;
}

// With order {2, 0, 1} the lines A, B, C become C, A, B. A position missing from `order` would
// lose its line.
void EventData::permuteLines(const std::vector<int>& order) {
    QStringList moved;
    moved.reserve(lines_.size());
    for (int from : order)
        moved.append(lines_[from]);
    lines_ = std::move(moved);
}

QStringList EventData::renumberedLines() const {
    QStringList lines = lines_;
    for (qsizetype i = 0; i < lines.size(); ++i)
        lines[i] = obsfile::RecordNumberText(int(i + 1)) + obsfile::RecordTextOf(lines[i]).toString();
    return lines;
}

// The keys are worked out once per line, so the comparisons of the sort only look them up.
std::vector<int> EventData::numberOrder() const {
    std::vector<double> keys;
    keys.reserve(size_t(lines_.size()));
    for (const QString& line : lines_)
        keys.push_back(listsort::NumberKey(line));
    return OrderOf(int(lines_.size()), [&](int a, int b) { return keys[size_t(a)] > keys[size_t(b)]; });
}

std::vector<int> EventData::nameOrder() const {
    QStringList keys;
    keys.reserve(lines_.size());
    for (const QString& line : lines_)
        keys.append(listsort::NameKey(line));
    return OrderOf(int(lines_.size()),
                   [&](int a, int b) { return common::CompareByCode(keys[a], keys[b]) > 0; });
}

std::vector<int> EventData::distanceOrder() {
    reduce();
    return DistanceOrder(sortDistances());
}

std::vector<int> DistanceOrder(const std::vector<float>& distances) {
    return OrderOf(int(distances.size()),
                   [&](int a, int b) { return distances[size_t(a)] > distances[size_t(b)]; });
}

// The centre is derived from the reduction and sortDistances() reads both, so they are renewed
// together.
void EventData::reduce() {
    reduction_ = reduce::Reduce(reduceContext_, event_, lines_, reference_);
    centre_ = reduce::centreOf(reduction_);
}

std::vector<float> EventData::sortDistances() const {
    return reduce::SortDistances(reduction_, centre_);
}

// {0, 1, 2} gives false and {0, 2, 1} gives true at i = 1; an empty order gives false.
bool MovesLines(const std::vector<int>& order) {
    for (size_t i = 0; i < order.size(); ++i) {
        if (order[i] != int(i))
            return true;
    }
    return false;
}

} // namespace document
