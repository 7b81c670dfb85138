// The store object: construction, published state and the settings it keeps.

#include "dadudedapi.h"

#include "baseurl.h"
#include "clock.h"
#include "diagnostics.h"
#include "secretstore.h"
#include "settings.h"
#include "storereference.h"
#include "storesession.h"
#include "storeweek.h"
#include "syncstore.h"

namespace {

// Change detection compares every field, also for bookings (whose == is by id alone).
template <class R>
bool sameRecords(const QList<R> &a, const QList<R> &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (!json::recordEqual(a[i], b[i]))
            return false;
    }
    return true;
}

std::optional<QUrl> configuredUrl(const std::optional<QString> &override, Settings &settings,
                                  const SettingKey<QString> &key, const QString &requiredPath,
                                  const std::function<void(const QString &)> &print)
{
    const QString text = override ? *override : settings.get(key);
    const BaseUrlCheck check = checkBaseUrl(text, requiredPath);
    if (!check.url)
        print(
            QStringLiteral("⚠️ %1 refusée (%2) : aucune requête ne sera envoyée").arg(key.name, check.problem));
    return check.url;
}

} // namespace

DadudedAPI::DadudedAPI(StoreEnvironment environment, QObject *parent)
    : QObject(parent)
    , m_env(std::move(environment))
{
    if (!m_env.settings)
        m_env.settings = &Settings::shared();
    if (!m_env.syncStore)
        m_env.syncStore = &SyncStore::shared();
    if (!m_env.secrets) {
        m_ownSecrets = std::make_unique<KeychainSecretStore>();
        m_env.secrets = m_ownSecrets.get();
    }
    if (!m_env.network) {
        m_ownNetwork = std::make_unique<QNetworkAccessManager>();
        m_env.network = m_ownNetwork.get();
    }
    if (!m_env.clock)
        m_env.clock = [] { return Clock::now(); };
    if (!m_env.diagnostics)
        m_env.diagnostics = [](const QString &line) { Diagnostics::print(line); };

    m_session =
        std::make_unique<StoreSession>(m_env, configuredUrl(m_env.baseURL, *m_env.settings, SettingKeys::dadudedBaseURL,
                                                            QStringLiteral("/api/v2"), m_env.diagnostics));
    connect(m_session.get(), &StoreSession::authenticatedChanged, this, &DadudedAPI::isAuthenticatedChanged);
    connect(m_session.get(), &StoreSession::callCountChanged, this, &DadudedAPI::apiCallCountChanged);
    m_reference =
        std::make_unique<StoreReference>(*this, *m_session, m_env,
                                         configuredUrl(m_env.holidaysBaseURL, *m_env.settings,
                                                       SettingKeys::holidaysBaseURL, QString(), m_env.diagnostics));
    m_week = std::make_unique<StoreWeek>(*this, *m_session, *m_reference);

    print(QStringLiteral(">>>>>> INIT DadudedAPI"));
    if (m_env.startTokenTimer)
        startTokenTimer();
}

DadudedAPI::~DadudedAPI()
{
    // Abort what is in flight now, while the store is whole: the operations awaiting those
    // replies finish with a cancellation instead of resuming on a store that is gone.
    m_session->cancelAll();
}

DadudedAPI &DadudedAPI::shared()
{
    static DadudedAPI *instance = new DadudedAPI(StoreEnvironment{});
    return *instance;
}

// ---- published state ------------------------------------------------------------------------

bool DadudedAPI::isAuthenticated() const
{
    return m_session->isAuthenticated();
}

qint64 DadudedAPI::APICallCount() const
{
    return m_session->callCount();
}

#define PUBLISHED_LIST(Type, setter, member, signal)                                                                   \
    void DadudedAPI::setter(const QList<Type> &value)                                                                  \
    {                                                                                                                  \
        if (sameRecords(member, value))                                                                                \
            return;                                                                                                    \
        member = value;                                                                                                \
        Q_EMIT signal();                                                                                               \
    }

#define PUBLISHED_ELEMENT(Type, setter, member, signal)                                                                \
    void DadudedAPI::setter(qsizetype index, const Type &value)                                                        \
    {                                                                                                                  \
        if (index < 0 || index >= member.size() || json::recordEqual(member[index], value))                            \
            return;                                                                                                    \
        member[index] = value;                                                                                         \
        Q_EMIT signal(index);                                                                                          \
    }

PUBLISHED_LIST(User, setUsers, m_users, usersChanged)
PUBLISHED_ELEMENT(User, setUserAt, m_users, userChanged)
PUBLISHED_LIST(Sprint, setSprints, m_sprints, sprintsChanged)
PUBLISHED_ELEMENT(Sprint, setSprintAt, m_sprints, sprintChanged)
PUBLISHED_LIST(Sprint, setOrigSprints, m_origSprints, origSprintsChanged)
PUBLISHED_LIST(Equipment, setEquipments, m_equipments, equipmentsChanged)
PUBLISHED_LIST(Reservation, setReservations, m_reservations, reservationsChanged)
PUBLISHED_ELEMENT(Reservation, setReservationAt, m_reservations, reservationChanged)
PUBLISHED_LIST(PostIt, setPostits, m_postits, postitsChanged)
PUBLISHED_ELEMENT(PostIt, setPostitAt, m_postits, postitChanged)

#undef PUBLISHED_LIST
#undef PUBLISHED_ELEMENT

