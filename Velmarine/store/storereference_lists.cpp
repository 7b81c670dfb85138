// The start-up load, the people and equipment lists with their week-long caches, and the
// change of a person's colour.

#include "storereference.h"

#include "backendqueries.h"
#include "diagnostics.h"
#include "errors.h"
#include "listreplies.h"
#include "settings.h"
#include "storesession.h"

#include <QJsonObject>
#include <QPointer>

using namespace records;

namespace {

// Whole days from one instant to another in the local calendar (6 days 23 hours is 6).
qint64 wholeDays(const QDateTime &from, const QDateTime &to)
{
    const QDateTime a = from.toLocalTime();
    const QDateTime b = to.toLocalTime();
    qint64 days = a.date().daysTo(b.date());
    if (days > 0 && b.time() < a.time())
        --days;
    else if (days < 0 && b.time() > a.time())
        ++days;
    return days;
}

} // namespace

QCoro::Task<void> StoreReference::initialize()
{
    print(QStringLiteral(">>>>>> INITIALIZING DadudedAPI"));
    m_peopleFailure = nullptr;
    co_await m_session.checkToken();
    co_await loadUsers(false);
    // Without the people nothing of the week can be chosen or read: a people list that could
    // not be read, with none kept from before, ends the load as a failed login does.
    if (m_users.isEmpty() && m_peopleFailure)
        std::rethrow_exception(m_peopleFailure);
    co_await loadSelectedPeople();
    co_await loadEquipments(false);
    co_await loadProjects();
    print(QStringLiteral(">>>>>> INITIALIZING DadudedAPI FINISHED"));
}

QCoro::Task<void> StoreReference::loadUsers(bool preferCache)
{
    co_await loadCachedList<User>(preferCache, SettingKeys::lastUsersUpdate, SettingKeys::usersData,
                                  QStringLiteral("🔄 Rechargement des utilisateurs depuis l'API"),
                                  &StoreReference::setUsers, &StoreReference::fetchUsersReporting);
}

QCoro::Task<void> StoreReference::loadEquipments(bool preferCache)
{
    co_await loadCachedList<Equipment>(preferCache, SettingKeys::lastEquipmentsUpdate, SettingKeys::equipmentsData,
                                       QStringLiteral("🔄 Rechargement des equipements depuis l'API"),
                                       &StoreReference::setEquipments, &StoreReference::fetchEquipmentsReporting);
}

template <class R>
QCoro::Task<void> StoreReference::loadCachedList(bool preferCache, SettingKey<QDateTime> stampKey,
                                                 SettingKey<QByteArray> cacheKey, QString line,
                                                 void (StoreReference::*publish)(const QList<R> &),
                                                 QCoro::Task<bool> (StoreReference::*fetch)())
{
    // The cached list serves while its stamp is under a week old (or when asked to).
    const QDateTime started = now();
    const QDateTime stamp = settings().get(stampKey);
    if (stamp.isValid() && (preferCache || wholeDays(stamp, started) < 7)) {
        if (const auto cached = syncedValue<QList<R>>(cacheKey)) {
            (this->*publish)(*cached);
            co_return;
        }
    }
    print(line);
    QPointer<StoreReference> self(this);
    // Stamped only when the list came: after a failure the next start asks again, instead of
    // serving a stale (or no) list for a week.
    const bool fetched = co_await (this->*fetch)();
    if (self && fetched)
        settings().set(stampKey, started);
}

QCoro::Task<void> StoreReference::fetchUsers()
{
    co_await fetchUsersReporting();
}

QCoro::Task<void> StoreReference::fetchEquipments()
{
    co_await fetchEquipmentsReporting();
}

