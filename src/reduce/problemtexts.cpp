/*
 * Turns the flags in a reduction's Problems into texts for one of two readers. Each table row
 * pairs a test on the flags with a wording per voice, so a new problem needs a row here and no new
 * branch. ProblemTexts walks the first table, adds a note for each record the caller's rule names,
 * then walks the second; a text's place in the result follows from its row's place in its table.
 * Nothing is kept between calls.
 */
#include "reduce/problemtexts.h"

#include <QCoreApplication>

#include <iterator>

namespace reduce {
namespace {

// A problem of the reduction and its words in each voice: the window's are translated, the
// terminal's stay what scripts read. A data file's row names the file below the data root and the
// correction left out; its texts take the file (%1) and the state's words (%2).
struct ProblemRow {
    // Captureless lambdas convert to this plain function pointer. A test may combine flags: the
    // reduction sets unusableParallax along with parallaxTooSmall, so the row for the former
    // excludes the latter and one bad parallax gives one text.
    bool (*applies)(const Problems&);
    const char* window;
    const char* terminal;
    const char* dataFile = nullptr;
    astro::DataFileState Problems::*state = nullptr;
};

// The order is the order of the texts. tracksLeftOut comes after the notes of single records.
const ProblemRow EventRows[] = {
    {[](const Problems& p) { return p.unusableDate; },
     QT_TRANSLATE_NOOP("reduce", "The event's year or month cannot be used: no chord was reduced."),
     "the event date cannot be used (year or month beyond the 16-bit range, or day out of range): "
     "nothing was reduced"},
    {[](const Problems& p) { return p.unusableStarPlace; },
     QT_TRANSLATE_NOOP(
         "reduce",
         "The star's position and the event date give no usable apparent place: no chord was reduced."),
     "the star's position or the event date gives no finite apparent place: nothing was reduced"},
    {[](const Problems& p) { return p.parallaxTooSmall; },
     QT_TRANSLATE_NOOP("reduce", "The parallax is too small: the asteroid's motion cannot be computed."),
     "The parallax is too small: the asteroid's motion cannot be computed."},
    {[](const Problems& p) { return p.unusableParallax && !p.parallaxTooSmall; },
     QT_TRANSLATE_NOOP(
         "reduce", "The parallax does not read above 0: the chords are drawn without the asteroid's motion."),
     "the asteroid's parallax must be greater than 0: the motions were taken as 0"},
    {[](const Problems& p) { return p.unusableEndPoints; },
     QT_TRANSLATE_NOOP(
         "reduce", "Some times, heights or motions are far beyond any real value: those ends are left out."),
     "some times, heights or motions are far beyond any real value: those ends were left without a "
     "value"},
    {[](const Problems& p) { return p.missingNutationFile; },
     QT_TRANSLATE_NOOP("reduce", "The data file %1 %2: no nutation was applied."),
     "data file %1 %2: no nutation applied", "moon/nutation.dat", &Problems::nutationFile},
    {[](const Problems& p) { return p.missingEarthFile; },
     QT_TRANSLATE_NOOP("reduce", "The data file %1 %2: no aberration was applied."),
     "data file %1 %2: no aberration applied", "planets/earth.dat", &Problems::earthFile},
};

const ProblemRow LaterRows[] = {
    {[](const Problems& p) { return p.tracksLeftOut; },
     QT_TRANSLATE_NOOP(
         "reduce",
         "The observing intervals are too long all together: the tracks of some records are left out."),
     "the observing intervals are too long all together: the tracks of some records were left out"},
};

// The window says "is missing" where the terminal says "not found".
QString StateWords(astro::DataFileState state, Voice voice) {
    // Only Missing has words of its own for the window; the other states read the same in both
    // voices.
    if (voice == Voice::Window && state == astro::DataFileState::Missing)
        return QCoreApplication::translate("reduce", "is missing");
    return QString::fromLatin1(astro::DataFileStateText(state));
}

QString RowText(const ProblemRow& row, const Problems& p, Voice voice, const QString& dataRoot) {
    // The table holds only marked source texts; the lookup happens here, at each call, and its
    // context must match the "reduce" of the marks or the translation is not found.
    const QString text = voice == Voice::Window ? QCoreApplication::translate("reduce", row.window)
                                                : QString::fromUtf8(row.terminal);
    // Texts without a file have no %1 or %2 to fill. A row that names a file must also set state,
    // which is dereferenced below.
    if (!row.dataFile)
        return text;
    const QString file = QString::fromLatin1(row.dataFile);
    // Both arguments go into one arg call, so a "%2" inside the folder's name is not taken for a
    // place marker. With the root "data", the terminal reads "data/moon/nutation.dat".
    return text.arg(voice == Voice::Window ? file : dataRoot + u'/' + file, StateWords(p.*row.state, voice));
}

// N is deduced from the table, so rows can be added without keeping a count.
template <std::size_t N>
QStringList TextsOf(const ProblemRow (&rows)[N], const Problems& p, Voice voice, const QString& dataRoot) {
    QStringList texts;
    for (const ProblemRow& row : rows)
        if (row.applies(p))
            texts << RowText(row, p, voice, dataRoot);
    return texts;
}

QString LeftOutText(Voice voice, const QString& record, const QString& reason) {
    return voice == Voice::Window
               ? QCoreApplication::translate("reduce", "Record %1 is left out of the fit: %2.")
                     .arg(record, reason)
               : QStringLiteral("record %1: %2; it is left out of the fit").arg(record, reason);
}

} // namespace

QStringList ProblemTexts(const Reduction& reduction, Voice voice, const QString& dataRoot,
                         LeftOutRule leftOut) {
    QStringList texts = TextsOf(EventRows, reduction.Problems, voice, dataRoot);
    // A null rule ends the loop before its first pass. Rows are counted by ChordX, and value(k)
    // gives an empty label rather than reading out of range.
    for (qsizetype k = 0; leftOut && k < qsizetype(reduction.ChordX.size()); ++k)
        if (const std::optional<QString> reason = leftOut(reduction, k))
            texts << LeftOutText(voice, reduction.ChordLabel.value(k).trimmed(), *reason);
    return texts + TextsOf(LaterRows, reduction.Problems, voice, dataRoot);
}

} // namespace reduce
