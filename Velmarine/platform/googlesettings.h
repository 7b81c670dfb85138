#pragma once
// The Google account's installation settings: the OAuth client ("googleClientID", and
// "googleClientSecret" when the installed-app client has one) and the four endpoints, each
// with Google's public address while absent and checked like every service address (https,
// plain http only on a loopback host).

#include "baseurl.h"

#include <QString>

class Settings;

namespace GoogleSettings {

inline const QString clientIdKey = QStringLiteral("googleClientID");
inline const QString clientSecretKey = QStringLiteral("googleClientSecret");
inline const QString authUrlKey = QStringLiteral("googleAuthURL");
inline const QString tokenUrlKey = QStringLiteral("googleTokenURL");
// Scheme and host of the calendar events service, without a path.
inline const QString calendarUrlKey = QStringLiteral("googleCalendarURL");
inline const QString userInfoUrlKey = QStringLiteral("googleUserInfoURL");

// Google's public address for an endpoint key.
QString defaultAddress(const QString &key);

// The authorisation, token or user-info endpoint, as set (or its default), checked.
BaseUrlCheck endpoint(const Settings &settings, const QString &key);
// The calendar events service's base (scheme and host), checked.
BaseUrlCheck calendarBase(const Settings &settings);

} // namespace GoogleSettings
