#pragma once
// Qt's own texts (the file and colour dialogs, a text field's context menu, standard buttons)
// in French like the rest of the interface, whatever the system's language.

#include <QString>

class QTranslator;

namespace QtTranslations {

// Qt's translations folder, where Debian's qt6-translations-l10n puts its catalogues.
QString defaultDirectory();

// Loads "qtbase_fr" from `directory` and installs it on the application, which owns it from
// then on. A catalogue that cannot be loaded leaves Qt's texts in English with a diagnostic
// line, and gives nullptr.
QTranslator *installFrench(const QString &directory = defaultDirectory());

} // namespace QtTranslations
