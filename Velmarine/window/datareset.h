#pragma once
// The data reset of the preferences: the cached reference lists are removed so that the next
// start fetches them again. The running store keeps what it holds in memory, and the saved
// choice of people in the preferences is kept.

#include <QStringList>
#include <optional>

class Settings;
class SyncStore;

namespace DataReset {

// Removed from the synchronised store, in this order: "proposalsData", "clientsData",
// "usersData", "projectsData", "ratecardsData", "selectPeople".
QStringList syncedKeys();
// The copies the store also keeps in the preferences: "proposalsData", "clientsData",
// "projectsData", "ratecardsData" (never "selectPeople").
QStringList preferenceKeys();

// Removes both sets of keys and writes both files. Nothing when both are written; otherwise
// why a file could not be (French): the reset is not done on disk.
std::optional<QString> removeCachedData(SyncStore &syncStore, Settings &settings);

} // namespace DataReset
