#include "datareset.h"

#include "settings.h"
#include "syncstore.h"

namespace DataReset {

QStringList syncedKeys()
{
    return {SettingKeys::proposalsData.name, SettingKeys::clientsData.name,   SettingKeys::usersData.name,
            SettingKeys::projectsData.name,  SettingKeys::ratecardsData.name, SettingKeys::selectPeople.name};
}

QStringList preferenceKeys()
{
    return {SettingKeys::proposalsData.name, SettingKeys::clientsData.name, SettingKeys::projectsData.name,
            SettingKeys::ratecardsData.name};
}

std::optional<QString> removeCachedData(SyncStore &syncStore, Settings &settings)
{
    std::optional<QString> failure;
    for (const QString &key : syncedKeys())
        syncStore.remove(key);
    // The store keeps its values in memory on failure: this last write says whether the file
    // holds the removals.
    if (!syncStore.synchronize())
        failure = syncStore.writeError();
    // A removal the settings could not save is put back; each one is heard.
    const QMetaObject::Connection heard =
        QObject::connect(&settings, &Settings::saveFailed, [&failure](const QString &, const QString &reason) {
            if (!failure)
                failure = reason;
        });
    // Without these the project search and the labels would read the old copies after the
    // relaunch, as if nothing had been reset.
    for (const QString &key : preferenceKeys())
        settings.remove(key);
    settings.sync();
    QObject::disconnect(heard);
    return failure;
}

} // namespace DataReset
