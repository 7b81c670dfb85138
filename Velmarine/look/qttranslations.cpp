/*
 * Puts Qt's own texts in French. useFrench first sets the default locale, then calls
 * installFrench. installFrench loads the qtbase_fr catalogue from a directory and hands it to the
 * application.
 */
#include "qttranslations.h"

#include "diagnostics.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace QtTranslations {

QString defaultDirectory()
{
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}

QTranslator *installFrench(const QString &directory)
{
    // The application instance is the translator's parent and keeps it for the run; on the failure
    // path below it is deleted here instead and nullptr is returned.
    auto *translator = new QTranslator(QCoreApplication::instance());
    // The catalogue's name alone: the system's locale must not pick another language.
    if (!translator->load(QStringLiteral("qtbase_fr"), directory) || !QCoreApplication::installTranslator(translator)) {
        Diagnostics::print(QStringLiteral("⚠️ Traductions de Qt introuvables dans %1 : dialogues de Qt en anglais")
                               .arg(directory));
        delete translator;
        return nullptr;
    }
    return translator;
}

QTranslator *useFrench(const QString &directory)
{
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    return installFrench(directory);
}

} // namespace QtTranslations
