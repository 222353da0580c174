// The reduction of a fuzzed event and list, with the real series files: the first line is the
// event (texts cut at '|' as typed into the boxes, or else a header line decoded), every further
// line a list line. No end point, centre or sort distance handed to a caller may be infinite
// or NaN, whatever the texts say.
#include "reduce/reduce.h"

#include "astro/astro.h"
#include "obsfile/records.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QStringList>
#include <QTemporaryDir>

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

void check(bool ok) {
    if (!ok)
        std::abort();
}

// A data root of our own holding copies of the build's generated series files, made once.
std::string DataRootCopy;

void makeDataRoot() {
    static QTemporaryDir root;
    const QString from = QStringLiteral(TESSARC_FUZZ_DATA_ROOT);
    for (const char* file : {"moon/nutation.dat", "planets/earth.dat"}) {
        const QString name = QString::fromLatin1(file);
        check(QDir(root.path()).mkpath(name.section(u'/', 0, 0)));
        check(QFile::copy(from + u'/' + name, root.filePath(name)));
    }
    DataRootCopy = root.path().toStdString();
}

obsfile::EventHeader eventOf(const QString& line) {
    if (!line.contains(u'|'))
        return obsfile::DecodeHeader(line);
    const QStringList t = line.split(u'|');
    obsfile::EventHeader e;
    QString* fields[] = {&e.Asteroid, &e.Year, &e.Month, &e.Day, &e.Star, &e.RAH,  &e.RAM,
                         &e.RAS,      &e.DD,   &e.DM,    &e.DS,  &e.DRA,  &e.DDec, &e.Parallax};
    for (qsizetype i = 0; i < 14 && i < t.size(); ++i)
        *fields[i] = t[i];
    return e;
}

void checkFinite(const reduce::Reduction& r, qsizetype n) {
    check(r.ChordX.size() == size_t(n) && r.ChordY.size() == size_t(n) && r.ChordLabel.size() == n);
    for (qsizetype k = 0; k < n; ++k)
        for (int j = 0; j < 4; ++j)
            check(std::isfinite(r.ChordX[k][j]) && std::isfinite(r.ChordY[k][j]));
    const reduce::Centre c = reduce::centreOf(r);
    check(std::isfinite(c.CentreX) && std::isfinite(c.CentreY) && std::isfinite(c.HalfExtent));
    const std::vector<float> d = reduce::SortDistances(r, c);
    check(d.size() == size_t(n));
    for (float v : d)
        check(std::isfinite(v));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    makeDataRoot();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QStringList lines = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size)).split(u'\n');
    for (QString& line : lines)
        if (line.endsWith(u'\r'))
            line.chop(1);
    const obsfile::EventHeader event = eventOf(lines.takeFirst());

    // Each input starts from a fresh context and reference, and is reduced twice, as two
    // activations of the plot window would: the second from the reference and the context the
    // first left.
    reduce::Context context{astro::DataSet(DataRootCopy)};
    reduce::Reference ref;
    for (int pass = 0; pass < 2; ++pass) {
        const reduce::Reduction r = reduce::Reduce(context, event, lines, ref, QLocale::c());
        checkFinite(r, lines.size());
        check(std::isfinite(ref.RefX) && std::isfinite(ref.RefY));
        check(!r.Problems.missingNutationFile && !r.Problems.missingEarthFile);
    }
    return 0;
}
