#pragma once
// The pages of the ERP's web interface that the sidebar, the toolbar and the editor open: their
// button labels and their addresses, built from the "erpWebURL" setting (scheme and host) with the
// user's pseudo as one percent-encoded query value.

#include "browseropener.h"

#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

class Settings;

enum class ErpPage { dashboard, postIt, reservations, absences, expenseNotes, timeTracking };

namespace ErpPages {

// The five pages of the sidebar, in its order (the editor's time tracking is not one).
QList<ErpPage> all();
// The sidebar button's text ("> Dashboard", ...).
QString label(ErpPage page);

// The page's address on the ERP host `erpWebURL`: nothing when the host is missing or not
// an acceptable address (https, or http on a loopback host, no path, query or user-info).
// A plain pseudo gives "<host>/taches.php?view=4&body=<pseudo>" exactly; any other pseudo
// stays one value of the "body" parameter.
std::optional<QUrl> address(ErpPage page, const QString &erpWebURL, const QString &userName);

// Opens the page of the settings' host for the settings' user with `opener` (the chosen
// browser; a view passes one that tells the user when that browser cannot start). False
// when no address could be made (a diagnostic line says why); nothing opens then.
bool open(ErpPage page, const Settings &settings,
          const std::function<bool(const QUrl &)> &opener = openInSelectedBrowser);

} // namespace ErpPages
