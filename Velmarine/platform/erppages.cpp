/*
 * Maps each ERP page to its sidebar label and to its web address, then opens that address with a
 * given opener. The address is built on the scheme and host from the erpWebURL setting. address()
 * calls checkBaseUrl with an empty required path, so only a bare host passes; each page then sets
 * its own path and query. On refusal, open() prints only the check's problem, never the setting.
 */
#include "erppages.h"

#include "baseurl.h"
#include "browseropener.h"
#include "diagnostics.h"
#include "settings.h"

#include <QUrlQuery>

namespace ErpPages {

namespace {
// A query value that stays one value whatever it holds ("&", "=", "#", "+", blanks, accents).
QString queryValue(const QString &text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}
} // namespace

QList<ErpPage> all()
{
    return {ErpPage::dashboard, ErpPage::postIt, ErpPage::reservations, ErpPage::absences, ErpPage::expenseNotes};
}

QString label(ErpPage page)
{
    switch (page) {
    case ErpPage::dashboard:
        return QStringLiteral("> Dashboard");
    case ErpPage::postIt:
        return QStringLiteral("> Post-it");
    case ErpPage::reservations:
        return QStringLiteral("> Réservations");
    case ErpPage::absences:
        return QStringLiteral("> Absences");
    case ErpPage::expenseNotes:
        return QStringLiteral("> Notes de frais");
    case ErpPage::timeTracking:
        return QStringLiteral("Suivi des temps");
    }
    // Reached only for a value outside the enumeration, which gives an empty label.
    return {};
}

std::optional<QUrl> address(ErpPage page, const QString &erpWebURL, const QString &userName)
{
    const BaseUrlCheck host = checkBaseUrl(erpWebURL, QString());
    if (!host.url)
        return std::nullopt;
    QUrl url = *host.url;
    QUrlQuery query;
    switch (page) {
    case ErpPage::dashboard:
        url.setPath(QStringLiteral("/base.php"));
        // A lone word as the query text gives an item that is a key without a value.
        query.setQuery(QStringLiteral("dashboard"));
        break;
    case ErpPage::postIt:
        url.setPath(QStringLiteral("/taches.php"));
        query.addQueryItem(QStringLiteral("view"), QStringLiteral("4"));
        // The pseudo goes through queryValue before it is added. An empty pseudo still adds the
        // "body" item, with an empty value.
        query.addQueryItem(QStringLiteral("body"), queryValue(userName));
        break;
    case ErpPage::reservations:
        url.setPath(QStringLiteral("/equipment-calendar/"));
        break;
    case ErpPage::absences:
        url.setPath(QStringLiteral("/conges.php"));
        query.addQueryItem(QStringLiteral("view"), QStringLiteral("2"));
        break;
    case ErpPage::expenseNotes:
        url.setPath(QStringLiteral("/suivi_ndf.php"));
        query.addQueryItem(QStringLiteral("body"), queryValue(userName));
        break;
    case ErpPage::timeTracking:
        url.setPath(QStringLiteral("/suivi_temps.php"));
        break;
    }
    // Pages without parameters, such as reservations and time tracking, get no "?" at all.
    if (!query.isEmpty())
        url.setQuery(query);
    // A path or query that makes the URL invalid gives nothing rather than a broken link.
    if (!url.isValid())
        return std::nullopt;
    return url;
}

bool open(ErpPage page, const Settings &settings, const std::function<bool(const QUrl &)> &opener)
{
    const QString host = settings.get(SettingKeys::erpWebURL);
    const auto url = address(page, host, settings.get(SettingKeys::userName));
    if (!url) {
        // The setting itself is not printed: a refused address may hold a password.
        Diagnostics::print(QStringLiteral("❌ erpWebURL absente ou refusée (%1) : page non ouverte")
                               .arg(checkBaseUrl(host, QString()).problem));
        return false;
    }
    // The opener's result is not passed on. True means only that an address was made, whether or
    // not a browser started.
    opener(*url);
    return true;
}

} // namespace ErpPages
