#pragma once

#include <QLocale>
#include <QString>

class QCoreApplication;
class QTranslator;

/// The program's translation for @p locale, loaded from the resources under TranslationFolder and
/// installed in @p app, which owns it, so that every tr() of the windows reads it.
/// Pre: @p app exists. Post: the installed translator when a translation of one of the locale's
/// UI languages was found (QTranslator tries de_AT, then de, ...); nullptr when none was, which
/// leaves @p app without a translator of ours and every text as it stands in the sources.
QTranslator* InstallTranslator(QCoreApplication& app, const QLocale& locale = QLocale());

/// The resource folder that holds the compiled translations, tessarc_LANG.qm each.
inline const QString TranslationFolder = QStringLiteral(":/i18n");
