/*
 * The year is appended to each name, so every year keeps its own holidays and fetch time.
 */
#include "settingkeys.h"

namespace SettingKeys {

SettingKey<QByteArray> holidays(int year)
{
    return {QStringLiteral("holidays_FR_%1").arg(year)};
}

SettingKey<double> holidaysLastFetch(int year)
{
    return {QStringLiteral("holidays_FR_%1_lastFetch").arg(year)};
}

} // namespace SettingKeys
