#include "browserlink.h"

#include "alertdialog.h"
#include "browseropener.h"

namespace BrowserLink {

QString alertTitle()
{
    return QStringLiteral("Lien non ouvert");
}

QString noBrowserMessage()
{
    // The labels of the toolbar's button and of the preferences, as the user sees them.
    return QStringLiteral("Aucun navigateur n'est choisi pour ouvrir les liens. Choisissez-en un dans les "
                          "préférences (bouton « Préférences » de la barre d'outils), section « CONFIGURATION », "
                          "avec le bouton « Choisir un navigateur ».");
}

bool open(QWidget *where, const QUrl &url)
{
    if (openInSelectedBrowser(url))
        return true;
    const BrowserOpener &opener = BrowserOpener::shared();
    QString message;
    if (opener.noBrowserChosen()) {
        message = noBrowserMessage();
    } else {
        message = opener.startFailure();
        if (message.isEmpty())
            return false;
        message[0] = message.at(0).toUpper();
        message += QStringLiteral(". Choisissez un autre navigateur dans les préférences.");
    }
    AlertDialog::present(where, alertTitle(), message, {{QStringLiteral("OK"), AlertButton::Role::cancel}});
    return false;
}

} // namespace BrowserLink
