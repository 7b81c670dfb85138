/*
 * Checks address texts read from the settings. checkBaseUrl first applies every rule of
 * checkEndpointUrl and then adds a path test, so the two functions differ only in that last step.
 */
#include "baseurl.h"

#include <QHostAddress>

bool isLoopbackHost(const QString &host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    // Only a literal IP address parses here. A host name other than localhost gives a null address
    // and is not loopback, so no name lookup ever happens.
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

BaseUrlCheck checkEndpointUrl(const QString &text)
{
    if (text.trimmed().isEmpty())
        return {std::nullopt, QStringLiteral("not set")};
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return {std::nullopt, QStringLiteral("not a URL with a host")};
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("https") && !(scheme == QLatin1String("http") && isLoopbackHost(url.host())))
        return {std::nullopt, QStringLiteral("must be https (plain http only on loopback)")};
    if (!url.userInfo().isEmpty() || url.hasQuery() || url.hasFragment())
        return {std::nullopt, QStringLiteral("must not hold user-info, a query or a fragment")};
    return {url, {}};
}

BaseUrlCheck checkBaseUrl(const QString &text, const QString &requiredPath)
{
    BaseUrlCheck check = checkEndpointUrl(text);
    if (!check.url)
        return check;
    const QUrl &url = *check.url;
    QString path = url.path();
    // Trailing slashes are dropped before comparing, so "/api//" compares as "/api". With an empty
    // required path, both a bare host and one ending in "/" pass, and the accepted address keeps
    // no slash.
    while (path.endsWith(u'/'))
        path.chop(1);
    if (path != requiredPath)
        return {std::nullopt, QStringLiteral("path must be \"%1\"").arg(requiredPath)};
    QUrl accepted = url;
    accepted.setPath(path);
    return {accepted, {}};
}
