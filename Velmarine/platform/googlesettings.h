#pragma once
// The Google account's installation settings: the OAuth client ("googleClientID", and
// "googleClientSecret" when the installed-app client has one) and the four endpoints, each
// with Google's public address while absent and checked like every service address (https,
// plain http only on a loopback host).

#include "baseurl.h"
#include "settingkeys.h"

#include <QString>

class Settings;

namespace GoogleSettings {

// The authorisation, token or user-info endpoint, as set (or its default), checked.
BaseUrlCheck endpoint(const Settings &settings, const SettingKey<QString> &key);
// The calendar events service's base (scheme and host), checked.
BaseUrlCheck calendarBase(const Settings &settings);

} // namespace GoogleSettings
