// The start-up load and the people and equipment lists with their week-long caches, and the
// one write of a person: the change of its colour.

#include "dadudedapi.h"

#include "errors.h"
#include "querytexts.h"
#include "settings.h"
#include "syncstore.h"

#include <QJsonObject>

namespace {

// Whole days from one instant to another in the local calendar (6 days 23 hours is 6).
qint64 wholeDays(const QDateTime &from, const QDateTime &to)
{
    // Both instants are taken in local time so that the count follows the local calendar. For
    // example, Monday 18:00 to the next Monday 17:00 is 7 date changes, and the earlier clock time
    // takes it down to 6.
    const QDateTime a = from.toLocalTime();
    const QDateTime b = to.toLocalTime();
    qint64 days = a.date().daysTo(b.date());
    // The date difference alone would count a partly elapsed last day. Each branch takes back that
    // day when the clock time has not yet been reached, forward or backward.
    if (days > 0 && b.time() < a.time())
        --days;
    else if (days < 0 && b.time() > a.time())
        ++days;
    return days;
}

} // namespace

QCoro::Task<void> DadudedAPI::initialize()
{
    // The order matters: the token is checked before any request, and the selected people are
    // rebuilt from the users list, so loadUsers must have run first.
    print(QStringLiteral(">>>>>> INITIALIZING DadudedAPI"));
    co_await checkToken();
    // With false, the cached users are used only when their stamp is less than 7 whole days old.
    co_await loadUsers(false);
    co_await loadSelectedPeople();
    co_await loadEquipments(false);
    co_await loadProjects();
    print(QStringLiteral(">>>>>> INITIALIZING DadudedAPI FINISHED"));
}

QCoro::Task<void> DadudedAPI::loadUsers(bool preferCache)
{
    // The time is taken before the fetch, so the stamp saved afterwards is the start of this load.
    const QDateTime started = now();
    const QDateTime stamp = settings().value(QStringLiteral("lastUsersUpdate")).toDateTime();
    // Without a valid stamp the cache is never used, even with preferCache. When the stamp allows
    // the cache but no cached list decodes, this falls through to the fetch.
    if (stamp.isValid() && (preferCache || wholeDays(stamp, started) < 7)) {
        if (const auto cached = syncedValue<QList<User>>(QStringLiteral("usersData"))) {
            setUsers(*cached);
            co_return;
        }
    }
    print(QStringLiteral("🔄 Rechargement des utilisateurs depuis l'API"));
    // fetchUsers catches and prints Error failures itself, so this await does not throw them.
    co_await fetchUsers();
    settings().setValue(QStringLiteral("lastUsersUpdate"), started);
}

QCoro::Task<void> DadudedAPI::loadEquipments(bool preferCache)
{
    const QDateTime started = now();
    const QDateTime stamp = settings().value(QStringLiteral("lastEquipmentsUpdate")).toDateTime();
    // Same rule as the users: any cached copy with preferCache, otherwise only one younger than 7
    // whole days.
    if (stamp.isValid() && (preferCache || wholeDays(stamp, started) < 7)) {
        if (const auto cached = syncedValue<QList<Equipment>>(QStringLiteral("equipmentsData"))) {
            setEquipments(*cached);
            co_return;
        }
    }
    print(QStringLiteral("🔄 Rechargement des equipements depuis l'API"));
    co_await fetchEquipments();
    settings().setValue(QStringLiteral("lastEquipmentsUpdate"), started);
}

QCoro::Task<void> DadudedAPI::fetchUsers()
{
    try {
        const QVariantMap parameters = queryParameter(QueryTexts::people());
        const QByteArray bytes = co_await authorizedGet(QStringLiteral("/user/"), parameters);
        // The cache is written from m_users after setUsers, so it holds what was published. A
        // decoding or request Error skips both steps and leaves the previous list in place.
        setUsers(json::decode<UserResult>(bytes).data.User);
        setSyncedValue(QStringLiteral("usersData"), json::encode(m_users));
    } catch (const Error &e) {
        print(e.description());
    }
}

QCoro::Task<void> DadudedAPI::fetchEquipments()
{
    try {
        const QVariantMap parameters = queryParameter(QueryTexts::equipment());
        const QByteArray bytes = co_await authorizedGet(QStringLiteral("/equipment-room/"), parameters);
        // As with the users, a failure leaves both the published list and the cache unchanged.
        setEquipments(json::decode<EquipmentResult>(bytes).data.EquipmentRoom);
        setSyncedValue(QStringLiteral("equipmentsData"), json::encode(m_equipments));
    } catch (const Error &e) {
        print(e.description());
    }
}

QCoro::Task<void> DadudedAPI::loadSelectedPeople()
{
    print(QStringLiteral("loadSelectedPeople"));
    // When the stored selection cannot be decoded, the current selection is left as it is.
    const auto stored = json::tryDecode<QList<User>>(selectPeopleData());
    if (!stored) {
        print(QStringLiteral("fail loadSelectedPeople"));
        co_return;
    }
    // The stored records serve for their ids only: the chosen people are the current records.
    QSet<QString> ids;
    for (const User &u : *stored)
        ids.insert(u.id);
    // A stored id that no longer matches any user is dropped. If 3 ids are stored and 2 are still
    // in m_users, the selection holds those 2 current records.
    QSet<User> chosen;
    for (const User &u : m_users) {
        if (ids.contains(u.id))
            chosen.insert(u);
    }
    setSelectPeople(chosen);
}

QCoro::Task<void> DadudedAPI::loadProjects()
{
    // Projects have no age check: any decodable cached list is used, and the full fetch runs only
    // when there is none.
    if (const auto cached = preference<QList<Project>>(QStringLiteral("projectsData"))) {
        setProjects(*cached);
        co_return;
    }
    print(QStringLiteral("fail load projects, try fetch AllProjects"));
    co_await fetchAllProjects();
}

QCoro::Task<DadudedAPI::UserUpdate> DadudedAPI::updateUser(User user)
{
    // The request carries only the id and api_id. The rest of `user` is used only to refresh the
    // local selection below.
    const QJsonObject body{{QStringLiteral("action"), QStringLiteral("update")},
                           {QStringLiteral("data"),
                            QJsonObject{{QStringLiteral("id"), user.id}, {QStringLiteral("api_id"), user.api_id}}}};
    co_await ensureSecretsLoaded(); // the stored token is sent as it is, without a check
    const QByteArray bytes = co_await sendJSON(QStringLiteral("updateUser"), QStringLiteral("/user/"),
                                               QByteArrayLiteral("POST"), body, true, CancelToken::none());
    const UserUpdate reply = json::decode<UserUpdate>(bytes);
    print(QStringLiteral("✅ updateUser"));
    // The set is copied and the entry is erased and then re-inserted, because set elements cannot
    // be changed in place. The loop breaks right after erase because the iterator is no longer
    // valid. If the user is not selected, nothing is published.
    QSet<User> chosen = m_selectPeople;
    for (auto it = chosen.begin(); it != chosen.end(); ++it) {
        if (it->id == user.id) {
            chosen.erase(it);
            chosen.insert(user);
            setSelectPeople(chosen);
            break;
        }
    }
    // The decoded reply is returned whether or not the user was in the selection. A decoding
    // failure propagates to the caller.
    co_return reply;
}
