/*
 * Walks an ordered list of font families until one is both installed and truly fixed pitch, then
 * caches it, so later calls only copy it and set a size.
 */
#include "app/fixedfont.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QStringList>

namespace {

QFont Resolve() {
    const QFont system = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    QStringList candidates = {QStringLiteral("Courier New"),      system.family(),
                              QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Liberation Mono"),
                              QStringLiteral("Noto Mono"),        QStringLiteral("Nimbus Mono PS"),
                              QStringLiteral("Courier")};
    candidates += QFontDatabase::families();
    for (const QString& family : candidates) {
        if (!QFontDatabase::hasFamily(family))
            continue;
        QFont font(family);
        font.setStyleHint(QFont::TypeWriter);
        // QFontInfo describes the font actually matched, which can differ from the one requested.
        if (QFontInfo(font).fixedPitch())
            return font;
    }
    // Reached when no family passes, so the result may then be proportional.
    return system;
}

} // namespace

QFont FixedPitchFont(qreal pointSize) {
    static const QFont resolved = Resolve(); // the font database does not change while we run
    QFont font = resolved;
    if (pointSize > 0)
        font.setPointSizeF(pointSize);
    return font;
}
