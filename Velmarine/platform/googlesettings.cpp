/*
 * Reads the Google addresses from the settings and runs them through the shared address checks.
 * The calendar base alone must have no path.
 */
#include "googlesettings.h"

#include "settings.h"

namespace GoogleSettings {

BaseUrlCheck endpoint(const Settings &settings, const SettingKey<QString> &key)
{
    return checkEndpointUrl(settings.get(key));
}

BaseUrlCheck calendarBase(const Settings &settings)
{
    return checkBaseUrl(settings.get(SettingKeys::googleCalendarURL), QString());
}

} // namespace GoogleSettings
