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
    // The labels of the toolbar's button and of the preferences, as the user sees them; the
    // quotes keep to their words when the alert breaks its lines.
    return QStringLiteral("Aucun navigateur n'est choisi pour ouvrir les liens. Choisissez-en un dans les "
                          "préférences (bouton «\u00A0Préférences\u00A0» de la barre d'outils), section "
                          "«\u00A0CONFIGURATION\u00A0», avec le bouton «\u00A0Choisir un navigateur\u00A0».");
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