QCoro::Task<bool> StoreReference::fetchUsersReporting()
{
    QPointer<StoreReference> self(this);
    const std::exception_ptr failure =
        (co_await fetchList<UserResult>(
             QStringLiteral("/user/"), BackendQueries::people(), "User", BackendQueries::peopleLimit,
             SettingKeys::usersData, [](const UserResult &r) { return r.data.User; }, &StoreReference::setUsers))
            .failure;
    if (self)
        m_peopleFailure = failure;
    co_return !failure;
}

QCoro::Task<bool> StoreReference::fetchEquipmentsReporting()
{
    const std::exception_ptr failure =
        (co_await fetchList<EquipmentResult>(
             QStringLiteral("/equipment-room/"), BackendQueries::equipment(), "EquipmentRoom",
             BackendQueries::peopleLimit, SettingKeys::equipmentsData,
             [](const EquipmentResult &r) { return r.data.EquipmentRoom; }, &StoreReference::setEquipments))
            .failure;
    co_return !failure;
}

template <class Reply, class Items, class R>
QCoro::Task<StoreReference::FetchOutcome> StoreReference::fetchList(QString path, QString queryText, const char *entity,
                                                                    int limit, SettingKey<QByteArray> cacheKey,
                                                                    Items items,
                                                                    void (StoreReference::*publish)(const QList<R> &))
{
    // A failure is reported here and the list stays as it was.
    QPointer<StoreReference> self(this);
    try {
        const QVariantMap parameters = StoreSession::queryParameter(queryText);
        const QByteArray bytes = co_await m_session.authorizedGet(path, parameters);
        const QList<R> list = items(ListReplies::decode<Reply>(bytes, entity, limit));
        if (!self)
            co_return FetchOutcome{std::make_exception_ptr(CancelledError())};
        (this->*publish)(list);
        setSyncedValue(cacheKey, json::encode(list));
        co_return FetchOutcome{};
    } catch (const Error &e) {
        if (self)
            print(Diagnostics::outside(e.description()));
        co_return FetchOutcome{std::current_exception()};
    }
}

QCoro::Task<void> StoreReference::loadSelectedPeople()
{
    print(QStringLiteral("loadSelectedPeople"));
    const auto stored = json::tryDecode<QList<User>>(selectPeopleData());
    if (!stored) {
        print(QStringLiteral("fail loadSelectedPeople"));
        co_return;
    }
    // The stored records serve for their ids only: the chosen people are the current records.
    QSet<QString> ids;
    for (const User &u : *stored)
        ids.insert(u.id);
    QSet<User> chosen;
    for (const User &u : m_users) {
        if (ids.contains(u.id))
            chosen.insert(u);
    }
    setSelectPeople(chosen);
}

QCoro::Task<void> StoreReference::loadProjects()
{
    if (const auto cached = preference<QList<Project>>(SettingKeys::projectsData)) {
        setProjects(*cached);
        co_return;
    }
    print(QStringLiteral("fail load projects, try fetch AllProjects"));
    co_await fetchAllProjects();
}

QCoro::Task<UserUpdate> StoreReference::updateUser(User user)
{
    const QJsonObject body{{QStringLiteral("action"), QStringLiteral("update")},
                           {QStringLiteral("data"),
                            QJsonObject{{QStringLiteral("id"), user.id}, {QStringLiteral("api_id"), user.api_id}}}};
    co_await m_session.ensureSecretsLoaded(); // the stored token is sent as it is, without a check
    const QByteArray bytes = co_await m_session.sendJSON(QStringLiteral("updateUser"), QStringLiteral("/user/"),
                                                         QByteArrayLiteral("POST"), body, true, CancelToken::none());
    const UserUpdate reply = json::decode<UserUpdate>(bytes);
    print(QStringLiteral("✅ updateUser"));
    QSet<User> chosen = m_selectPeople;
    for (auto it = chosen.begin(); it != chosen.end(); ++it) {
        if (it->id == user.id) {
            chosen.erase(it);
            chosen.insert(user);
            setSelectPeople(chosen);
            break;
        }
    }
    co_return reply;
}
