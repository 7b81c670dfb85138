#include "googlesettings.h"

#include "settings.h"

namespace GoogleSettings {

QString defaultAddress(const QString &key)
{
    if (key == authUrlKey)
        return QStringLiteral("https://accounts.google.com/o/oauth2/v2/auth");
    if (key == tokenUrlKey)
        return QStringLiteral("https://oauth2.googleapis.com/token");
    if (key == calendarUrlKey)
        return QStringLiteral("https://www.googleapis.com");
    if (key == userInfoUrlKey)
        return QStringLiteral("https://openidconnect.googleapis.com/v1/userinfo");
    return {};
}

BaseUrlCheck endpoint(const Settings &settings, const QString &key)
{
    return checkEndpointUrl(settings.text(key, defaultAddress(key)));
}

BaseUrlCheck calendarBase(const Settings &settings)
{
    return checkBaseUrl(settings.text(calendarUrlKey, defaultAddress(calendarUrlKey)), QString());
}

} // namespace GoogleSettings
