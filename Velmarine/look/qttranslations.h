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

// The whole of Qt in French at start, whatever the system's language: the default locale
// becomes French (France), so that every widget made from then on formats dates, numbers and
// sizes the French way (a date picker's calendar, a file dialog's list), and Qt's own texts
// come from the catalogue (installFrench).
QTranslator *useFrench(const QString &directory = defaultDirectory());

} // namespace QtTranslations