void DadudedAPI::setProjects(const QList<Project> &projects)
{
    if (sameRecords(m_projects, projects))
        return;
    m_projects = projects;
    m_reference->projectsReplaced();
    Q_EMIT projectsChanged();
}

void DadudedAPI::setReservationsReady(bool ready)
{
    if (m_reservationsReady == ready)
        return;
    m_reservationsReady = ready;
    Q_EMIT reservationsReadyChanged(ready);
}

void DadudedAPI::setSelectPeople(const QSet<User> &people)
{
    if (m_selectPeople == people)
        return;
    m_selectPeople = people;
    // Saved whoever changes the choice (a row, a chip, the start-up restore, a colour).
    setSelectPeopleData(selectPeopleJSON(people));
    Q_EMIT selectPeopleChanged();
}

QByteArray DadudedAPI::selectPeopleJSON(const QSet<User> &people)
{
    QList<User> list(people.begin(), people.end());
    std::sort(list.begin(), list.end(), [](const User &a, const User &b) {
        if (a.id != b.id)
            return a.id < b.id;
        if (a.pseudo != b.pseudo)
            return a.pseudo < b.pseudo;
        if (a.entity != b.entity)
            return a.entity < b.entity;
        return a.api_id < b.api_id;
    });
    return json::encode(list);
}

// ---- settings -------------------------------------------------------------------------------

QString DadudedAPI::userName() const
{
    return m_env.settings->get(SettingKeys::userName);
}

bool DadudedAPI::isMultiUser() const
{
    return m_env.settings->get(SettingKeys::isMultiUser);
}

void DadudedAPI::setIsMultiUser(bool on)
{
    m_env.settings->set(SettingKeys::isMultiUser, on);
}

QByteArray DadudedAPI::selectPeopleData() const
{
    return m_env.settings->get(SettingKeys::selectPeople);
}

void DadudedAPI::setSelectPeopleData(const QByteArray &json)
{
    m_env.settings->set(SettingKeys::selectPeople, json);
}

QString DadudedAPI::dadudedTokenValidUntil() const
{
    return m_session->tokenValidUntil();
}

QString DadudedAPI::dadudedToken() const
{
    return m_session->token();
}

// ---- session --------------------------------------------------------------------------------

const std::optional<QUrl> &DadudedAPI::baseURL() const
{
    return m_session->baseURL();
}

void DadudedAPI::startTokenTimer()
{
    m_session->startTokenTimer();
}

void DadudedAPI::readTokenAhead()
{
    m_session->readTokenAhead();
}

QCoro::Task<void> DadudedAPI::checkToken()
{
    return m_session->checkToken();
}

QCoro::Task<void> DadudedAPI::ensureValidToken(CancelToken cancel)
{
    return m_session->ensureValidToken(std::move(cancel));
}

QCoro::Task<void> DadudedAPI::loginIfNeeded(CancelToken cancel)
{
    return m_session->loginIfNeeded(std::move(cancel));
}

QCoro::Task<DadudedAPI::AuthResponse> DadudedAPI::authenticate(QString username, QString password, CancelToken cancel)
{
    return m_session->authenticate(std::move(username), std::move(password), std::move(cancel));
}

void DadudedAPI::applyAuthResponse(const AuthResponse &response)
{
    m_session->applyAuthResponse(response);
}

QCoro::Task<QByteArray> DadudedAPI::authorizedGet(QString path, QVariantMap parameters, CancelToken cancel)
{
    return m_session->authorizedGet(std::move(path), std::move(parameters), std::move(cancel));
}

QCoro::Task<QByteArray> DadudedAPI::authorizedJSON(QString path, QByteArray method, QJsonObject parameters,
                                                   CancelToken cancel)
{
    return m_session->authorizedJSON(std::move(path), std::move(method), std::move(parameters), std::move(cancel));
}

// ---- the week -----------------------------------------------------------------------------------

QCoro::Task<void> DadudedAPI::fetchWeekSprints(QStringList users, QDateTime date, bool withPostits, CancelToken cancel)
{
    return m_week->fetchWeekSprints(std::move(users), std::move(date), withPostits, std::move(cancel));
}

QCoro::Task<QList<DadudedAPI::Sprint>> DadudedAPI::fetchWeekAbsences(QStringList pseudos, QDateTime date,
                                                                     bool onlyThatDay, CancelToken cancel)
{
    return m_week->fetchWeekAbsences(std::move(pseudos), std::move(date), onlyThatDay, std::move(cancel));
}

QCoro::Task<void> DadudedAPI::updateWeek()
{
    return m_week->updateWeek();
}

QCoro::Task<void> DadudedAPI::fetchWeekPostit(QStringList users, QDateTime date, CancelToken cancel)
{
    return m_week->fetchWeekPostit(std::move(users), std::move(date), std::move(cancel));
}

QCoro::Task<void> DadudedAPI::fetchWeekReservations(QDateTime date, CancelToken cancel)
{
    return m_week->fetchWeekReservations(std::move(date), std::move(cancel));
}

void DadudedAPI::replaceReservations(const QList<Reservation> &reservations, int week, int year)
{
    m_week->replaceReservations(reservations, week, year);
}

void DadudedAPI::clearReservations()
{
    m_week->clearReservations();
}

QCoro::Task<void> DadudedAPI::rereadReservations()
{
    return m_week->rereadReservations();
}
