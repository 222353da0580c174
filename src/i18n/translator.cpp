/*
 * Parents the translator to the application and deletes it early when loading or installing fails,
 * so no unused object stays behind.
 */
#include "i18n/translator.h"

#include <QCoreApplication>
#include <QTranslator>

QTranslator* InstallTranslator(QCoreApplication& app, const QLocale& locale) {
    auto* translator = new QTranslator(&app);
    if (!translator->load(locale, QStringLiteral("tessarc"), QStringLiteral("_"), TranslationFolder) ||
        !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return nullptr;
    }
    return translator;
}
