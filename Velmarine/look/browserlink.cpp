#include "browserlink.h"

#include "alertdialog.h"
#include "browseropener.h"

namespace BrowserLink {

QString alertTitle()
{
    return QStringLiteral("Lien non ouvert");
}

bool open(QWidget *where, const QUrl &url)
{
    if (openInSelectedBrowser(url))
        return true;
    QString failure = BrowserOpener::shared().startFailure();
    if (failure.isEmpty())
        return false;
    failure[0] = failure.at(0).toUpper();
    AlertDialog::present(where, alertTitle(),
                         failure + QStringLiteral(". Choisissez un autre navigateur dans les préférences."),
                         {{QStringLiteral("OK"), AlertButton::Role::cancel}});
    return false;
}

} // namespace BrowserLink
