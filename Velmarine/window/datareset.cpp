#include "datareset.h"

#include "settings.h"
#include "syncstore.h"

namespace DataReset {

QStringList syncedKeys()
{
    return {QStringLiteral("proposalsData"), QStringLiteral("clientsData"),   QStringLiteral("usersData"),
            QStringLiteral("projectsData"),  QStringLiteral("ratecardsData"), QStringLiteral("selectPeople")};
}

QStringList preferenceKeys()
{
    return {QStringLiteral("proposalsData"), QStringLiteral("clientsData"), QStringLiteral("projectsData"),
            QStringLiteral("ratecardsData")};
}

void removeCachedData(SyncStore &syncStore, Settings &settings)
{
    for (const QString &key : syncedKeys())
        syncStore.remove(key);
    syncStore.synchronize();
    // Without these the project search and the labels would read the old copies after the
    // relaunch, as if nothing had been reset.
    for (const QString &key : preferenceKeys())
        settings.remove(key);
    settings.sync();
}

} // namespace DataReset
